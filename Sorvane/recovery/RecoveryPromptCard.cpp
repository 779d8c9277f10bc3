/*
 * Lays out a prompt as one vertical column: a header with the level badge and close button, a text
 * block with the usage context, title and message, then a row with accept and Later. Equal
 * stretches above and below keep that block centred in whatever height the embedding view gives.
 * Each button's clicked signal runs its callback, and an empty callback does nothing.
 */
#include "recovery/RecoveryPromptCard.h"

#include "design/Palette.h"
#include "recovery/PromptButton.h"
#include "recovery/PromptLevelBadge.h"
#include "recovery/PromptStyle.h"
#include "recovery/PromptText.h"
#include "recovery/PromptUsageContextView.h"

#include <QBoxLayout>

// The prompt is stored by value for the prompt() accessor.
RecoveryPromptCard::RecoveryPromptCard(const RecoveryPrompt& prompt, std::function<void()> onLater,
    std::function<void()> onAccept, std::function<void()> onClose, QWidget* parent,
    MonitoredAppIconProvider* iconProvider)
    : PromptCanvas(parent)
    , m_prompt(prompt)
{
    auto* column = new QVBoxLayout(this);
    // 16-point margins all round, with 12 points between the header, the text block and the
    // buttons.
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // The embedding frame may be taller than the card: the card stands in its middle.
    column->addStretch(1);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    // The badge takes its default look and the prompt's level.
    m_badge = new PromptLevelBadge(prompt.level, PromptLevelBadge::Look {}, this);
    m_close = PromptButton::makeClose(PromptButton::Size::card, this);
    header->addWidget(m_badge, 0, Qt::AlignVCenter);
    // Spacers take no layout spacing: this one keeps the 8-point minimum itself.
    header->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    m_usage = new PromptUsageContextView(prompt, 26, true, Qt::AlignLeft, iconProvider, this);
    m_title = new PromptText(
        prompt.title, PromptStyle::font(16, QFont::DemiBold), Palette::textPrimary(), PromptText::Lines::wrap, this);
    m_message = new PromptText(
        prompt.message, PromptStyle::font(12), Palette::textSecondary(), PromptText::Lines::wrap, this);
    // Adds two points between the message's wrapped lines.
    m_message->setLineSpacing(2);
    text->addWidget(m_usage);
    text->addWidget(m_title);
    text->addWidget(m_message);
    column->addLayout(text);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_accept = PromptButton::makeAccept(PromptButton::Size::card, PromptStyle::accent(prompt.level), this);
    m_later = PromptButton::makeLater(PromptButton::Size::card, this);
    buttons->addWidget(m_accept, 0, Qt::AlignVCenter);
    // The stretch pushes Later to the trailing edge while accept stays at the leading edge.
    buttons->addStretch(1);
    buttons->addWidget(m_later, 0, Qt::AlignVCenter);
    column->addLayout(buttons);
    // Together with the top stretch (both weight 1), extra height is split evenly above and below
    // the content.
    column->addStretch(1);

    // Each lambda owns its moved callback, and the card is the connection's context, so the
    // connections end when the card is destroyed.
    connect(m_close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    connect(m_accept, &QAbstractButton::clicked, this, [onAccept = std::move(onAccept)] {
        if (onAccept)
            onAccept();
    });
    connect(m_later, &QAbstractButton::clicked, this, [onLater = std::move(onLater)] {
        if (onLater)
            onLater();
    });
}
