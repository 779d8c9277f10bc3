/*
 * Holds the settings window's fixed colours, its font helper and its label factories, together
 * with the colour blends for option cards and the two containers that sections are built from.
 * Each option colour mixes a plain and a selected colour by the 0 to 1 look value, so a card
 * painted mid-ease gets an in-between colour. SettingsSection sets an optional title above a
 * SettingsCard and puts the content in the card's column.
 */
#include "settings/SettingsStyle.h"

#include "about/AboutStyle.h"
#include "about/WrappingText.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "recovery/RecoveryTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace SettingsStyle {

QColor lime()
{
    return Palette::accent();
}

QColor amber()
{
    return QColor::fromRgbF(0.98F, 0.70F, 0.33F);
}

QColor blue()
{
    return QColor::fromRgbF(0.47F, 0.63F, 0.98F);
}

QColor teal()
{
    return QColor::fromRgbF(0.30F, 0.85F, 0.76F);
}

QColor ink()
{
    return QColor::fromRgbF(0, 0, 0, 0.82F);
}

QColor windowTop()
{
    return QColor::fromRgbF(0.07F, 0.08F, 0.12F);
}

QColor windowBottom()
{
    return QColor::fromRgbF(0.05F, 0.06F, 0.09F);
}

QFont font(double pixelSize, QFont::Weight weight, bool italic)
{
    return AboutStyle::systemFont(pixelSize, weight, italic);
}

QLabel* label(const QString& text, double pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    return recoveryLabel(text, font(pixelSize, weight), color, parent);
}

WrappingText* wrapping(
    const QString& text, double pixelSize, const QColor& color, QWidget* parent, QFont::Weight weight)
{
    return new WrappingText(text, font(pixelSize, weight), color, parent);
}

QWidget* padded(QWidget* widget, int left, int top, int right, int bottom)
{
    // The frame takes the widget's current parent so that it lands where the widget was. Adding
    // the widget to the frame's layout then reparents it into the frame. A widget without a parent
    // gives a parentless frame.
    auto* frame = new QWidget(widget->parentWidget());
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    layout->addWidget(widget);
    return frame;
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    QFont titleFont = font(10, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    // The text is upper-cased here, so callers pass titles in normal case.
    return recoveryLabel(text.toUpper(), titleFont, Palette::textTertiary(), parent);
}

void paintOptionBackground(QPainter& painter, const QRectF& rect, double cornerRadius, double selected)
{
    // Fill and border both blend by selected. At 0.5 the fill sits halfway between the glass fill
    // and a 14 % lime wash, and the border halfway between the hairline and 35 % lime.
    AboutStyle::paintCard(painter, rect, cornerRadius, mix(Palette::glassFill(), withOpacity(lime(), 0.14), selected),
        mix(Palette::hairline(), withOpacity(lime(), 0.35), selected));
}

QColor optionNameColor(double selected)
{
    return mix(Palette::textSecondary(), Palette::textPrimary(), selected);
}

QColor optionSubtitleColor(double selected)
{
    return mix(Palette::textTertiary(), Palette::textSecondary(), selected);
}

QColor optionIconColor(double selected)
{
    return mix(Palette::textSecondary(), lime(), selected);
}

}

SettingsCard::SettingsCard(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(8);
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    GlassSurface surface;
    surface.shape = Shape::roundedRect(16);
    surface.tint = Qt::transparent;
    surface.tintOpacity = 0.1;
    surface.showsBorder = true;
    // The glass covers the whole widget; the column's 14 px margins keep the content inside the
    // rounded edge.
    surface.paint(painter, QRectF(rect()));
}

SettingsSection::SettingsSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_card(new SettingsCard(this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // An empty title creates no label, so title() stays null.
    if (!title.isEmpty()) {
        m_title = SettingsStyle::sectionTitle(title, this);
        stack->addWidget(m_title);
    }
    // Adding the content to the card's column makes the card its parent.
    m_card->column()->addWidget(content);
    stack->addWidget(m_card);
}
