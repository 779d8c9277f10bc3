/*
 * Builds one sound option as a hover scope around a layer. The layer holds a full-width select
 * button carrying the name, plus a small play button as a sibling raised over the select button's
 * trailing end. Clicks emit selectRequested or playRequested with this row's sound. m_look drives
 * the select button's background and the name colour, and the scope's hover state colours the play
 * symbol. An event filter on the select button moves the play button whenever the select button
 * moves or resizes.
 */
#include "settings/SoundRow.h"

#include "design/InteractiveHoverScope.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "settings/OptionName.h"
#include "settings/SettingsStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of the square play button, in pixels.
constexpr int playSize = 24;
// Gap between the play button and the select button's right edge.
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
    // The right margin of 10 + 24 + 10 = 44 reserves the play button's area, so the name never
    // runs beneath it.
    label->setContentsMargins(10, 13, 10 + playSize + playTrailingSpace, 13);
    label->setSpacing(10);
    m_name = new OptionName(m_look, displayName(sound), m_select);
    label->addWidget(m_name);
    label->addStretch(1);
    m_select->setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        // The painter reads m_look.value() on every paint, so the background follows each frame of
        // the look change.
        SettingsStyle::paintOptionBackground(painter, rect, 12, m_look.value());
    });
    m_select->setAccessibleName(m_name->text());
    // The lambda sends this row's fixed sound, which lets one slot serve every row.
    connect(m_select, &QAbstractButton::clicked, this, [this] { emit selectRequested(m_sound); });
    m_scope->setContent(layer);

    auto* play = new QToolButton(layer);
    play->setAutoRaise(true);
    play->setCursor(Qt::PointingHandCursor);
    play->setFixedSize(playSize, playSize);
    play->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    play->setAccessibleName(L10n::literal("Play %1").arg(displayName(sound)));
    auto* playLayout = new QHBoxLayout(play);
    playLayout->setContentsMargins(5, 5, 5, 5);
    m_playSymbol
        = new SymbolView(QStringLiteral("play.circle.fill"), 14, Palette::textTertiary(), SymbolWeight::regular, play);
    // Clicks pass through the symbol to the tool button underneath.
    m_playSymbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    playLayout->addWidget(m_playSymbol);
    m_play = play;
    // Raised so the play button stacks above its sibling, the select button, and receives the
    // clicks over that area.
    play->raise();
    // The select button gets its final size from the layouts only later (and again on every resize):
    // the play mark follows each of its geometry changes.
    m_select->installEventFilter(this);
    connect(play, &QAbstractButton::clicked, this, [this] { emit playRequested(m_sound); });
    connect(m_scope, &InteractiveHoverScope::hoveringChanged, this, &SoundRow::updatePlayMark);
    // Sets the initial colour, since no hover change has arrived yet.
    updatePlayMark();
}

bool SoundRow::isHovering() const
{
    return m_scope->isHovering();
}

void SoundRow::setSelected(bool selected)
{
    m_look.setSelected(selected);
}

QColor SoundRow::nameColor() const
{
    return m_name->color();
}

QLabel* SoundRow::nameLabel() const
{
    return m_name;
}

void SoundRow::updatePlayMark()
{
    m_playSymbol->setColor(isHovering() ? Palette::textSecondary() : Palette::textTertiary());
}

bool SoundRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_select && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placePlayButton();
    // Only observes; the event still reaches the select button.
    return QWidget::eventFilter(watched, event);
}

void SoundRow::placePlayButton()
{
    const QRect select = m_select->geometry();
    // Example: select geometry x 0, width 300, top 0, height 50. right() is 299, so x = 299 + 1 −
    // 10 − 24 = 266 and y = (50 − 24) / 2 = 13. The button spans 266–289 and leaves 10 px before
    // the edge.
    m_play->move(select.right() + 1 - playTrailingSpace - playSize, select.top() + (select.height() - playSize) / 2);
}
