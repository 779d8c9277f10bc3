#include "settings/SoundRow.h"

#include "design/InteractiveHoverScope.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/SymbolCatalog.h"
#include "recovery/RecoveryTypography.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int playSize = 24;
constexpr int playTrailingSpace = 10;

}

SoundRow::SoundRow(CriticalAlertSound sound, QWidget* parent)
    : QWidget(parent)
    , m_sound(sound)
    , m_scope(new InteractiveHoverScope(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);

    // The play mark is a sibling over the select button: a button's own children take no clicks.
    auto* layer = new QWidget;
    auto* layerLayout = new QVBoxLayout(layer);
    layerLayout->setContentsMargins(0, 0, 0, 0);
    m_select = new InteractiveButton(InteractiveHighlightShape::roundedRect(12), layer);
    layerLayout->addWidget(m_select);
    auto* label = new QHBoxLayout(m_select);
    label->setContentsMargins(10, 13, 10 + playSize + playTrailingSpace, 13);
    label->setSpacing(10);
    m_name = SettingsStyle::label(displayName(sound), 12, QFont::DemiBold, Palette::textSecondary(), m_select);
    label->addWidget(m_name);
    label->addStretch(1);
    m_select->setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        SettingsStyle::paintOptionBackground(painter, rect, 12, m_selected);
    });
    m_select->setAccessibleName(m_name->text());
    connect(m_select, &QAbstractButton::clicked, this, [this] { emit selectRequested(m_sound); });
    m_scope->setContent(layer);

    auto* play = new QToolButton(layer);
    play->setAutoRaise(true);
    play->setCursor(Qt::PointingHandCursor);
    play->setFixedSize(playSize, playSize);
    play->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    play->setAccessibleName(displayName(sound));
    auto* playLayout = new QHBoxLayout(play);
    playLayout->setContentsMargins(5, 5, 5, 5);
    m_playSymbol
        = new SymbolView(QStringLiteral("play.circle.fill"), 14, Palette::textTertiary(), SymbolWeight::regular, play);
    m_playSymbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    playLayout->addWidget(m_playSymbol);
    m_play = play;
    play->raise();
    connect(play, &QAbstractButton::clicked, this, [this] { emit playRequested(m_sound); });
    connect(m_scope, &InteractiveHoverScope::hoveringChanged, this, &SoundRow::updateLook);
    updateLook();
}

bool SoundRow::isHovering() const
{
    return m_scope->isHovering();
}

void SoundRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateLook();
}

void SoundRow::updateLook()
{
    setLabelColor(m_name, m_selected ? Palette::textPrimary() : Palette::textSecondary());
    m_playSymbol->setColor(isHovering() ? Palette::textSecondary() : Palette::textTertiary());
    m_select->update();
}

void SoundRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_play->move(m_select->width() - playTrailingSpace - playSize, (m_select->height() - playSize) / 2);
}
