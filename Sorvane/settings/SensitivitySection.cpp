/*
 * Builds the Sensitivity section. A header carries a teal Personalized badge, followed by a rhythm
 * note, a single-row grid with one equally stretched OptionCard per SensitivityPreset, and a
 * crossfading detail line. A click calls AppState::selectSensitivityPreset directly. Cards change
 * their selection only in refresh, which runs on sensitivityPresetChanged, on
 * isRhythmPersonalizedChanged and once at construction. The badge and the note share one
 * visibility, following isRhythmPersonalized.
 */
#include "settings/SensitivitySection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/Palette.h"
#include "model/L10n.h"
#include "settings/CrossfadeText.h"
#include "settings/OptionCard.h"
#include "settings/SettingsStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The teal capsule behind "Personalized".
class Badge final : public QLabel {
public:
    explicit Badge(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(SettingsStyle::font(9, QFont::DemiBold));
        setContentsMargins(6, 2, 6, 2);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, SettingsStyle::teal());
        setPalette(palette);
        // The fixed size policy keeps the capsule hugging its text instead of stretching across
        // the header row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The capsule is painted first. The painter is then ended so that QLabel's own painter can
        // begin on the same widget and draw the text on top.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(SettingsStyle::teal(), 0.14));
        const QRectF bounds(rect());
        // A radius of half the height rounds the ends fully: a badge 17 px tall gets 8.5 px radii.
        painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        painter.end();
        QLabel::paintEvent(event);
    }
};

}

SensitivitySection::SensitivitySection(AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(SettingsStyle::sectionTitle(L10n::literal("Sensitivity"), this));
    m_badge = new Badge(L10n::literal("Personalized"), this);
    header->addWidget(m_badge);
    header->addStretch(1);
    stack->addLayout(header);

    m_note = SettingsStyle::wrapping(
        L10n::literal(
            "Rhythm adapts from your breaks and how you respond to prompts — like Oura learning your baseline."),
        10, Palette::textTertiary(), this);
    stack->addWidget(m_note);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    int column = 0;
    for (SensitivityPreset preset : allCases<SensitivityPreset>()) {
        auto* card = new OptionCard(OptionCard::Layout::preset, PlayfulHoverMotion::sensitivity(preset),
            displayName(preset), subtitle(preset), this);
        // The click only passes the preset to AppState. The card's look changes when AppState
        // signals back and refresh runs.
        connect(card, &QAbstractButton::clicked, this, [this, preset] { m_appState.selectSensitivityPreset(preset); });
        grid->addWidget(card, 0, column);
        // Equal stretch and a small minimum width share the row evenly among however many presets
        // there are.
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
        ++column;
        m_cards.append(card);
    }
    stack->addLayout(grid);

    // m_detail is parented to the section first, so padded's frame, which takes the widget's
    // parent, also lands in the section. Adding m_detail to the frame's layout then moves it into
    // the frame, 2 px below whatever is above it.
    m_detail = new CrossfadeText(SettingsStyle::wrapping(QString(), 10, Palette::textTertiary()), this);
    stack->addWidget(SettingsStyle::padded(m_detail, 0, 2, 0, 0));

    connect(&appState, &AppState::sensitivityPresetChanged, this, &SensitivitySection::refresh);
    connect(&appState, &AppState::isRhythmPersonalizedChanged, this, &SensitivitySection::refresh);
    refresh();
}

OptionCard* SensitivitySection::card(SensitivityPreset preset) const
{
    // Returns nullptr for a preset whose integer value falls outside m_cards.
    return m_cards.value(qsizetype(preset));
}

void SensitivitySection::refresh()
{
    const SensitivityPreset selected = m_appState.sensitivityPreset();
    for (SensitivityPreset preset : allCases<SensitivityPreset>())
        card(preset)->setSelected(preset == selected);
    // The badge and the note are shown or hidden together from the same flag.
    m_badge->setVisible(m_appState.isRhythmPersonalized());
    m_note->setVisible(m_appState.isRhythmPersonalized());
    m_detail->setText(detail(selected));
}
