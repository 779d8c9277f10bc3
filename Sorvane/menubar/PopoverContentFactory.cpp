/*
 * Builds each popover view through an optional hook; each make method calls its hook when one is
 * set and otherwise builds a default. The defaults are concrete views for the recovery session,
 * the reflection prompt and the prompt card, and a simple labelled box for history, settings,
 * onboarding and the thank-you sheet. standard() fills the history, refresh, thank-you and
 * settings hooks. It fills the onboarding hook only when the permissions manager is the concrete
 * PermissionsManager.
 */
#include "menubar/PopoverContentFactory.h"

#include "about/SheetOverlay.h"
#include "about/SupportThankYouSheet.h"
#include "app/AppState.h"
#include "design/Palette.h"
#include "history/HistoryTabView.h"
#include "menubar/PopoverFonts.h"
#include "model/RecoveryPrompt.h"
#include "onboarding/OnboardingView.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoverySessionView.h"
#include "recovery/ReflectionPromptView.h"
#include "services/PermissionsManager.h"
#include "settings/SettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Until the real views are plugged in, each empty slot shows a plain stand-in that keeps the flow
// usable: the first-run screen can be left and the sheet closed.
namespace {

// The label sits centred between two stretches. The default QSize is invalid, so the box stays
// unsized unless fixedSize is given.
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

// Requires a box built by placeholder. Inserting before the trailing stretch places each button
// below the label, in the order added.
QPushButton* addButton(QWidget* box, const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, box);
    QObject::connect(button, &QPushButton::clicked, box, std::move(action));
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignCenter);
    return button;
}

}

PopoverContentFactory PopoverContentFactory::standard(
    AppState& appState, std::function<SettingsServices()> settingsServices)
{
    PopoverContentFactory content;
    content.history = [](AppState& state, QWidget* parent) -> QWidget* { return new HistoryTabView(state, parent); };
    // Any view that is not a HistoryTabView, such as the default box, ignores the token.
    content.refreshHistory = [](QWidget* view, int token) {
        if (auto* history = qobject_cast<HistoryTabView*>(view))
            history->setRefreshToken(token);
    };
    // The thank-you note sits as a sheet over the popover's content; its Done or Escape ends it.
    content.thankYouSheet = [](std::function<void()> onDone, QWidget* parent) -> QWidget* {
        auto* host = new QWidget(parent);
        SheetOverlay* overlay = SheetOverlay::present(host, new SupportThankYouSheet);
        QObject::connect(overlay, &SheetOverlay::dismissed, host, std::move(onDone));
        return host;
    };
    // With any other PermissionsManaging implementation the hook stays empty, and makeOnboarding
    // builds the 380×440 box with its Get started button.
    if (auto* permissions = dynamic_cast<PermissionsManager*>(&appState.permissionsManager())) {
        content.onboarding = [permissions](AppState&, std::function<void()> onComplete, QWidget* parent) -> QWidget* {
            return new OnboardingView(*permissions, std::move(onComplete), parent);
        };
    }
    // The services are fetched at each build, and default-constructed when no provider was given.
    content.settings = [settingsServices = std::move(settingsServices)](AppState& state, QWidget* parent) -> QWidget* {
        return new SettingsView(state, settingsServices ? settingsServices() : SettingsServices {}, true, parent);
    };
    return content;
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
    // 380×440 matches MenuBarRootView::onboardingSize, which the root view reports while
    // onboarding shows.
    QWidget* box = placeholder(parent, QStringLiteral("Welcome to Sorvane"), QSize(380, 440));
    addButton(box, QStringLiteral("Get started"), std::move(onComplete));
    return box;
}

QWidget* PopoverContentFactory::makeRecoverySession(AppState& appState, QWidget* parent) const
{
    if (recoverySession)
        return recoverySession(appState, parent);
    return new RecoverySessionView(appState, RecoverySessionLayout::popover(), parent);
}

QWidget* PopoverContentFactory::makeReflectionPrompt(AppState& appState, int cardWidth, QWidget* parent) const
{
    if (reflectionPrompt)
        return reflectionPrompt(appState, cardWidth, parent);
    return new ReflectionPromptView(appState, cardWidth, parent);
}

QWidget* PopoverContentFactory::makePromptCard(
    const RecoveryPrompt& prompt, PromptActions actions, QWidget* parent) const
{
    if (promptCard)
        return promptCard(prompt, std::move(actions), parent);
    return new RecoveryPromptCard(
        prompt, std::move(actions.onLater), std::move(actions.onAccept), std::move(actions.onClose), parent);
}

QWidget* PopoverContentFactory::makeThankYouSheet(std::function<void()> onDone, QWidget* parent) const
{
    if (thankYouSheet)
        return thankYouSheet(std::move(onDone), parent);
    QWidget* box = placeholder(parent, QStringLiteral("Thank you!"));
    // The sheet is laid over the content, so it fills its background to hide what lies beneath.
    box->setAutoFillBackground(true);
    addButton(box, QStringLiteral("Done"), std::move(onDone));
    return box;
}
