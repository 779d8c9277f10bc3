/*
 * Builds the full-screen prompt as three layers that are placed by hand rather than by a layout: a
 * backdrop tinted by the prompt level's accent, a corner close button, and a column whose
 * QVBoxLayout stacks the upper text block over the button block. The constructor connects each
 * button's click to its callback and places the layers once. Every resize places them again, using
 * the class's columnTop and closeInset constants.
 */
#include "recovery/RecoveryPromptHero.h"

#include "design/Palette.h"
#include "design/SorvaneBackground.h"
#include "recovery/PromptButton.h"
#include "recovery/PromptCanvas.h"
#include "recovery/PromptLevelBadge.h"
#include "recovery/PromptStyle.h"
#include "recovery/PromptText.h"
#include "recovery/PromptUsageContextView.h"

#include <QBoxLayout>

namespace {

// A click calls the action only if it holds a target, so an empty std::function leaves the button
// inert instead of throwing bad_function_call. The connection is bound to context, so Qt drops it
// when that object is destroyed.
void connectAction(QAbstractButton* button, QObject* context, std::function<void()> action)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] {
        if (action)
            action();
    });
}

}

RecoveryPromptHero::RecoveryPromptHero(const RecoveryPrompt& prompt, std::function<void()> onLater,
    std::function<void()> onAccept, std::function<void()> onClose, QWidget* parent,
    MonitoredAppIconProvider* iconProvider)
    : QWidget(parent)
    , m_prompt(prompt)
{
    // The same level accent colours both the backdrop and the accept button built below.
    const QColor& accent = PromptStyle::accent(prompt.level);
    // Layers from back to front: the backdrop, the close button, the content column. The column
    // starts below the button's corner, so the button stays clickable.
    m_backdrop = new SorvaneBackground(PromptStyle::backdropMood(prompt.level), false, accent, this);
    m_close = PromptButton::makeClose(PromptButton::Size::hero, this);
    m_column = new PromptCanvas(this);

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_upper = new QWidget(m_column);
    auto* upper = new QVBoxLayout(m_upper);
    // The upper block has 36 px side margins and 20 px gaps between the badge, the heading pair
    // and the message.
    upper->setContentsMargins(36, 0, 36, 0);
    upper->setSpacing(20);
    m_badge = new PromptLevelBadge(prompt.level,
        PromptLevelBadge::Look {
            .dotSize = 6, .glowOpacity = 0.8, .glowRadius = 6, .fontSize = 10, .tracking = 1.4, .capsule = true },
        m_upper);
    upper->addWidget(m_badge, 0, Qt::AlignHCenter);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(8);
    m_usage = new PromptUsageContextView(prompt, 26, true, Qt::AlignHCenter, iconProvider, m_upper);
    m_title = new PromptText(
        prompt.title, PromptStyle::font(28, QFont::DemiBold), Palette::textPrimary(), PromptText::Lines::wrap, m_upper);
    m_title->setAlignment(Qt::AlignHCenter);
    heading->addWidget(m_usage);
    heading->addWidget(m_title);
    upper->addLayout(heading);

    m_message = new PromptText(
        prompt.message, PromptStyle::font(14), Palette::textSecondary(), PromptText::Lines::wrap, m_upper);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setLineSpacing(4);
    // The message sits in its own row with an extra 8 px inset on each side, so its wrapped lines
    // run narrower than the title's.
    auto* message = new QHBoxLayout;
    message->setContentsMargins(8, 0, 8, 0);
    message->addWidget(m_message);
    upper->addLayout(message);

    m_buttonBlock = new QWidget(m_column);
    auto* buttons = new QVBoxLayout(m_buttonBlock);
    // The 36 px bottom margin keeps the buttons off the frame's lower edge. There is no top margin
    // because the spacer above supplies that gap.
    buttons->setContentsMargins(40, 0, 40, 36);
    buttons->setSpacing(12);
    m_accept = PromptButton::makeAccept(PromptButton::Size::hero, accent, m_buttonBlock);
    m_later = PromptButton::makeLater(PromptButton::Size::hero, m_buttonBlock);
    buttons->addWidget(m_accept, 0, Qt::AlignHCenter);
    buttons->addWidget(m_later, 0, Qt::AlignHCenter);

    // The two spacers share the free height equally; the lower one never goes below its minimum,
    // so with little room only the upper one shrinks.
    column->addStretch(1);
    column->addWidget(m_upper);
    column->addSpacerItem(
        new QSpacerItem(0, int(minimumButtonGap), QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    // Index 2 is the spacer just added, after the stretch at 0 and the upper block at 1. Giving it
    // stretch 1 matches the top stretch, so the two share the free height equally.
    column->setStretch(2, 1);
    column->addWidget(m_buttonBlock);

    // The callbacks are moved into the connections, so the constructor's parameters are empty
    // after this.
    connectAction(m_close, this, std::move(onClose));
    connectAction(m_accept, this, std::move(onAccept));
    connectAction(m_later, this, std::move(onLater));
    placeLayers();
}

// This is only the preferred size; placeLayers fits the layers to whatever size the widget is
// actually given.
QSize RecoveryPromptHero::sizeHint() const
{
    return QSize(620, 480);
}

void RecoveryPromptHero::resizeEvent(QResizeEvent*)
{
    placeLayers();
}

void RecoveryPromptHero::placeLayers()
{
    m_backdrop->setGeometry(rect());
    const QSize closeSize = m_close->sizeHint();
    // The close button keeps its own preferred size and sits closeInset from the top and right
    // edges. In a 620-wide widget with a 28-wide button, its left edge is at 620 - 14 - 28 = 578.
    m_close->setGeometry(QRect(QPoint(width() - int(closeInset) - closeSize.width(), int(closeInset)), closeSize));
    // The column starts columnTop down and takes the rest of the height. The height is clamped at
    // zero, so a widget shorter than 44 px gets an empty column rather than a negative height.
    m_column->setGeometry(QRect(0, int(columnTop), width(), std::max(0, height() - int(columnTop))));
}
