/*
 * Builds a selectable option card whose moving parts all read one SelectionLook value at paint
 * time instead of being restyled on a change. Those parts are the name, the subtitle, the icon
 * colour, the background and, for presets, the check mark. setSelected only hands the new state to
 * that look, which eases the value and drives repaints; each part then picks up the new value
 * itself. The colour sources and the background painter are lambdas capturing this, and the card
 * owns every part as a child.
 */
#include "settings/OptionCard.h"

#include "about/WrappingText.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"
#include "design/SymbolCatalog.h"
#include "settings/OptionName.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// The preset's check mark, as opaque as the card shows its selected look at the moment it paints.
// It keeps its place in the row while the card is plain, where it draws nothing.
class OptionCard::Checkmark final : public SymbolView {
public:
    Checkmark(const SelectionLook& look, QWidget* parent)
        : SymbolView(QStringLiteral("checkmark.circle.fill"), 11, SettingsStyle::lime(), SymbolWeight::regular, parent)
        , m_look(look)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // value() runs from 0 to 1. At 0 nothing is drawn, but the widget keeps its slot in the
        // row. Halfway through the easing, at 0.5, the mark paints at half opacity.
        const double shown = m_look.value();
        if (shown <= 0.0)
            return;
        QPainter painter(this);
        painter.setOpacity(shown);
        SymbolCatalog::paint(painter, name(), QRectF(rect()), color(), SymbolWeight::regular);
    }

private:
    // Refers to the owning card's look; the card is this widget's parent, so the look outlives it.
    const SelectionLook& m_look;
};

OptionCard::OptionCard(
    Layout layout, PlayfulHoverMotion motion, const QString& name, const QString& subtitle, QWidget* parent)
    : InteractiveButton(InteractiveHighlightShape::roundedRect(12), parent)
{
    // The texts, the icon, the background and the check mark read the look as they paint.
    m_name = new OptionName(m_look, name, this);
    // The tertiary colour is only the starting one; the colour source set next replaces it with
    // the blend driven by the look.
    m_subtitle = SettingsStyle::wrapping(subtitle, 9, Palette::textTertiary(), this);
    m_subtitle->setColorSource([this] { return SettingsStyle::optionSubtitleColor(m_look.value()); });
    // Preset icons get an 18 px frame and personality icons 15 px. The colour passed is the plain
    // one, matching the look's starting value of 0.
    m_icon = new PlayfulHoverIcon(QStringLiteral("circle"), false, motion, PlayfulHoverIntensity::normal,
        SymbolFont { 13, SymbolWeight::regular }, SettingsStyle::optionIconColor(0), layout == Layout::preset ? 18 : 15,
        this);
    m_icon->setColorSource([this] { return SettingsStyle::optionIconColor(m_look.value()); });

    // Presets stack the icon and check mark on one row, pushed apart by a stretch, with the texts
    // below. The trailing stretch keeps them at the top when the card is taller than its 72 px
    // minimum.
    if (layout == Layout::preset) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(m_icon, 0, Qt::AlignTop);
        top->addStretch(1);
        m_checkmark = new Checkmark(m_look, this);
        top->addWidget(m_checkmark, 0, Qt::AlignTop);
        column->addLayout(top);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(m_name);
        texts->addWidget(m_subtitle);
        column->addLayout(texts);
        column->addStretch(1);
        setMinimumHeight(72);
    } else {
        // Personalities put the texts beside the icon and give them the spare width. No check mark
        // is created here, so checkmark() returns null.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(m_name);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
    }
    // The background is recomputed from the look's value on every paint, so the easing reaches it
    // without further calls.
    setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        SettingsStyle::paintOptionBackground(painter, rect, 12, m_look.value());
    });
    // Hovering drives the icon's playful motion independently of the selection.
    connect(chrome(), &InteractiveButtonChrome::hoverChanged, m_icon, &PlayfulHoverIcon::setHovering);
    setAccessibleName(name);
}

void OptionCard::setSelected(bool selected)
{
    // SelectionLook ignores a repeat of the current state, so refreshes that reselect the same
    // card restart no easing.
    m_look.setSelected(selected);
}

QLabel* OptionCard::nameLabel() const
{
    return m_name;
}

QColor OptionCard::nameColor() const
{
    return m_name->color();
}
