/*
 * A simple prompt view: a header with the program name and a close button, the prompt's title and
 * message, and Take a break, Later and End break buttons. The action buttons call the AppState
 * from the context, and the close button calls its requestClose. Once a recovery is running the
 * view switches, one time only, to show the break and asks the context for the recovery size.
 * Without an AppState the three action buttons do nothing and the view never switches.
 */
#include "recovery/PlaceholderInterruptContent.h"

#include "app/AppState.h"
#include "design/Palette.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* makeLabel(const QString& text, const QColor& color, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text shows a title or message containing markup literally; word wrap lets long
    // messages fill the width.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}

PlaceholderInterruptContent::PlaceholderInterruptContent(InterruptContentContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("PlaceholderInterruptContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(makeLabel(QStringLiteral("Sorvane"), Palette::textTertiary(), 12, true, this));
    header->addStretch();
    auto* close = new QPushButton(QStringLiteral("×"), this);
    close->setFlat(true);
    // NoFocus keeps a click from moving keyboard focus onto the button, as for the three action
    // buttons below.
    close->setFocusPolicy(Qt::NoFocus);
    close->setAccessibleName(L10n::text("Close", "Close"));
    header->addWidget(close);
    layout->addLayout(header);

    m_title = makeLabel(m_context.prompt.title, Palette::textPrimary(), 17, true, this);
    m_message = makeLabel(m_context.prompt.message, Palette::textSecondary(), 13, false, this);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    m_accept = new QPushButton(L10n::text("Take a break", "Take a break"), this);
    m_later = new QPushButton(L10n::text("Later", "Later"), this);
    m_end = new QPushButton(L10n::text("End break", "End break"), this);
    for (QPushButton* button : { m_accept, m_later, m_end }) {
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // End break starts hidden; followRecovery swaps it in for the other two.
    m_end->hide();
    // The object name selects the "QPushButton#accept" rule in the style sheet below.
    m_accept->setObjectName(QStringLiteral("accept"));
    // Plain but legible on the dark panel until the prompt card takes this place.
    setStyleSheet(QStringLiteral("QPushButton { color: rgba(255,255,255,235); background: rgba(255,255,255,23);"
                                 " border: 1px solid rgba(255,255,255,33); border-radius: 9px; padding: 6px 14px; }"
                                 "QPushButton#accept { color: black; background: rgb(234,255,0); border: none; }"
                                 "QPushButton:flat { background: transparent; border: none; padding: 2px 6px;"
                                 " color: rgba(255,255,255,148); }"));

    AppState* state = m_context.appState;
    connect(close, &QPushButton::clicked, this, [this] {
        // requestClose may be empty, and then the close button does nothing.
        if (m_context.requestClose)
            m_context.requestClose();
    });
    if (state) {
        connect(m_accept, &QPushButton::clicked, state, &AppState::acceptPrompt);
        connect(m_later, &QPushButton::clicked, state, &AppState::snoozePrompt);
        // With state as the context object, the connection ends when the AppState is destroyed.
        connect(m_end, &QPushButton::clicked, state, [state] { state->endRecovery(false); });
        connect(state, &AppState::activeRecoveryChanged, this, &PlaceholderInterruptContent::followRecovery);
        // Called once now, so a view made while a recovery is already running starts in the break
        // state.
        followRecovery();
    }
}

std::unique_ptr<QWidget> PlaceholderInterruptContent::make(const InterruptContentContext& context)
{
    // The view keeps its own copy of the context.
    return std::make_unique<PlaceholderInterruptContent>(context);
}

void PlaceholderInterruptContent::followRecovery()
{
    // Runs only when appState is set: the constructor connects it and calls it only in that case.
    const std::optional<ActiveRecoverySession>& recovery = m_context.appState->activeRecovery();
    // Switches once: later changes, the end of the recovery included, leave the view as it is.
    if (!recovery || m_showsRecovery)
        return;
    m_showsRecovery = true;
    m_title->setText(displayName(recovery->type));
    m_message->setText(L10n::text("Your break is running.", "Your break is running."));
    m_accept->hide();
    m_later->hide();
    m_end->show();
    // The context may have no resize callback; the view then keeps its size.
    if (m_context.requestResize)
        m_context.requestResize(m_context.presentation.recoverySize);
}
