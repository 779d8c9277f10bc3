/*
 * Builds the welcome tour view, in which every step gets a freshly built page inside a page area
 * above a fixed navigation bar. setStep keeps the old page as the leaving page and rebuilds the
 * current one. A 0-to-1 animation then drives layoutPages, which slides and fades both pages.
 * After each change, refreshNavigation updates the bar's texts, visibility and dots.
 * handleStepChange saves the step and starts or cancels permission polling and the how-it-works
 * cycling timer, while application activation and quit signals refresh permissions or save the
 * step again.
 */
#include "onboarding/OnboardingTourView.h"

#include "BuildConfig.h"
#include "about/AboutHeroMark.h"
#include "about/AboutLevelRow.h"
#include "about/AboutStyle.h"
#include "about/AuthorNoteCard.h"
#include "about/FeedbackSheet.h"
#include "about/HowItWorksStepView.h"
#include "about/SheetControls.h"
#include "about/SheetOverlay.h"
#include "about/UrlOpening.h"
#include "about/WrappingText.h"
#include "design/Animation.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "design/RowBands.h"
#include "model/CognitiveLoadLevel.h"
#include "model/L10n.h"
#include "model/UserDefaults.h"
#include "onboarding/OnboardingControls.h"
#include "onboarding/OnboardingDoneHero.h"
#include "onboarding/OnboardingPermissionsContent.h"
#include "recovery/NotificationService.h"
#include "services/PermissionsManager.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Gives the step's position in the tour. The enum's order is the page order, so move() can add an
// offset to this index and cast the sum back to a Step.
constexpr int stepIndex(OnboardingTourView::Step step)
{
    return static_cast<int>(step);
}

// The step indicator: one dot per step, the current one larger and lit; changes ease over 0.25 s.
class StepDots final : public QWidget {
public:
    // Starts with the dot at current fully lit and every other dot unlit, without animating.
    explicit StepDots(int current)
    {
        for (int index = 0; index < OnboardingTourView::stepCount; ++index)
            m_lit.emplace_back(index == current ? 1.0 : 0.0);
        // The driver keeps ticking while any dot's value is still changing at time t.
        m_driver = new AnimationDriver(this, [this](double t) {
            return std::any_of(m_lit.begin(), m_lit.end(), [t](const AnimatedValue& v) { return v.isAnimating(t); });
        });
        // The width fits stepCount 7-pixel dots with 6-pixel gaps: for six steps, 6 × 7 + 5 × 6 =
        // 72 pixels.
        setFixedSize(OnboardingTourView::stepCount * 7 + (OnboardingTourView::stepCount - 1) * 6, 7);
    }

    // Every dot animates toward lit (1) or unlit (0) from the value it has now, so a change
    // arriving mid-animation continues from there. Under Reduce Motion, Animation::none() is used
    // instead of the 0.25 s ease.
    void setCurrent(int current)
    {
        const Animation animation = Environment::reduceMotion(this) ? Animation::none() : Animation::easeInOut(0.25);
        for (int index = 0; index < int(m_lit.size()); ++index)
            m_lit[index].animateTo(index == current ? 1.0 : 0.0, m_driver->now(), animation);
        m_driver->kick();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double t = m_driver->now();
        for (int index = 0; index < int(m_lit.size()); ++index) {
            const double lit = m_lit[index].value(t);
            // A lit value of 0 gives a 5-pixel dot in the hairline colour, and 1 gives a 7-pixel
            // dot in the accent colour. Values in between blend both, so halfway through a change
            // a dot is 6 pixels.
            const double diameter = 5 + 2 * lit;
            painter.setBrush(mix(Palette::hairline(), Palette::accent(), lit));
            // Centres sit 13 pixels apart (a 7-pixel slot plus a 6-pixel gap), starting at 3.5,
            // the middle of the first slot. Dot 2 is therefore centred at x = 29.5.
            painter.drawEllipse(QPointF(3.5 + index * 13, 3.5), diameter / 2, diameter / 2);
        }
    }

private:
    std::vector<AnimatedValue> m_lit;
    AnimationDriver* m_driver { nullptr };
};

// Installs a margin-free vertical layout on page; every page and header builds its stack with it.
QVBoxLayout* column(QWidget* page, int spacing)
{
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

// A title over a wrapping secondary subtitle, shared by the why, how-it-works and levels pages.
QWidget* stepHeader(const QString& title, const QString& subtitle)
{
    auto* header = new QWidget;
    auto* stack = column(header, 6);
    stack->addWidget(SheetControls::label(title, AboutStyle::systemFont(20, QFont::DemiBold), Palette::textPrimary()));
    auto* text = new WrappingText(subtitle, AboutStyle::systemFont(12), Palette::textSecondary());
    text->setLineSpacing(2);
    stack->addWidget(text);
    return header;
}

// Used for the horizontally centred texts of the welcome and done pages.
WrappingText* centredText(const QString& text, const QFont& font, const QColor& color, double lineSpacing = 0)
{
    auto* label = new WrappingText(text, font, color);
    label->setAlignment(Qt::AlignHCenter);
    label->setLineSpacing(lineSpacing);
    return label;
}

// The ease-in-out curve of the design's animations.
QEasingCurve easeInOut()
{
    // Control points (0.42, 0) and (0.58, 1) form the common ease-in-out cubic Bézier, ending at
    // (1, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Calls its handler for a click that reached it, which is any click no control took.
class ClickCatcher final : public QObject {
public:
    ClickCatcher(QObject* parent, std::function<void()> onClick)
        : QObject(parent)
        , m_onClick(std::move(onClick))
    {
    }

protected:
    // Never consumes the event, so the press still reaches the watched widget; the handler runs
    // only for left-button presses.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_onClick();
        return false;
    }

private:
    std::function<void()> m_onClick;
};

}

// Order matters here. navigationBar() creates the buttons, title and dots that refreshNavigation
// then uses, and buildPage parents pages to m_pageArea.
OnboardingTourView::OnboardingTourView(
    OnboardingTourServices services, Step initialStep, std::function<void(bool)> onFinish, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_onFinish(std::move(onFinish))
    , m_step(initialStep)
{
    setFixedSize(pageWidth, pageHeight);
    // The timer advances the how-it-works strip every howStepInterval ms; a precise timer keeps
    // the interval even.
    m_howStepTimer.setInterval(howStepInterval);
    m_howStepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_howStepTimer, &QTimer::timeout, this, &OnboardingTourView::advanceHowStepAnimated);

    // The page area takes what the navigation bar leaves; both are placed in resizeEvent.
    m_pageArea = new QWidget(this);
    m_navigationBar = navigationBar();

    m_transition = new QVariantAnimation(this);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    // 0.45 s becomes 450 ms.
    m_transition->setDuration(int(pageTransitionDuration * 1000));
    m_transition->setEasingCurve(easeInOut());
    connect(m_transition, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { layoutPages(value.toDouble()); });
    // Finishing forces a final layout at progress 1, which deletes the leaving page.
    connect(m_transition, &QVariantAnimation::finished, this, [this] { layoutPages(1.0); });

    // The first page is placed without a transition, since m_leavingPage is still null.
    m_page = buildPage(m_step);
    refreshNavigation();

    // Returning to the app re-checks permissions, but only while the permissions page is up;
    // quitting saves the current step.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            handleDidBecomeActive();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &OnboardingTourView::handleWillTerminate);
}

OnboardingTourView::~OnboardingTourView() = default;

// The three middle steps fall through to "Next". Naming them keeps the switch covering every enum
// value.
QString OnboardingTourView::primaryButtonTitle(Step step)
{
    switch (step) {
    case Step::welcome:
        return QStringLiteral("Begin");
    case Step::permissions:
        return QStringLiteral("Continue");
    case Step::done:
        return QStringLiteral("Get started");
    case Step::why:
    case Step::howItWorks:
    case Step::levels:
        break;
    }
    return QStringLiteral("Next");
}

// On levels (index 3), move(1) goes to permissions (4). move(-1) on welcome gives -1 and move(1)
// on done gives 6; both are ignored.
void OnboardingTourView::move(int offset)
{
    const int index = stepIndex(m_step) + offset;
    if (index < 0 || index >= stepCount)
        return;
    setStep(static_cast<Step>(index));
}

// On done it reports whether monitoring is granted at this moment instead of advancing. Without a
// callback the click does nothing.
void OnboardingTourView::primaryAction()
{
    if (m_step != Step::done) {
        move(1);
        return;
    }
    if (m_onFinish)
        m_onFinish(m_services.permissions.isMonitoringGranted());
}

// A request for the current step is ignored, so no page is rebuilt.
void OnboardingTourView::setStep(Step step)
{
    if (step == m_step)
        return;
    m_step = step;

    // A transition still running ends where it was heading before the next one starts.
    m_transition->stop();
    // A page still leaving from an earlier transition is deleted at once. The page that was
    // current becomes the leaving page and restarts from the centred position at progress 0.
    if (m_leavingPage)
        delete m_leavingPage;
    m_leavingPage = m_page;
    m_page = buildPage(step);
    refreshNavigation();
    // Under Reduce Motion, the instant-animation setting or while hidden, layout jumps to the end
    // and the leaving page is deleted at once. Otherwise both pages start at progress 0 and the
    // animation moves them.
    if (Environment::reduceMotion(this) || AnimationSettings::instant() || !isVisible()) {
        layoutPages(1.0);
    } else {
        layoutPages(0.0);
        m_transition->start();
    }
    handleStepChange(step);
}

bool OnboardingTourView::isTransitioning() const
{
    return m_transition->state() == QAbstractAnimation::Running;
}

// With a 640-pixel-wide area the frame is 640 − 72 = 568 pixels wide, and its top inset is 36 + 16
// = 52 to clear the title bar.
QRect OnboardingTourView::pageRect() const
{
    return m_pageArea->rect().adjusted(contentHorizontalPadding, contentVerticalPadding + titleBarInset,
        -contentHorizontalPadding, -contentVerticalPadding);
}

// At progress 0 the new page sits one page-area width to the right, transparent, and the old one
// sits in place. At progress 1 the new page is in place and opaque. Example, with a 640-pixel area
// at 0.25: the new page is shifted 480 right at opacity 0.25, and the leaving page is shifted 160
// left at opacity 0.75.
void OnboardingTourView::layoutPages(double progress)
{
    const QRect frame = pageRect();
    const int travel = m_pageArea->width();
    auto place = [](QWidget* page, const QRect& geometry, double opacity) {
        page->setGeometry(geometry);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
        // A fully opaque page drops its opacity effect and paints directly; a fading page gets one
        // created on demand and reused after.
        if (opacity >= 1.0) {
            if (effect)
                page->setGraphicsEffect(nullptr);
        } else {
            if (!effect) {
                effect = new QGraphicsOpacityEffect(page);
                page->setGraphicsEffect(effect);
            }
            effect->setOpacity(opacity);
        }
    };
    if (m_page) {
        place(m_page, frame.translated(int(std::lround(travel * (1 - progress))), 0), progress);
        m_page->show();
    }
    if (m_leavingPage) {
        if (progress >= 1.0) {
            // Deleting clears the QPointer, so later calls skip this branch.
            delete m_leavingPage;
        } else {
            place(m_leavingPage, frame.translated(-int(std::lround(travel * progress)), 0), 1 - progress);
        }
    }
}

// Runs after every page change. The title and accessible name follow the step, the chevron hides
// on done, and Back hides on welcome while keeping its space.
void OnboardingTourView::refreshNavigation()
{
    m_primaryTitle->setText(primaryButtonTitle());
    m_primaryButton->setAccessibleName(primaryButtonTitle());
    m_primaryChevron->setVisible(m_step != Step::done);
    m_backButton->setVisible(m_step != Step::welcome);
    // m_dots holds the single StepDots built in navigationBar, hence the cast.
    static_cast<StepDots*>(m_dots.front())->setCurrent(stepIndex(m_step));
}

// Runs on each non-spontaneous show. On the permissions page it refreshes and starts polling, then
// it syncs the how-it-works timer with the step.
void OnboardingTourView::handleAppear()
{
    if (m_step == Step::permissions) {
        m_services.permissions.refreshAndPollIfNeeded();
        m_services.permissions.startPolling();
    }
    updateHowStepTimer(m_step);
    if (!Environment::reduceMotion(this)) {
        // Remembered so that a welcome mark built later starts pulsing too, since welcomePage
        // passes m_heroPulse to it.
        m_heroPulse = true;
        // After the welcome page is deleted the QPointer is null, qobject_cast yields null, and
        // the call is skipped.
        if (auto* mark = qobject_cast<AboutHeroMark*>(m_welcomeMark.data()))
            mark->setPulsing(true);
    }
}

// Runs only on how-it-works without Reduce Motion. A timer already running is left alone so its
// interval is not restarted.
void OnboardingTourView::updateHowStepTimer(Step step)
{
    if (step == Step::howItWorks && !Environment::reduceMotion(this)) {
        if (!m_howStepTimer.isActive())
            m_howStepTimer.start();
    } else {
        m_howStepTimer.stop();
    }
}

void OnboardingTourView::stopHowStepTimer()
{
    m_howStepTimer.stop();
}

void OnboardingTourView::advanceHowStepAnimated()
{
    if (Environment::reduceMotion(this) || m_step != Step::howItWorks)
        return;
    // Cycles 0, 1, 2, 3, then back to 0. The index outlives page rebuilds because howItWorksPage
    // hands it to each new strip.
    m_activeHowStep = (m_activeHowStep + 1) % 4;
    // m_strip is a QPointer and is null once the how-it-works page has been deleted.
    if (m_strip)
        m_strip->setActiveStep(m_activeHowStep);
}

void OnboardingTourView::handleStepChange(Step step)
{
    // Every change saves the index so a relaunch can resume there; handleWillTerminate covers
    // quitting without a change.
    m_services.defaults.setInteger(QString::fromLatin1(savedStepKey), stepIndex(step));
    updateHowStepTimer(step);
    if (step == Step::permissions) {
        m_services.permissions.refreshAndPollIfNeeded();
        m_services.permissions.startPolling();
        requestNotificationState();
    } else {
        // Leaving the page drops the running poll.
        m_services.permissions.cancelPolling();
    }
}

void OnboardingTourView::handleDidBecomeActive()
{
    if (m_step != Step::permissions)
        return;
    PermissionsManager& permissions = m_services.permissions;
    permissions.refreshAndPollIfNeeded();
    // Sent on every return while monitoring is possible, so whoever runs monitoring restarts it.
    if (permissions.isMonitoringGranted())
        emit permissions.inputMonitoringPermissionGranted();
    requestNotificationState();
}

void OnboardingTourView::handleWillTerminate()
{
    m_services.defaults.setInteger(QString::fromLatin1(savedStepKey), stepIndex(m_step));
}

void OnboardingTourView::requestNotificationState()
{
    // An empty callback, so nothing here waits for the result.
    m_services.notifications.refreshPermissionState(std::function<void()>());
}

// Only one sheet opens at a time. The dismissed handler clears the pointer so a later click can
// open another.
void OnboardingTourView::presentFeedbackSheet()
{
    if (m_feedbackSheet)
        return;
    m_feedbackSheet = SheetOverlay::present(this, new FeedbackSheet(m_services.feedbackTransport));
    connect(m_feedbackSheet, &SheetOverlay::dismissed, this, [this] { m_feedbackSheet = nullptr; });
}

// With no URL opener in the services, link clicks do nothing.
void OnboardingTourView::openUrl(const char* address)
{
    if (m_services.urls)
        m_services.urls->openUrl(QUrl(QString::fromUtf8(address)));
}

// Builds the content for step and wraps it in a page parented to m_pageArea, sized to pageRect.
// Stretches above and below centre the content vertically. The permissions content instead takes
// the full height with stretch 1, so its scroll area fills the page.
QWidget* OnboardingTourView::buildPage(Step step)
{
    QWidget* content = nullptr;
    switch (step) {
    case Step::welcome:
        content = welcomePage();
        break;
    case Step::why:
        content = whyPage();
        break;
    case Step::howItWorks:
        content = howItWorksPage();
        break;
    case Step::levels:
        content = levelsPage();
        break;
    case Step::permissions:
        content = permissionsPage();
        break;
    case Step::done:
        content = donePage();
        break;
    }
    // Every page but the permissions page sits centred in the page area.
    auto* page = new QWidget(m_pageArea);
    auto* stack = column(page, 0);
    if (step != Step::permissions)
        stack->addStretch(1);
    stack->addWidget(content, step == Step::permissions ? 1 : 0);
    if (step != Step::permissions)
        stack->addStretch(1);
    // The page is placed at the final frame; layoutPages moves it afterwards when a transition
    // runs.
    page->setGeometry(pageRect());
    page->show();
    return page;
}

QWidget* OnboardingTourView::welcomePage()
{
    auto* page = new QWidget;
    auto* stack = column(page, 22);
    // The mark starts pulsing if the view has already appeared with motion on; m_welcomeMark lets
    // handleAppear reach it later.
    auto* mark = new AboutHeroMark(m_heroPulse, page);
    mark->setFixedSize(120, 120);
    stack->addWidget(mark, 0, Qt::AlignHCenter);
    m_welcomeMark = mark;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(centredText(
        L10n::literal("Welcome to Sorvane"), AboutStyle::systemFont(24, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(centredText(L10n::literal("A quiet companion that learns the rhythm of your focus\nand tells you "
                                               "when to rest \u2014 before you burn out."),
        AboutStyle::systemFont(13), Palette::textSecondary(), 2));
    stack->addLayout(texts);
    return page;
}

QWidget* OnboardingTourView::whyPage()
{
    auto* page = new QWidget;
    auto* stack = column(page, 18);
    stack->addWidget(stepHeader(QStringLiteral("A note from me"),
        QStringLiteral("Why I built Sorvane \u2014 and what I hope it does for you.")));
    stack->addWidget(new AuthorNoteCard(false));
    return page;
}

QWidget* OnboardingTourView::howItWorksPage()
{
    auto* page = new QWidget;
    auto* stack = column(page, 18);
    stack->addWidget(stepHeader(
        QStringLiteral("How it works"), QStringLiteral("Four quiet steps, looping in the background while you work.")));
    stack->addSpacing(8);
    // Starts at the last active step rather than at 0.
    auto* strip = new HowItWorksStrip(m_activeHowStep);
    stack->addWidget(strip);
    m_strip = strip;
    return page;
}

QWidget* OnboardingTourView::levelsPage()
{
    auto* page = new QWidget;
    auto* stack = column(page, 18);
    stack->addWidget(stepHeader(QStringLiteral("What the tray icon means"),
        QStringLiteral("The little symbol in your tray reflects how you're doing right now.")));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    // One row per level, in the order the traits list them.
    for (const auto& entry : RawValueTraits<CognitiveLoadLevel>::entries)
        rows->addWidget(new AboutLevelRow(entry.value));
    stack->addLayout(rows);
    return page;
}

// Scroll bars never show. The frame, viewport and area stay transparent so the view's gradient
// shows through.
QWidget* OnboardingTourView::permissionsPage()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content
        = new OnboardingPermissionsContent(m_services.appState, m_services.permissions, m_services.notifications);
    PermissionsManager* permissions = &m_services.permissions;
    // A left click on the content itself triggers a permission refresh. The lambda captures the
    // manager rather than the view, and the catcher is parented to content, so it goes with it.
    content->installEventFilter(new ClickCatcher(content, [permissions] { permissions->refreshAndPollIfNeeded(); }));
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget* OnboardingTourView::donePage()
{
    auto* page = new QWidget;
    auto* stack = column(page, 22);
    // Kept so doneHero() can reach the hero while the done page exists.
    auto* hero = new OnboardingDoneHero(m_services.scheduler);
    stack->addWidget(hero, 0, Qt::AlignHCenter);
    m_doneHero = hero;

    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(centredText(
        L10n::literal("You're all set"), AboutStyle::systemFont(24, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(centredText(L10n::literal("Open a monitored app and start working as you would.\nI'll be here, "
                                               "quietly, when you need me."),
        AboutStyle::systemFont(13), Palette::textSecondary(), 2));
    texts->addSpacing(4);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    const QFont font = AboutStyle::systemFont(11, QFont::Medium);
    // Links are capsule buttons with transparent fill and border and tight margins, so they read
    // as coloured text.
    auto link = [font](const QString& title, const QColor& color) {
        return OnboardingControls::capsuleButton(
            title, font, color, Qt::transparent, Qt::transparent, QMargins(2, 1, 2, 1));
    };
    auto separator = [font] { return SheetControls::label(QStringLiteral("\u00B7"), font, Palette::textTertiary()); };
    auto* privacy = link(L10n::literal("Privacy Policy"), OnboardingControls::blueAccent());
    connect(privacy, &QAbstractButton::clicked, this, [this] { openUrl(BuildConfig::privacyUrl); });
    auto* licence = link(L10n::literal("EULA"), OnboardingControls::blueAccent());
    connect(licence, &QAbstractButton::clicked, this, [this] { openUrl(BuildConfig::licenseUrl); });
    auto* feedback = link(L10n::literal("Send feedback"), Palette::textPrimary());
    connect(feedback, &QAbstractButton::clicked, this, &OnboardingTourView::presentFeedbackSheet);
    footer->addStretch(1);
    footer->addWidget(privacy);
    footer->addWidget(separator());
    footer->addWidget(licence);
    footer->addWidget(separator());
    footer->addWidget(feedback);
    footer->addStretch(1);
    texts->addLayout(footer);
    stack->addLayout(texts);
    return page;
}

QWidget* OnboardingTourView::navigationBar()
{
    // Built once in the constructor; afterwards only refreshNavigation changes it.
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 0, 28, 24);
    row->setSpacing(16);

    m_backButton = new InteractiveButton(InteractiveHighlightShape::capsule());
    m_backButton->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        AboutStyle::paintCard(painter, rect, rect.height() / 2, Palette::glassFill(), Palette::hairline());
    });
    auto* backRow = new QHBoxLayout(m_backButton);
    backRow->setContentsMargins(14, 8, 14, 8);
    backRow->setSpacing(4);
    auto* backIcon = new PlayfulHoverIcon(QStringLiteral("chevron.left"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::whisper, SymbolFont { 10, SymbolWeight::semibold }, Palette::textSecondary());
    backRow->addWidget(backIcon);
    backRow->addWidget(SheetControls::label(
        L10n::literal("Back"), AboutStyle::systemFont(12, QFont::Medium), Palette::textSecondary()));
    // Hovering the button animates its chevron.
    connect(m_backButton->chrome(), &InteractiveButtonChrome::hoverChanged, backIcon, &PlayfulHoverIcon::setHovering);
    m_backButton->setAccessibleName(L10n::literal("Back"));
    // On the first page the button is gone but keeps its place.
    QSizePolicy keepPlace = m_backButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_backButton->setSizePolicy(keepPlace);
    // Back steps one page. On welcome move(-1) is out of range and ignored, and the button is
    // hidden there anyway.
    connect(m_backButton, &QAbstractButton::clicked, this, [this] { move(-1); });
    row->addWidget(m_backButton);
    row->addStretch(1);

    auto* dots = new StepDots(stepIndex(m_step));
    m_dots = { dots };
    row->addWidget(dots, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_primaryButton = new InteractiveButton(InteractiveHighlightShape::capsule());
    auto* primaryRow = new QHBoxLayout(m_primaryButton);
    primaryRow->setContentsMargins(18, 9, 18, 9);
    primaryRow->setSpacing(6);
    // A dark label at 85% opacity on the accent fill.
    const QColor label = QColor::fromRgbF(0, 0, 0, 0.85f);
    m_primaryTitle = SheetControls::label(primaryButtonTitle(), AboutStyle::systemFont(13, QFont::DemiBold), label);
    primaryRow->addWidget(m_primaryTitle);
    auto* chevron = new PlayfulHoverIcon(QStringLiteral("chevron.right"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::whisper, SymbolFont { 10, SymbolWeight::bold }, label);
    primaryRow->addWidget(chevron);
    m_primaryChevron = chevron;
    connect(m_primaryButton->chrome(), &InteractiveButtonChrome::hoverChanged, chevron, &PlayfulHoverIcon::setHovering);
    // A pill shape: the corner radius is half the height.
    m_primaryButton->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::accent());
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    });
    connect(m_primaryButton, &QAbstractButton::clicked, this, &OnboardingTourView::primaryAction);
    row->addWidget(m_primaryButton);
    return bar;
}

void OnboardingTourView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The welcome mark repaints a small square a few times a second; in bands the gradient behind
    // it stays on the GUI thread.
    RowBands::paint(painter, event->region(), [&] { AboutStyle::paintPageGradient(painter, QRectF(rect())); });
}

void OnboardingTourView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows the application triggers run handleAppear.
    if (!event->spontaneous())
        handleAppear();
}

void OnboardingTourView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hides triggered by the application stop the timer; spontaneous hides leave it running.
    if (!event->spontaneous())
        stopHowStepTimer();
}

// The bar's height comes from its size hint, and the bar sits at the bottom while the page area
// takes the rest. Pages are re-laid at the running transition's progress, or at 1 when none runs.
void OnboardingTourView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = m_navigationBar->sizeHint().height();
    m_navigationBar->setGeometry(0, height() - barHeight, width(), barHeight);
    m_pageArea->setGeometry(0, 0, width(), height() - barHeight);
    layoutPages(isTransitioning() ? m_transition->currentValue().toDouble() : 1.0);
}
