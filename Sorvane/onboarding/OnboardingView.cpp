/*
 * Builds the first-run screen as a content column over a painted background, and keeps both in
 * step with the permissions manager and the motion settings. Four permission signals all lead to
 * refresh. Refresh retints the card, swaps the symbol, shows at most one of the restart and
 * request rows, and eases the Get started fill between grey and accent. One AnimationDriver clock
 * serves the content fade, the button fill and the breathing glow. Showing starts the fade, the
 * glow and the permission poll; hiding resets the fade and the glow and stops the poll.
 */
#include "onboarding/OnboardingView.h"

#include "about/AboutStyle.h"
#include "about/SheetControls.h"
#include "about/WrappingText.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/GlassSurface.h"
#include "design/HeroMarkGraphic.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "design/ReplacingSymbol.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "onboarding/OnboardingControls.h"
#include "services/PermissionsManager.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In the driver's clock, the time for one swell or one ease back of the glow; the repeating
// animation reverses, so a full breath takes twice this.
constexpr double breathHalfCycle = 3.2;
// The glow's resting scale; glowScale moves between this and m_orbScale, which is 1.0 while
// breathing, so the glow swells from 0.8 to 1.0 of its 340 x 260 ellipse.
constexpr double restScale = 0.8;

}

OnboardingView::OnboardingView(PermissionsManager& permissions, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_permissions(permissions)
    , m_onComplete(std::move(onComplete))
{
    // The widget is fixed at 380 x 440; resizeEvent squeezes the column's gaps to fit this height
    // rather than letting the widget grow.
    setFixedSize(screenWidth, screenHeight);
    // The predicate tells the driver whether anything still moves: the breathing glow, the content
    // fade or the button fill. Each place that starts one of these calls kick.
    m_driver = new AnimationDriver(
        this,
        [this](double t) {
            return isGlowBreathing() || m_contentOpacity.isAnimating(t) || m_getStartedLit.isAnimating(t);
        },
        30);

    m_content = new QWidget(this);
    m_contentEffect = new QGraphicsOpacityEffect(m_content);
    // Content starts fully transparent; showEvent fades it in after a short delay, and hideEvent
    // drops it back to 0.
    m_contentEffect->setOpacity(0);
    m_content->setGraphicsEffect(m_contentEffect);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(22);
    // The stretches above, between and below spread the three blocks vertically and have no
    // minimum height, so they give way first when space is short.
    column->addStretch(1);

    // The greeting.
    auto* hero = new QVBoxLayout;
    hero->setSpacing(12);
    auto* markFrame = new QWidget;
    markFrame->setFixedSize(56, 56);
    // The mark is parented to the content widget and not placed in the layout, so eventFilter has
    // to centre it on markFrame by hand.
    m_mark = new HeroMarkGraphic(56, false, HeroMarkStyle::flat, m_content);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    hero->addWidget(markFrame);
    hero->addWidget(SheetControls::label(
        L10n::literal("Sorvane"), AboutStyle::systemFont(26, QFont::DemiBold), Palette::textPrimary()));
    auto* tagline = new WrappingText(L10n::literal("Your calm companion for sustainable deep work."),
        AboutStyle::systemFont(14), Palette::textSecondary());
    tagline->setLineSpacing(2);
    hero->addWidget(tagline);
    column->addLayout(hero);
    // The mark's glow reaches past its frame, so it sits on the column behind the frame.
    m_markFrame = markFrame;
    // Watching markFrame's moves and resizes is how the mark follows the layout.
    markFrame->installEventFilter(this);
    m_mark->lower();

    // Monitoring access.
    m_card = new GlassCard(18, QMarginsF(14, 14, 14, 14), OnboardingControls::blueAccent());
    // GlassCard comes with its own vertical layout; the cast relies on that.
    auto* card = static_cast<QVBoxLayout*>(m_card->layout());
    card->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_symbol = new ReplacingSymbol(18, SymbolWeight::regular);
    // It starts on the not-granted symbol without animation; refresh at the end of the constructor
    // picks the real one.
    m_symbol->setName(QStringLiteral("keyboard.fill"), false);
    m_symbol->setColor(OnboardingControls::blueAccent());
    titleRow->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(SheetControls::label(
        L10n::literal("Monitoring Access"), AboutStyle::systemFont(14, QFont::DemiBold), Palette::textPrimary()));
    // Left empty here: refresh fills it from the manager's status message.
    m_status = new WrappingText(QString(), AboutStyle::systemFont(11), Palette::textSecondary());
    titles->addWidget(m_status);
    titleRow->addLayout(titles, 1);
    card->addLayout(titleRow);
    auto* sentence = new WrappingText(L10n::literal("Sorvane detects keyboard and mouse activity to measure cognitive "
                                                    "load. It never records what you type."),
        AboutStyle::systemFont(11), Palette::textTertiary());
    sentence->setLineSpacing(2);
    card->addWidget(sentence);

    const QFont buttonFont = AboutStyle::systemFont(12, QFont::DemiBold);
    // Both action rows sit in the card from the start. Refresh shows the restart row only in
    // needsRestart and the request row only in notGranted, so the granted state shows neither.
    m_restartRow = new QWidget;
    auto* restart = new QVBoxLayout(m_restartRow);
    restart->setContentsMargins(0, 0, 0, 0);
    restart->setSpacing(12);
    auto* restartMessage = new WrappingText(L10n::literal("Access granted \u2014 restart Sorvane to finish setup."),
        AboutStyle::systemFont(11), OnboardingControls::blueAccent());
    restartMessage->setLineSpacing(1.5);
    restart->addWidget(restartMessage);
    m_restartButton = OnboardingControls::capsuleButton(L10n::literal("Restart Sorvane"), buttonFont,
        OnboardingControls::ink(), Palette::accent(), Qt::transparent, QMargins(16, 7, 16, 7));
    // The click goes straight to the manager; nothing in this view tracks the relaunch.
    connect(m_restartButton, &QAbstractButton::clicked, &m_permissions, &PermissionsManager::relaunchApp);
    restart->addWidget(m_restartButton, 0, Qt::AlignLeft);
    card->addWidget(m_restartRow);

    m_requestRow = new QWidget;
    auto* request = new QHBoxLayout(m_requestRow);
    request->setContentsMargins(0, 0, 0, 0);
    request->setSpacing(8);
    m_grantButton = OnboardingControls::capsuleButton(L10n::literal("Check again"), buttonFont,
        OnboardingControls::ink(), Palette::accent(), Qt::transparent, QMargins(16, 7, 16, 7));
    connect(
        m_grantButton, &QAbstractButton::clicked, &m_permissions, &PermissionsManager::requestNextMissingPermission);
    m_settingsButton
        = OnboardingControls::capsuleButton(L10n::literal("Show help"), AboutStyle::systemFont(12, QFont::Medium),
            Palette::textSecondary(), Palette::glassFill(), Palette::hairline(), QMargins(12, 7, 12, 7));
    connect(m_settingsButton, &QAbstractButton::clicked, &m_permissions,
        &PermissionsManager::openSettingsForMissingPermission);
    request->addWidget(m_grantButton);
    request->addWidget(m_settingsButton);
    request->addStretch(1);
    card->addWidget(m_requestRow);
    column->addWidget(m_card);
    column->addStretch(1);

    // Get started.
    m_getStartedButton = new InteractiveButton(InteractiveHighlightShape::roundedRect(14));
    auto* startRow = new QHBoxLayout(m_getStartedButton);
    startRow->setContentsMargins(0, 11, 0, 11);
    startRow->setSpacing(6);
    startRow->addStretch(1);
    startRow->addWidget(SheetControls::label(
        L10n::literal("Get started"), AboutStyle::systemFont(14, QFont::DemiBold), OnboardingControls::ink()));
    auto* arrow = new PlayfulHoverIcon(QStringLiteral("arrow.right"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::gentle, SymbolFont { 12, SymbolWeight::semibold }, OnboardingControls::ink());
    startRow->addWidget(arrow);
    startRow->addStretch(1);
    // Hovering anywhere on the button, not only on the arrow, starts the arrow's breathing motion.
    connect(
        m_getStartedButton->chrome(), &InteractiveButtonChrome::hoverChanged, arrow, &PlayfulHoverIcon::setHovering);
    m_getStartedButton->setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        const QColor idle = withOpacity(Palette::textTertiary(), 0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // m_getStartedLit runs from 0 to 1 as access is granted. At 0 the fill is half-opacity
        // tertiary grey, at 1 it is the accent, and at 0.5 it is an even mix of the two.
        painter.setBrush(mix(idle, Palette::accent(), m_getStartedLit.value(m_driver->now())));
        painter.drawRoundedRect(rect, 14, 14);
    });
    m_getStartedButton->setAccessibleName(L10n::literal("Get started"));
    connect(m_getStartedButton, &QAbstractButton::clicked, this, &OnboardingView::getStarted);
    column->addWidget(m_getStartedButton);
    column->addStretch(1);

    // Any of the four permission changes leads to the same full refresh, so the card, rows and
    // button are all redrawn from one reading of the manager.
    for (auto signal :
        { &PermissionsManager::monitoringGrantedChanged, &PermissionsManager::needsRestartForInputMonitoringChanged,
            &PermissionsManager::accessibilityGrantedChanged, &PermissionsManager::inputMonitoringGrantedChanged })
        connect(&m_permissions, signal, this, &OnboardingView::refresh);
    // Set without animation to the current grant, so refresh below finds the target already
    // correct and starts no fade during construction.
    m_getStartedLit.set(m_permissions.isMonitoringGranted() ? 1 : 0);
    refresh();
}

OnboardingView::~OnboardingView() = default;

OnboardingView::State OnboardingView::state() const
{
    // Restart comes first: once the manager reports that a restart is needed, the state is
    // needsRestart even if monitoring also reads as granted.
    if (m_permissions.needsRestartForInputMonitoring())
        return State::needsRestart;
    return m_permissions.isMonitoringGranted() ? State::granted : State::notGranted;
}

QString OnboardingView::statusText() const
{
    return m_status->text();
}

QString OnboardingView::symbolName() const
{
    return m_symbol->name();
}

void OnboardingView::refresh()
{
    const bool granted = m_permissions.isMonitoringGranted();
    const QColor tint = granted ? Palette::accent() : OnboardingControls::blueAccent();
    m_card->setTint(tint);
    // The symbol swap animates unless Reduce Motion is on.
    m_symbol->setName(granted ? QStringLiteral("circle.inset.filled") : QStringLiteral("keyboard.fill"),
        !Environment::reduceMotion(this));
    m_symbol->setColor(tint);
    m_status->setText(m_permissions.statusMessage());
    m_status->setColor(granted ? withOpacity(Palette::accent(), 0.8) : Palette::textSecondary());
    const State current = state();
    m_restartRow->setVisible(current == State::needsRestart);
    m_requestRow->setVisible(current == State::notGranted);
    const Animation animation = Environment::reduceMotion(this) ? Animation::none() : Animation::easeOut(0.22);
    // Comparing against the target keeps repeated refreshes, such as several permission signals in
    // a row, from restarting a fade that is already heading the right way.
    if (m_getStartedLit.target() != (granted ? 1.0 : 0.0)) {
        m_getStartedLit.animateTo(granted ? 1 : 0, m_driver->now(), animation);
        m_driver->kick();
    }
    // The fill comes from the background painter, so the button is repainted here even when no
    // animation started.
    m_getStartedButton->update();
}

void OnboardingView::getStarted()
{
    // Guards against a second click or a direct call: the flag is stored and the callback runs at
    // most once per view.
    if (m_completed)
        return;
    m_completed = true;
    // setHasCompletedOnboarding publishes the flag and stores it under the onboarding key.
    m_permissions.setHasCompletedOnboarding(true);
    // onComplete may be empty.
    if (m_onComplete)
        m_onComplete();
}

bool OnboardingView::isGlowBreathing() const
{
    // Breathing needs both a raised orb scale and Reduce Motion off; hideEvent drops the scale to
    // rest, which ends the breathing.
    return m_orbScale > restScale && !Environment::reduceMotion(this);
}

double OnboardingView::glowScale(double now) const
{
    if (!isGlowBreathing())
        return restScale;
    // The breath counts from m_breathStart and reverses each half cycle; with m_orbScale at 1.0
    // and progress at 0.5, the scale is 0.8 + 0.2 x 0.5 = 0.9.
    const RepeatingAnimation breath { m_breathStart, breathHalfCycle, Easing::easeInOut, true };
    return restScale + (m_orbScale - restScale) * breath.progress(now);
}

void OnboardingView::updateOrbScale()
{
    // With ambient animations on and Reduce Motion off, the target is 1.0; otherwise the glow
    // rests at 0.8.
    const bool breathe = Environment::ambientAnimationsEnabled(this) && !Environment::reduceMotion(this);
    const double scale = breathe ? 1.0 : restScale;
    // An unchanged target leaves the breath running from its old start, so an unrelated
    // environment event doesn't make the glow jump.
    if (scale == m_orbScale)
        return;
    m_orbScale = scale;
    // The breath restarts from rest at the current time, and the kick lets the driver's predicate
    // see it.
    m_breathStart = m_driver->now();
    m_driver->kick();
}

void OnboardingView::setContentOpacity(double opacity, Animation animation)
{
    m_contentOpacity.animateTo(opacity, m_driver->now(), animation);
    // Applied at once, so a change with Animation::none() takes effect before the next paint.
    syncContentOpacity(m_driver->now());
    m_driver->kick();
}

bool OnboardingView::event(QEvent* event)
{
    // Only the two motion settings matter, and only while the view is visible; showEvent
    // recomputes the scale anyway when the view appears again.
    if (event->type() == EnvironmentChangeEvent::eventType() && isVisible()) {
        const auto changed = static_cast<EnvironmentChangeEvent*>(event)->key();
        if (changed == Environment::Key::ambientAnimationsEnabled || changed == Environment::Key::reduceMotion)
            updateOrbScale();
    }
    return QWidget::event(event);
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event)
{
    // Move and resize are the events that change markFrame's centre; the mark keeps its own size
    // hint and is placed with its centre on the frame's centre.
    if (watched == m_markFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QSize size = m_mark->sizeHint();
        const QPoint center = m_markFrame->geometry().center();
        m_mark->setGeometry(QRect(center - QPoint(size.width() / 2, size.height() / 2), size));
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only shows made by Qt
    // restart the greeting, the fade and the poll.
    if (event->spontaneous())
        return;
    m_heroPulse = true;
    m_mark->setPulsing(true);
    updateOrbScale();
    const Animation fade = Environment::reduceMotion(this) ? Animation::none() : Animation::easeOut(0.5);
    QPointer<OnboardingView> self(this);
    // The fade waits 100 ms, and the guard skips it if the view was deleted or hidden in the
    // meantime.
    QTimer::singleShot(100, this, [self, fade] {
        if (self && self->isVisible())
            self->setContentOpacity(1, fade);
    });
    // The manager is asked to re-read, and to poll where needed; refresh then shows whatever it
    // holds now.
    m_permissions.refreshAndPollIfNeeded();
    refresh();
}

void OnboardingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Set directly without kicking the driver: the view is hidden, so the glow only needs to be at
    // rest for the next show.
    m_orbScale = restScale;
    // Content drops to 0 at once, so the next show fades in from nothing.
    setContentOpacity(0, Animation::none());
    m_permissions.cancelPolling();
}

void OnboardingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    // The desktop's font may run wider than the screen was drawn for: the gaps give way before the
    // texts are cut.
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // Spacing is reset to 22 first, so the measurement always starts from the full gaps and not
    // from a value squeezed by an earlier resize.
    column->setSpacing(22);
    const int overflow = column->heightForWidth(width()) - height();
    // Gaps shrink by a third of the overflow, rounded up, but never below 6. A column of 470 in a
    // height of 440 overflows by 30, so spacing becomes max(6, 22 - 32 / 3) = 12.
    if (overflow > 0)
        column->setSpacing(std::max(6, 22 - (overflow + 2) / 3));
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    const double t = m_driver->now();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is clipped to a rounded rectangle of radius 20.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 20, 20);
    painter.setClipPath(clip);

    QLinearGradient background(QPointF(0, 0), QPointF(width(), height()));
    background.setColorAt(0, QColor::fromRgbF(0.07f, 0.09f, 0.20f));
    background.setColorAt(1, QColor::fromRgbF(0.05f, 0.06f, 0.13f));
    painter.fillRect(rect(), background);

    // The glow: an ellipse 340 x 260, 80 above the centre, scaled about its own centre.
    painter.save();
    painter.translate(width() / 2.0, height() / 2.0 - 80);
    const double scale = glowScale(t);
    painter.scale(scale, scale);
    // Radius 200 with the first stop at 20: the glow holds 0.18 opacity inside 20 and fades toward
    // none at 200. The ellipse's 170 x 130 half-axes cut it off before that.
    QRadialGradient glow(QPointF(0, 0), 200);
    glow.setColorAt(20.0 / 200.0, withOpacity(OnboardingControls::blueAccent(), 0.18));
    glow.setColorAt(1, withOpacity(OnboardingControls::blueAccent(), 0));
    // Plus composition adds the glow's light onto the background instead of blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(-170, -130, 340, 260));
    painter.restore();

    // Syncing on each paint lets the opacity effect follow the fade on every repaint made during
    // it.
    syncContentOpacity(t);
}

void OnboardingView::syncContentOpacity(double now)
{
    const double opacity = m_contentOpacity.value(now);
    // Fully shown content is drawn directly: an effect would only cost a redirection.
    m_contentEffect->setEnabled(opacity < 1);
    m_contentEffect->setOpacity(opacity);
}
