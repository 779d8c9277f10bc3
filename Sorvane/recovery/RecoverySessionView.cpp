/*
 * Shows the running break read from AppState: a header with the type's symbol, title and End
 * button, a centred countdown, and a per-type exercise row appended at the column's foot. refresh
 * runs on every break or personality change. It hides the content when no break is active,
 * retitles only when the type changes, and replaces the exercise widget only when the type
 * differs. Painting goes through scene, which caches a rounded gradient backdrop per type, size
 * and pixel ratio. On later frames it redraws only the orb's square over that backdrop as
 * AmbientPulseLoop moves the scale.
 */
#include "recovery/RecoverySessionView.h"

#include "app/AppState.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/RowBands.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "recovery/AmbientPulseLoop.h"
#include "recovery/BreatheRecoveryView.h"
#include "recovery/CountdownView.h"
#include "recovery/EyesRecoveryView.h"
#include "recovery/HydrationRecoveryView.h"
#include "recovery/MovementCard.h"
#include "recovery/RecoveryTypography.h"
#include "recovery/StretchRoutineCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

namespace {

// The End capsule is a glass fill with a half-point hairline and a label padded 12 by 5 inside it.
// The button is created without a parent; adding it to the header layout gives it one.
InteractiveButton* makeEndButton()
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::capsule());
    auto* label = new QHBoxLayout(button);
    label->setContentsMargins(12, 5, 12, 5);
    label->addWidget(recoveryLabel(L10n::literal("End"), recoveryFont(12, QFont::Medium), Palette::textSecondary()));
    button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::glassFill());
        painter.drawPath(continuousCapsule(rect));
        // An inner stroke: the line lies entirely inside the capsule.
        const double width = 0.5;
        painter.setPen(QPen(Palette::hairline(), width));
        painter.setBrush(Qt::NoBrush);
        // The path is inset by half the pen width, so the stroke's outer edge lands on the
        // capsule's outline: with width 0.5 the path sits 0.25 inside.
        painter.drawPath(Shape::capsule().path(rect, width / 2));
    });
    button->setAccessibleName(L10n::literal("End recovery session"));
    return button;
}

}

RecoverySessionView::RecoverySessionView(AppState& appState, RecoverySessionLayout layout, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_layout(layout)
{
    // The background is translucent so that the area outside the rounded backdrop drawn in
    // paintEvent stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed to the layout's size; setSessionLayout is the only place that changes it.
    setFixedSize(m_layout.size().toSize());

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    stack->addWidget(m_content);

    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 0);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(8);
    m_symbol = new SymbolView(QStringLiteral("figure.walk"), 14, Palette::walk(), SymbolWeight::medium);
    m_title = recoveryLabel({}, recoveryFont(15, QFont::DemiBold), Palette::textPrimary());
    identity->addWidget(m_symbol, 0, Qt::AlignVCenter);
    identity->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addLayout(identity);
    header->addStretch(1);
    m_endButton = makeEndButton();
    header->addWidget(m_endButton, 0, Qt::AlignVCenter);
    connect(m_endButton, &QAbstractButton::clicked, this, &RecoverySessionView::endRecovery);
    m_column->addLayout(header);

    m_column->addStretch(1);
    // The countdown is created empty; refresh fills in the remaining time, total time, tagline and
    // accent.
    m_countdown = new CountdownView(0, 0, {}, Palette::walk());
    m_column->addWidget(m_countdown);
    m_column->addStretch(1);

    // orbScale reads this loop's value to interpolate between the resting and peak scales.
    m_orbPulse = new AmbientPulseLoop(this, orbHalfCycle, [this] { return ambientFrameRect(); });

    connect(&m_appState, &AppState::activeRecoveryChanged, this, &RecoverySessionView::refresh);
    connect(&m_appState, &AppState::personalityChanged, this, &RecoverySessionView::refresh);
    // The initial refresh shows a break that is already running when the view is built.
    refresh();
}

RecoverySessionView::~RecoverySessionView() = default;

void RecoverySessionView::setSessionLayout(RecoverySessionLayout layout)
{
    // An equal layout changes nothing, so the cached pictures are kept.
    if (m_layout == layout)
        return;
    m_layout = layout;
    // Clearing the scene type makes scene rebuild the backdrop, whose size and corner radius may
    // differ under the new layout.
    m_sceneType.reset();
    setFixedSize(m_layout.size().toSize());
    update();
}

QSize RecoverySessionView::sizeHint() const
{
    return m_layout.size().toSize();
}

StretchRoutineCard* RecoverySessionView::stretchCard() const
{
    return qobject_cast<StretchRoutineCard*>(m_exerciseContent.data());
}

bool RecoverySessionView::isOrbPulsing() const
{
    return m_orbPulse->isPulsing();
}

double RecoverySessionView::orbScale() const
{
    // The scale is linear between the two constants: a pulse value of 0.5 gives 0.92 + 0.20 * 0.5
    // = 1.02.
    return orbRestingScale + (orbPeakScale - orbRestingScale) * m_orbPulse->value();
}

void RecoverySessionView::refresh()
{
    const std::optional<ActiveRecoverySession>& session = m_appState.activeRecovery();
    if (!session) {
        // With no break, the exercise widget is deleted and its type forgotten, so the next break
        // builds a fresh one. The header and countdown are kept and only hidden.
        m_shown.reset();
        m_content->hide();
        delete m_exercise;
        m_exerciseType.reset();
        update();
        return;
    }
    // appeared is true for the first session after an empty state. It also counts as a type
    // change, so the header gets set.
    const bool appeared = !m_shown;
    const bool typeChanged = appeared || m_shown->type != session->type;
    m_shown = session;
    const RecoveryType type = session->type;
    const QColor accent = Palette::color(type);
    if (typeChanged) {
        m_symbol->setName(symbolName(type));
        m_symbol->setColor(accent);
        m_title->setText(displayName(type));
        update();
    }
    // The last argument is false only for a break that has just appeared, and true for every later
    // update of it.
    m_countdown->setValues(session->remaining, session->total,
        m_messagingEngine.tagline(type, m_appState.personality()), accent, !appeared);
    rebuildExercise(*session);
    m_content->show();
}

void RecoverySessionView::rebuildExercise(const ActiveRecoverySession& session)
{
    // A stretch break without a routine shows the first one.
    const StretchRoutine routine = session.stretchRoutine.value_or(StretchRoutine::shouldersNeck);
    // If the type is unchanged and the widget is still alive, it is kept and only a stretch card
    // gets the routine. The QPointer turns null if the widget was deleted elsewhere, which forces
    // a rebuild.
    if (m_exercise && m_exerciseType == session.type) {
        if (auto* card = stretchCard())
            card->setRoutine(routine);
        return;
    }
    // Deleting a null QPointer deletes nothing, so this also covers the first build.
    delete m_exercise;
    QWidget* content = nullptr;
    Qt::Alignment alignment = Qt::AlignHCenter;
    switch (session.type) {
    case RecoveryType::walk:
    case RecoveryType::run:
        content = new MovementCard(session.type);
        break;
    case RecoveryType::stretch: {
        auto* card = new StretchRoutineCard(routine);
        connect(card, &StretchRoutineCard::showAnotherRequested, this, &RecoverySessionView::showAnotherRoutine);
        content = card;
        alignment = {};
        break;
    }
    case RecoveryType::hydration:
        content = new HydrationRecoveryView;
        break;
    case RecoveryType::eyes:
        content = new EyesRecoveryView;
        alignment = {};
        break;
    case RecoveryType::breathe:
        content = new BreatheRecoveryView;
        break;
    }
    auto* padded = new QWidget;
    auto* row = new QHBoxLayout(padded);
    row->setContentsMargins(24, 0, 24, 28);
    // Centred content gets stretch 0 and keeps its preferred width. The stretch and eyes content
    // get stretch 1 with an empty alignment, so they fill the width between the 24 px margins.
    row->addWidget(content, alignment == Qt::AlignHCenter ? 0 : 1, alignment);
    // The padded row goes after the second stretch, at the foot of the column.
    m_column->addWidget(padded);
    m_exercise = padded;
    m_exerciseContent = content;
    m_exerciseType = session.type;
}

// The view changes none of its widgets here; they follow only from refresh.
void RecoverySessionView::endRecovery()
{
    m_appState.endRecovery(false);
}

void RecoverySessionView::showAnotherRoutine()
{
    // The routine is advanced in the service first, so the sync that follows reads the advanced
    // routine.
    m_appState.recoveryService().advanceStretchRoutine();
    m_appState.syncRecoveryState();
}

QRect RecoverySessionView::ambientFrameRect() const
{
    // This is the orb's square at peak scale: 320 * 1.12 = 358.4 px wide, centred 40 px above the
    // view's middle, rounded outward to whole pixels and clipped to the view.
    const double side = orbSide * orbPeakScale;
    const QPointF centre(width() / 2.0, height() / 2.0 - orbLift);
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toAlignedRect().intersected(rect());
}

const QImage& RecoverySessionView::scene(RecoveryType type, double devicePixelRatio, double scale)
{
    // The backdrop must match the view in device pixels: a 360 x 544 popover at ratio 2 needs a
    // 720 x 1088 image.
    const QSize pixels = (QSizeF(size()) * devicePixelRatio).toSize();
    const bool backdropValid
        = m_sceneType == type && m_backdrop.size() == pixels && m_backdrop.devicePixelRatio() == devicePixelRatio;
    // At the orb's edge a change of scale by 0.008 moves a pixel by half an 8-bit level at most: the
    // swing's slow ends reuse the last picture rather than fill the orb's square again. The still
    // orb is always drawn exactly.
    if (backdropValid
        && (m_sceneScale == scale || (scale != orbRestingScale && std::abs(m_sceneScale - scale) < orbScaleStep)))
        return m_scene;

    if (!backdropValid) {
        // A new backdrop is built only when the type, size or ratio changes. The scene starts as a
        // copy of it, and the orb is then painted on top.
        m_backdrop = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_backdrop.setDevicePixelRatio(devicePixelRatio);
        m_backdrop.fill(Qt::transparent);
        QPainter painter(&m_backdrop);
        painter.setRenderHint(QPainter::Antialiasing);
        // Corner to corner in the unit square, stretched to the view, as the gradient's stops are placed.
        QLinearGradient gradient(0, 0, 1, 1);
        gradient.setColorAt(0, backdropTopColor(type));
        gradient.setColorAt(1, backdropBottomColor(type));
        QBrush brush(gradient);
        brush.setTransform(QTransform::fromScale(width(), height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPath(continuousRoundedRect(QRectF(rect()), m_layout.cornerRadius()));
        m_scene = m_backdrop.copy();
        m_sceneType = type;
    } else {
        // Only the orb's square changes between frames: its rows are copied back from the backdrop.
        const QRect pixels = QRectF(QPointF(ambientFrameRect().topLeft()) * devicePixelRatio,
            QSizeF(ambientFrameRect().size()) * devicePixelRatio)
                                 .toAlignedRect()
                                 .intersected(m_scene.rect());
        // ARGB32 premultiplied uses four bytes per pixel; each row copies only the orb's columns.
        const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            std::memcpy(m_scene.scanLine(y) + qsizetype(pixels.left()) * 4,
                m_backdrop.constScanLine(y) + qsizetype(pixels.left()) * 4, size_t(rowBytes));
        }
    }

    // The glow is painted over the freshly restored backdrop pixels.
    QPainter painter(&m_scene);
    const QPointF centre(width() / 2.0, height() / 2.0 - orbLift);
    // The radius scales with the orb: at the resting scale it is 160 * 0.92 = 147.2 px.
    const double radius = orbSide / 2 * scale;
    const QRectF orb(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QColor accent = Palette::color(type);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, withOpacity(accent, 0.18));
    glow.setColorAt(20.0 / 160.0, withOpacity(accent, 0.18));
    glow.setColorAt(1, withOpacity(accent, 0));
    const QRectF bounds(rect());
    const QRectF visible = orb.intersected(bounds);
    // The rounded clip is set only when the visible orb comes within 1.6 corner radii of a side
    // edge and of a top or bottom edge at once, that is, when it may reach a corner.
    const double r = m_layout.cornerRadius() * 1.6;
    const bool reachesCorner = visible.left() < r || visible.right() > bounds.width() - r;
    const bool reachesEdge = visible.top() < r || visible.bottom() > bounds.height() - r;
    if (reachesCorner && reachesEdge)
        painter.setClipPath(continuousRoundedRect(bounds, m_layout.cornerRadius()));
    // Plus mode adds the glow's colour to the backdrop, so the glow can only brighten it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    // Only the part of the orb inside the view is filled, passed to RowBands with its whole-pixel
    // bounds.
    RowBands::paint(painter, visible.toAlignedRect(), [&] { painter.fillRect(visible, glow); });
    // The scale is recorded so the next call can compare against it.
    m_sceneScale = scale;
    return m_scene;
}

void RecoverySessionView::paintEvent(QPaintEvent* event)
{
    // Nothing is painted while no break runs, so the translucent view stays fully clear.
    if (!m_shown)
        return;
    QPainter painter(this);
    // The device really painted on: a render into a 2x image paints at 2x whatever the screen is.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const double ratio = device ? device->devicePixelRatioF() : devicePixelRatioF();
    // The backdrop and the orb come from one picture, redrawn only when the orb moves, so the
    // countdown's glides and the ticks repaint by copying.
    const QImage& picture = scene(m_shown->type, ratio, orbScale());
    // One rectangle at a time under a clip of its own: under the whole region's clip of several
    // rectangles the copy would go to the paint engine's worker threads.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        // The source rectangle is in image pixels: a 10 x 10 logical rectangle at ratio 2 reads 20
        // x 20 image pixels, starting at twice its corner.
        painter.drawImage(rect, picture, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    }
}
