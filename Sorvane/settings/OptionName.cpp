/*
 * A label that draws its text in a colour computed from the shared SelectionLook at each paint
 * instead of its palette colour, so the name eases with the rest of the card.
 */
#include "settings/OptionName.h"

#include "settings/SelectionLook.h"
#include "settings/SettingsStyle.h"

#include <QPainter>
#include <QStyle>

OptionName::OptionName(const SelectionLook& look, const QString& text, QWidget* parent)
    : QLabel(parent)
    , m_look(look)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(SettingsStyle::font(12, QFont::DemiBold));
}

QColor OptionName::color() const
{
    return SettingsStyle::optionNameColor(m_look.value());
}

void OptionName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only WindowText is swapped in a copy of the palette, so the style still applies alignment,
    // layout direction and the enabled state while drawing in the look's colour.
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color());
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
        colors, isEnabled(), text(), QPalette::WindowText);
}
