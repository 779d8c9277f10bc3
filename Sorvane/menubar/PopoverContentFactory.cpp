#include "menubar/PopoverContentFactory.h"

#include "app/AppState.h"
#include "design/Formatters.h"
#include "design/Palette.h"
#include "menubar/PopoverFonts.h"
#include "model/RecoveryPrompt.h"
#include "model/ReflectionOutcome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Until the real views are plugged in, each slot shows a plain stand-in that keeps the flow usable:
// a break can be ended, the after-break question answered and a prompt taken or put off.
namespace {

QWidget* placeholder(QWidget* parent, const QString& title, QSize fixedSize = {})
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addStretch();
    column->addWidget(
        PopoverFonts::label(title, 13, QFont::DemiBold, Palette::textSecondary(), box), 0, Qt::AlignCenter);
    column->addStretch();
    if (fixedSize.isValid())
        box->setFixedSize(fixedSize);
    return box;
}

QPushButton* addButton(QWidget* box, const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, box);
    QObject::connect(button, &QPushButton::clicked, box, std::move(action));
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignCenter);
    return button;
}

}

QWidget* PopoverContentFactory::makeHistory(AppState& appState, QWidget* parent) const
{
    if (history)
        return history(appState, parent);
    return placeholder(parent, QStringLiteral("Moments"));
}

QWidget* PopoverContentFactory::makeSettings(AppState& appState, QWidget* parent) const
{
    if (settings)
        return settings(appState, parent);
    return placeholder(parent, QStringLiteral("Settings"));
}

QWidget* PopoverContentFactory::makeOnboarding(
    AppState& appState, std::function<void()> onComplete, QWidget* parent) const
{
    if (onboarding)
        return onboarding(appState, std::move(onComplete), parent);
    QWidget* box = placeholder(parent, QStringLiteral("Welcome to Sorvane"), QSize(380, 440));
    addButton(box, QStringLiteral("Get started"), std::move(onComplete));
    return box;
}

QWidget* PopoverContentFactory::makeRecoverySession(AppState& appState, QWidget* parent) const
{
    if (recoverySession)
        return recoverySession(appState, parent);
    const std::optional<ActiveRecoverySession>& recovery = appState.activeRecovery();
    QWidget* box = placeholder(parent, recovery ? displayName(recovery->type) : QString());
    auto* remaining = PopoverFonts::label(QString(), 28, QFont::DemiBold, Palette::textPrimary(), box);
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    column->insertWidget(column->count() - 1, remaining, 0, Qt::AlignCenter);
    auto update = [remaining, &appState] {
        if (appState.activeRecovery())
            remaining->setText(formatDuration(appState.activeRecovery()->remaining));
    };
    update();
    QObject::connect(&appState, &AppState::activeRecoveryChanged, remaining, update);
    addButton(box, QStringLiteral("End break"), [&appState] { appState.endRecovery(false); });
    return box;
}

QWidget* PopoverContentFactory::makeReflectionPrompt(AppState& appState, int cardWidth, QWidget* parent) const
{
    if (reflectionPrompt)
        return reflectionPrompt(appState, cardWidth, parent);
    QWidget* box = placeholder(parent, QStringLiteral("How do you feel?"));
    box->setFixedWidth(cardWidth);
    for (const auto& entry : RawValueTraits<ReflectionOutcome>::entries) {
        const ReflectionOutcome outcome = entry.value;
        addButton(box, displayName(outcome), [&appState, outcome] { appState.submitReflection(outcome); });
    }
    return box;
}

QWidget* PopoverContentFactory::makePromptCard(
    const RecoveryPrompt& prompt, PromptActions actions, QWidget* parent) const
{
    if (promptCard)
        return promptCard(prompt, std::move(actions), parent);
    QWidget* box = placeholder(parent, prompt.title);
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    delete column->takeAt(0);
    auto* message = PopoverFonts::label(prompt.message, 12, QFont::Normal, Palette::textSecondary(), box);
    message->setWordWrap(true);
    column->insertWidget(column->count() - 1, message);
    addButton(box, QStringLiteral("Take a recovery break"), std::move(actions.onAccept));
    addButton(box, QStringLiteral("Later"), std::move(actions.onLater));
    addButton(box, QStringLiteral("Close"), std::move(actions.onClose));
    return box;
}

QWidget* PopoverContentFactory::makeThankYouSheet(std::function<void()> onDone, QWidget* parent) const
{
    if (thankYouSheet)
        return thankYouSheet(std::move(onDone), parent);
    QWidget* box = placeholder(parent, QStringLiteral("Thank you!"));
    addButton(box, QStringLiteral("Done"), std::move(onDone));
    return box;
}
