/*
 * Hosts a recovery prompt and then the break that follows it. In banner style the prompt is a
 * RecoveryPromptCard on a dark gradient. In modal style it is a RecoveryPromptHero with a
 * RoundedHairline edge on top. The buttons reach AppState, or the dismiss callback, through
 * guarded lambdas. Once AppState reports an active recovery, the content is replaced by a
 * RecoverySessionView, and a queued call then asks the owner to resize to the recovery size.
 * Content is always centred in a frame of the current phase's size, and placeContent runs again on
 * every resize.
 */
#include "recovery/RecoveryInterruptView.h"

#include "app/AppState.h"
#include "design/MainQueue.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryPromptHero.h"
#include "recovery/RecoverySessionView.h"
#include "recovery/RoundedHairline.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

// Opacity of the white hairline drawn over the modal hero's rounded edge.
constexpr double strokeOpacity = 0.08;

}

RecoveryInterruptView::RecoveryInterruptView(AppState& appState, const RecoveryPrompt& prompt,
    InterruptPresentationStyle style, QSizeF promptSize, QSizeF recoverySize, std::function<void()> onRequestDismiss,
    std::function<void(QSizeF)> onRequestResize, QWidget* parent, MonitoredAppIconProvider* iconProvider)
    : QWidget(parent)
    , m_appState(&appState)
    , m_prompt(prompt)
    , m_style(style)
    , m_promptSize(promptSize)
    , m_recoverySize(recoverySize)
    , m_onRequestDismiss(std::move(onRequestDismiss))
    , m_onRequestResize(std::move(onRequestResize))
{
    // Each callback checks this guard, so a click that arrives after the view is destroyed does
    // nothing.
    const QPointer<RecoveryInterruptView> self(this);
    auto onLater = [self] {
        if (self && self->m_appState)
            self->m_appState->snoozePrompt();
    };
    auto onAccept = [self] {
        // The phase follows AppState's running break, not this click.
        if (self && self->m_appState)
            self->m_appState->acceptPrompt();
    };
    auto onClose = [self] {
        if (self && self->m_onRequestDismiss)
            self->m_onRequestDismiss();
    };
    // Only modal style creates the hairline; in banner style m_edge stays null and every later
    // step skips it.
    if (style == InterruptPresentationStyle::modal) {
        m_content = new RecoveryPromptHero(prompt, onLater, onAccept, onClose, this, iconProvider);
        // The hero's hairline edge, over it along the window's rounded corner.
        m_edge = new RoundedHairline(modalCornerRadius, withOpacity(Qt::white, strokeOpacity), this);
    } else
        m_content = new RecoveryPromptCard(prompt, onLater, onAccept, onClose, this, iconProvider);
    // This view is the connection's context, so Qt drops the connection when the view is
    // destroyed.
    connect(&appState, &AppState::activeRecoveryChanged, this, &RecoveryInterruptView::activeRecoveryChanged);
    // Places the content at once; resizeEvent places it again when the view gets its real size.
    placeContent();
}

RecoveryInterruptView::~RecoveryInterruptView() = default;

QSizeF RecoveryInterruptView::phaseSize() const
{
    // The prompt size covers the prompt phase, and the recovery size is used from the switch
    // onward.
    return m_phase == Phase::recovery ? m_recoverySize : m_promptSize;
}

double RecoveryInterruptView::cornerRadius() const
{
    return m_style == InterruptPresentationStyle::modal ? modalCornerRadius : bannerCornerRadius;
}

QSize RecoveryInterruptView::sizeHint() const
{
    const QSizeF size = phaseSize();
    // Rounded up so the hint never clips the content, e.g. 360.5 × 200.2 gives 361 × 201.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void RecoveryInterruptView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show checks for a running break; later shows change nothing.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    // A break already running when the view first appears switches it here, without waiting for
    // activeRecoveryChanged.
    if (m_phase == Phase::prompt && m_appState && m_appState->activeRecovery())
        enterRecoveryPhase();
}

void RecoveryInterruptView::activeRecoveryChanged()
{
    if (!m_appState)
        return;
    // When the recovery ends while the view still shows the prompt, nothing happens; only a break
    // this view was showing leads to a dismiss request.
    if (!m_appState->activeRecovery()) {
        if (m_phase == Phase::recovery && m_onRequestDismiss)
            m_onRequestDismiss();
        return;
    }
    // Repeated signals during a break end up here again; the content is swapped only once, but
    // each call queues another resize request.
    enterRecoveryPhase();
}

void RecoveryInterruptView::enterRecoveryPhase()
{
    if (m_phase != Phase::recovery) {
        m_phase = Phase::recovery;
        // The old content is hidden and deleted later, not at once, because this can run inside
        // one of its own click handlers (accept reaches AppState, which may signal back here).
        QWidget* previous = m_content;
        m_content = new RecoverySessionView(*m_appState, RecoverySessionLayout::interrupt(m_recoverySize), this);
        previous->hide();
        previous->deleteLater();
        // The hairline belongs to the hero only; clearing the pointer keeps placeContent from
        // touching the widget about to be deleted.
        if (m_edge) {
            m_edge->hide();
            m_edge->deleteLater();
            m_edge = nullptr;
        }
        m_content->show();
        // sizeHint now reports the recovery size, and updateGeometry lets any layout read it.
        updateGeometry();
        placeContent();
        // Repaints so paintEvent stops drawing the prompt backdrop.
        update();
    }
    // A later turn, so that the window resizes after this view has switched.
    runOnMainQueue(this, [self = QPointer<RecoveryInterruptView>(this)] {
        if (self && self->m_onRequestResize)
            self->m_onRequestResize(self->m_recoverySize);
    });
}

void RecoveryInterruptView::resizeEvent(QResizeEvent*)
{
    placeContent();
}

void RecoveryInterruptView::placeContent()
{
    if (!m_content)
        return;
    const QSizeF size = phaseSize();
    // The frame is centred in the view, e.g. a 400×300 view with a 360×200 phase size puts it at
    // (20, 50). A view smaller than the frame gives negative offsets.
    const QRectF frame(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    m_content->setGeometry(frame.toRect());
    if (m_edge) {
        m_edge->setGeometry(frame.toRect());
        // Raised after each placement so the hairline stays above the hero.
        m_edge->raise();
    }
}

void RecoveryInterruptView::paintEvent(QPaintEvent*)
{
    // In the recovery phase this view paints nothing, and only the session view's own drawing
    // shows.
    if (m_phase != Phase::prompt)
        return;
    QPainter painter(this);
    if (m_style == InterruptPresentationStyle::banner) {
        // A diagonal gradient from the top-left to the bottom-right corner, drawn for the banner
        // only; modal style paints no backdrop here.
        QLinearGradient backdrop(QPointF(0, 0), QPointF(width(), height()));
        backdrop.setColorAt(0, QColor::fromRgbF(0.07F, 0.08F, 0.12F));
        backdrop.setColorAt(1, QColor::fromRgbF(0.05F, 0.06F, 0.09F));
        painter.fillRect(rect(), backdrop);
    }
}
