/*
 * Lays out one OptionCard per MessagePersonality in a two-column grid, with a crossfading sample
 * line below, and keeps both in step with AppState. A click goes through choose, which sets, saves
 * and re-evaluates. The section never marks a card selected itself; it waits for
 * personalityChanged, whose refresh selects the matching card and updates the preview. refresh
 * also runs once in the constructor, so the current state shows before any signal.
 */
#include "settings/PersonalitySection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "settings/CrossfadeText.h"
#include "settings/OptionCard.h"
#include "settings/SettingsStyle.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

PersonalitySection::PersonalitySection(AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(SettingsStyle::sectionTitle(L10n::literal("Personality"), this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int index = 0;
    // Cards fill rows two at a time: index 2 lands at row 1, column 0. They are appended in
    // allCases order, and card() looks them up by the enum's integer value.
    for (MessagePersonality personality : allCases<MessagePersonality>()) {
        auto* card = new OptionCard(OptionCard::Layout::personality, PlayfulHoverMotion::personality(personality),
            displayName(personality), subtitle(personality), this);
        connect(card, &QAbstractButton::clicked, this, [this, personality] { choose(personality); });
        grid->addWidget(card, index / 2, index % 2);
        ++index;
        m_cards.append(card);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    stack->addLayout(grid);

    auto* preview = new QHBoxLayout;
    preview->setSpacing(8);
    preview->addWidget(new SymbolView(QStringLiteral("quote.bubble.fill"), 10, withOpacity(SettingsStyle::lime(), 0.6),
                           SymbolWeight::regular, this),
        0, Qt::AlignTop);
    const QFont previewFont = SettingsStyle::font(11, QFont::Normal, true);
    m_preview = new CrossfadeText(new WrappingText(QString(), previewFont, Palette::textSecondary()), this);
    // Two lines at most.
    m_preview->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(previewFont).lineSpacing())));
    preview->addWidget(m_preview, 1);
    stack->addLayout(preview);

    connect(&appState, &AppState::personalityChanged, this, &PersonalitySection::refresh);
    refresh();
}

OptionCard* PersonalitySection::card(MessagePersonality personality) const
{
    // QList::value returns nullptr for an index outside the list rather than failing.
    return m_cards.value(qsizetype(personality));
}

void PersonalitySection::choose(MessagePersonality personality)
{
    // The personality is set before saving and evaluating, so both of them see the new choice.
    m_appState.setPersonality(personality);
    m_appState.saveSettings();
    m_appState.evaluate();
}

void PersonalitySection::refresh()
{
    const MessagePersonality selected = m_appState.personality();
    for (MessagePersonality personality : allCases<MessagePersonality>())
        card(personality)->setSelected(personality == selected);
    // The leading :: picks the free previewLine function, not this class's accessor of the same
    // name.
    m_preview->setText(::previewLine(selected));
}
