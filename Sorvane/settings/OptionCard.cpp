#include "settings/OptionCard.h"

#include "about/WrappingText.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"
#include "design/SymbolCatalog.h"
#include "recovery/RecoveryTypography.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

OptionCard::OptionCard(
    Layout layout, PlayfulHoverMotion motion, const QString& name, const QString& subtitle, QWidget* parent)
    : InteractiveButton(InteractiveHighlightShape::roundedRect(12), parent)
    , m_layout(layout)
    , m_motion(motion)
{
    m_name = SettingsStyle::label(name, 12, QFont::DemiBold, Palette::textSecondary(), this);
    m_subtitle = SettingsStyle::wrapping(subtitle, 9, Palette::textTertiary(), this);
    m_iconSlot = new QHBoxLayout;
    m_iconSlot->setContentsMargins(0, 0, 0, 0);

    if (layout == Layout::preset) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(0);
        top->addLayout(m_iconSlot);
        top->addStretch(1);
        m_checkmark = new SymbolView(
            QStringLiteral("checkmark.circle.fill"), 11, SettingsStyle::lime(), SymbolWeight::regular, this);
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
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addLayout(m_iconSlot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(m_name);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
    }
    setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        SettingsStyle::paintOptionBackground(painter, rect, 12, m_selected ? 1.0 : 0.0);
    });
    connect(chrome(), &InteractiveButtonChrome::hoverChanged, this, [this](bool hovering) {
        m_hovering = hovering;
        if (m_icon)
            m_icon->setHovering(hovering);
    });
    setAccessibleName(name);
    rebuildIcon();
    setSelected(false);
}

void OptionCard::setSelected(bool selected)
{
    const bool changed = selected != m_selected;
    m_selected = selected;
    setLabelColor(m_name, SettingsStyle::optionNameColor(selected ? 1.0 : 0.0));
    m_subtitle->setColor(selected ? Palette::textSecondary() : Palette::textTertiary());
    if (m_checkmark)
        m_checkmark->setVisible(selected);
    if (changed)
        rebuildIcon();
    update();
}

void OptionCard::rebuildIcon()
{
    // The icon's colour is fixed when it is built, so a change of selection builds it anew.
    delete m_icon;
    const double frameWidth = m_layout == Layout::preset ? 18 : 15;
    m_icon = new PlayfulHoverIcon(QStringLiteral("circle"), m_hovering, m_motion, PlayfulHoverIntensity::normal,
        SymbolFont { 13, SymbolWeight::regular }, m_selected ? SettingsStyle::lime() : Palette::textSecondary(),
        frameWidth, this);
    m_iconSlot->addWidget(m_icon, 0, Qt::AlignTop);
}
