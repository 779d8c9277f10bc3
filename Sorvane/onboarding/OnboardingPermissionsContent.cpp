/*
 * Builds the permissions page once and then rewrites it in place. The constructor builds a card
 * for each of the four row kinds into m_rows, indexed by the kind's value, plus two help boxes and
 * a restart hint. It connects the change signals of the permissions manager, notification service
 * and app state to refresh. refresh reads the current facts, takes each row's texts and state from
 * PermissionRows, pushes them into the stored widgets and sets which pieces are visible. It also
 * rebuilds m_children, the ordered list of what is shown. Action buttons call runAction, which
 * only asks the matching service; the page stores no result and waits for the services' signals to
 * refresh.
 */
#include "onboarding/OnboardingPermissionsContent.h"

#include "BuildConfig.h"
#include "about/AboutStyle.h"
#include "about/AboutView.h"
#include "about/SheetControls.h"
#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/GlassToggle.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ReplacingSymbol.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "onboarding/OnboardingControls.h"
#include "recovery/NotificationService.h"
#include "services/PermissionsManager.h"
#include "services/UpdateConfiguration.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using OnboardingControls::PaintedBox;

// "Granted" or "Allowed" on a faint lime capsule; not a button.
QWidget* stateLabel(QLabel*& text)
{
    // The fill is a faint 12 % accent with a radius of half the height, so the label reads as a
    // capsule whatever its height.
    auto* box = new PaintedBox([](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Palette::accent(), 0.12));
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    });
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 6, 12, 6);
    // The label starts empty and is handed back through the reference parameter, so refresh can
    // fill it later.
    text = SheetControls::label(QString(), AboutStyle::systemFont(11, QFont::DemiBold), Palette::accent());
    layout->addWidget(text);
    // A fixed size policy keeps the capsule hugging its text instead of stretching across the row.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

WrappingText* smallText(const QString& text, const QColor& color)
{
    auto* label = new WrappingText(text, AboutStyle::systemFont(11), color);
    label->setLineSpacing(1.5);
    return label;
}

}

// The 40 x 40 symbol tile of a row: a check mark on lime once granted, else the row's own symbol. A
// new symbol replaces the old one with the replace effect.
class PermissionBadge final : public QWidget {
public:
    PermissionBadge()
        : m_symbol(new ReplacingSymbol(16, SymbolWeight::medium, this))
    {
        setFixedSize(40, 40);
        // (40 - 16) / 2 = 12 centres the 16 pt symbol in the 40 pt tile.
        m_symbol->setGeometry(12, 12, 16, 16);
    }

    void setState(const QString& symbol, bool lit, bool animated)
    {
        // The symbol and its colour are passed on every call; the animated flag decides whether a
        // new name uses the replace effect.
        m_symbol->setName(symbol, animated);
        m_symbol->setColor(lit ? Palette::accent() : Palette::textSecondary());
        // The tile is repainted only when its lit state actually changes.
        if (lit != m_lit) {
            m_lit = lit;
            update();
        }
    }

    const ReplacingSymbol* symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_lit ? withOpacity(Palette::accent(), 0.16) : Palette::glassFill());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    ReplacingSymbol* m_symbol { nullptr };
    bool m_lit { false };
};

OnboardingPermissionsContent::OnboardingPermissionsContent(
    AppState& appState, PermissionsManager& permissions, NotificationService& notifications, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_permissions(permissions)
    , m_notifications(notifications)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    header->addWidget(SheetControls::label(
        QStringLiteral("A few permissions"), AboutStyle::systemFont(20, QFont::DemiBold), Palette::textPrimary()));
    // The subtitle's privacy sentence depends on two build facts: whether updates are configured
    // and whether a crash report URL is set (any non-empty URL counts as on).
    const bool updates = UpdateConfiguration::fromBuild().isConfigured();
    const bool crashReports = !QString::fromUtf8(BuildConfig::crashReportUrl).isEmpty();
    auto* subtitle = new WrappingText(
        AboutView::privacySentence(updates, crashReports), AboutStyle::systemFont(12), Palette::textSecondary());
    subtitle->setLineSpacing(2);
    header->addWidget(subtitle);
    stack->addLayout(header);

    // Built once and brought up to date in place, so that a change shows as itself: a symbol replaced
    // with its effect, the switch sliding over.
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // Widgets are added in the same order as the Child enum, so m_children can mirror the layout.
    rows->addWidget(rowView(PermissionRow::Kind::windowTracking));
    // The window-tracking help text is built from the running executable's path.
    m_windowTrackingHelp = helpBox(PermissionRows::appCopyHint(QCoreApplication::applicationFilePath()));
    rows->addWidget(m_windowTrackingHelp);
    rows->addWidget(rowView(PermissionRow::Kind::activitySensing));
    m_activitySensingHelp = helpBox(PermissionRows::activitySensingHelp());
    rows->addWidget(m_activitySensingHelp);
    m_restartHint = new PaintedBox([](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(OnboardingControls::blueAccent(), 0.12));
        painter.drawRoundedRect(rect, 12, 12);
    });
    auto* hint = new QVBoxLayout(m_restartHint);
    hint->setContentsMargins(14, 10, 14, 10);
    hint->addWidget(smallText(PermissionRows::restartHint(), OnboardingControls::blueAccent()));
    rows->addWidget(m_restartHint);
    rows->addWidget(rowView(PermissionRow::Kind::notifications));
    rows->addWidget(rowView(PermissionRow::Kind::launchAtLogin));
    stack->addLayout(rows);
    // The trailing stretch keeps the rows at the top when the page is taller than its content.
    stack->addStretch(1);

    // All three permission signals go to the same refresh, which rebuilds every row whichever fact
    // changed.
    for (auto signal :
        { &PermissionsManager::accessibilityGrantedChanged, &PermissionsManager::inputMonitoringGrantedChanged,
            &PermissionsManager::needsRestartForInputMonitoringChanged })
        connect(&m_permissions, signal, this, &OnboardingPermissionsContent::refresh);
    connect(
        &m_notifications, &NotificationService::permissionStateChanged, this, &OnboardingPermissionsContent::refresh);
    connect(&m_appState, &AppState::isLaunchAtLoginEnabledChanged, this, &OnboardingPermissionsContent::refresh);
    connect(&m_appState, &AppState::launchAtLoginErrorMessageChanged, this, &OnboardingPermissionsContent::refresh);
    // The first refresh fills the labels, which rowView left empty.
    refresh();
}

PermissionFacts OnboardingPermissionsContent::facts() const
{
    return { .windowTracking = m_permissions.isAccessibilityGranted(),
        .activitySensing = m_permissions.isInputMonitoringGranted(),
        .needsRestart = m_permissions.needsRestartForInputMonitoring(),
        .notifications = m_notifications.permissionState(),
        .launchAtLogin = m_appState.isLaunchAtLoginEnabled() };
}

InteractiveButton* OnboardingPermissionsContent::actionButton(PermissionRow::Kind kind) const
{
    // Rows are indexed by the kind's enum value; the same indexing is used everywhere m_rows is
    // read.
    const RowParts& parts = m_rows[std::size_t(kind)];
    // Returns null for the launch-at-login row, which has no action button, and for a row whose
    // button is currently hidden.
    return parts.action && !parts.action->isHidden() ? parts.action : nullptr;
}

const ReplacingSymbol* OnboardingPermissionsContent::badgeSymbol(PermissionRow::Kind kind) const
{
    // Every kind gets a badge in rowView, so this pointer is set for all four rows.
    return m_rows[std::size_t(kind)].badge->symbol();
}

void OnboardingPermissionsContent::refresh()
{
    const PermissionFacts state = facts();
    // Under Reduce Motion, symbol changes are applied without the replace effect.
    const bool animated = !Environment::reduceMotion(this);
    // Only kinds returned by PermissionRows::rows are updated; any other row keeps its previous
    // state.
    for (const PermissionRow& row : PermissionRows::rows(state)) {
        RowParts& parts = m_rows[std::size_t(row.kind)];
        // True for every kind except launch at login, notifications included.
        const bool monitoringFact = row.kind != PermissionRow::Kind::launchAtLogin;
        // The launch-at-login tile follows its switch and keeps its own symbol.
        parts.badge->setState(
            row.granted && monitoringFact ? QStringLiteral("checkmark") : row.symbol, row.granted, animated);
        // The card's painter reads edgeLit at paint time, so a change only needs update() on that
        // card.
        if (parts.edgeLit != (row.granted && monitoringFact)) {
            parts.edgeLit = row.granted && monitoringFact;
            parts.view->update();
        }
        parts.title->setText(row.title);
        parts.detail->setText(row.detail);
        // Only the launch-at-login row has a switch. Its stateBox and action are null, so it skips
        // the rest of the loop.
        if (parts.toggle) {
            parts.toggle->setIsOn(state.launchAtLogin);
            parts.toggle->setAccessibleName(row.title);
            const std::optional<QString> error = m_appState.launchAtLoginErrorMessage();
            parts.error->setText(error.value_or(QString()));
            // With no error message, the error line is hidden rather than left empty.
            parts.error->setVisible(error.has_value());
            continue;
        }
        // A row with no action shows its state label; otherwise it shows the action button. Both
        // texts are set either way.
        const bool labelled = row.action == PermissionRow::Action::none;
        parts.stateBox->setVisible(labelled);
        parts.stateText->setText(row.stateLabel);
        parts.action->setVisible(!labelled);
        parts.actionText->setText(row.actionTitle);
        parts.action->setAccessibleName(row.actionTitle);
    }
    m_windowTrackingHelp->setVisible(!state.windowTracking);
    m_activitySensingHelp->setVisible(!state.activitySensing);
    m_restartHint->setVisible(state.needsRestart);

    // Lists only the pieces that are visible, in layout order, mirroring the setVisible calls
    // above.
    m_children = { Child::windowTrackingRow };
    if (!state.windowTracking)
        m_children.append(Child::windowTrackingHelp);
    m_children.append(Child::activitySensingRow);
    if (!state.activitySensing)
        m_children.append(Child::activitySensingHelp);
    if (state.needsRestart)
        m_children.append(Child::restartHint);
    m_children.append({ Child::notificationsRow, Child::launchAtLoginRow });
}

QWidget* OnboardingPermissionsContent::rowView(PermissionRow::Kind kind)
{
    RowParts& parts = m_rows[std::size_t(kind)];
    // The painter captures this and the kind, not the flag, so it always reads the current
    // edgeLit.
    auto* view = new PaintedBox([this, kind](QPainter& painter, const QRectF& rect) {
        AboutStyle::paintCard(painter, rect, 14, Palette::glassFill(),
            m_rows[std::size_t(kind)].edgeLit ? withOpacity(Palette::accent(), 0.25) : Palette::hairline());
    });
    parts.view = view;
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    parts.badge = new PermissionBadge;
    layout->addWidget(parts.badge, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    parts.title = SheetControls::label(QString(), AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary());
    texts->addWidget(parts.title);
    parts.detail = smallText(QString(), Palette::textSecondary());
    texts->addWidget(parts.detail);
    layout->addLayout(texts, 1);
    // Adds 8 pt on top of the 14 pt spacing before the trailing switch or button.
    layout->addSpacing(8);

    if (kind == PermissionRow::Kind::launchAtLogin) {
        // For launch at login, the error line sits under the detail text, in the fatigued colour.
        parts.error = smallText(QString(), Palette::fatigued());
        texts->addWidget(parts.error);
        // The switch starts at the current setting; refresh keeps it in step afterwards.
        auto* toggle = new GlassToggle(m_appState.isLaunchAtLoginEnabled());
        toggle->setOnTint(Palette::accent());
        // The QPointer makes the toggle's callback do nothing if AppState is already gone.
        QPointer<AppState> appState(&m_appState);
        connect(toggle, &GlassToggle::isOnChanged, this, [appState](bool on) {
            if (appState)
                appState->setLaunchAtLogin(on);
        });
        layout->addWidget(toggle, 0, Qt::AlignTop);
        parts.toggle = toggle;
        return view;
    }
    parts.stateBox = stateLabel(parts.stateText);
    layout->addWidget(parts.stateBox, 0, Qt::AlignTop);
    // A transparent border sends the capsule down its fill-only path, with ink text on accent.
    parts.action = OnboardingControls::capsuleButton(QString(), AboutStyle::systemFont(12, QFont::DemiBold),
        OnboardingControls::ink(), Palette::accent(), Qt::transparent, QMargins(14, 6, 14, 6));
    // Picks out the capsule's text label, so refresh can change the button's title.
    parts.actionText = parts.action->findChild<QLabel*>();
    // Captures the kind so one handler serves every row.
    connect(parts.action, &QAbstractButton::clicked, this, [this, kind] { runAction(kind); });
    layout->addWidget(parts.action, 0, Qt::AlignTop);
    return view;
}

QWidget* OnboardingPermissionsContent::helpBox(const QString& text)
{
    auto* box = new PaintedBox([](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Palette::glassFill(), 0.6));
        painter.drawRoundedRect(rect, 12, 12);
    });
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(14, 10, 14, 10);
    stack->setSpacing(8);
    stack->addWidget(smallText(text, Palette::textSecondary()));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QFont font = AboutStyle::systemFont(11, QFont::DemiBold);
    auto* reveal = OnboardingControls::capsuleButton(L10n::literal("Show app in file manager"), font,
        Palette::textPrimary(), Palette::glassFill(), Palette::hairline(), QMargins(12, 5, 12, 5));
    // Both help buttons go straight to the permissions manager; the page reacts only through its
    // change signals.
    connect(reveal, &QAbstractButton::clicked, &m_permissions, &PermissionsManager::revealAppInFinder);
    auto* refresh = OnboardingControls::capsuleButton(L10n::literal("Refresh status"), font, Palette::textPrimary(),
        Palette::glassFill(), Palette::hairline(), QMargins(12, 5, 12, 5));
    connect(refresh, &QAbstractButton::clicked, &m_permissions, &PermissionsManager::refreshAndPollIfNeeded);
    buttons->addWidget(reveal);
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    return box;
}

void OnboardingPermissionsContent::runAction(PermissionRow::Kind kind)
{
    // Each row asks for its own fact: on X11 asking means checking again and explaining what the
    // session lacks, so the help that opens is the one for the row pressed.
    switch (kind) {
    case PermissionRow::Kind::windowTracking:
        m_permissions.requestAccessibility();
        break;
    case PermissionRow::Kind::activitySensing:
        m_permissions.requestInputMonitoring();
        break;
    case PermissionRow::Kind::notifications:
        requestNotificationPermission(m_notifications);
        break;
    case PermissionRow::Kind::launchAtLogin:
        // Launch at login has no action button; its switch calls setLaunchAtLogin directly.
        break;
    }
}

void OnboardingPermissionsContent::requestNotificationPermission(NotificationService& notifications)
{
    // Both callbacks check the QPointer, so they do nothing if the service has been destroyed by
    // the time they run.
    QPointer<NotificationService> service(&notifications);
    // The state is refreshed before anything is decided, so the choice uses the current answer
    // rather than a cached one.
    notifications.refreshPermissionState([service](NotificationPermissionState state) {
        if (!service)
            return;
        switch (state) {
        case NotificationPermissionState::authorized:
            return;
        case NotificationPermissionState::denied:
            service->openNotificationSettings();
            return;
        case NotificationPermissionState::notDetermined:
            // An undecided state falls through to the request below.
            break;
        }
        // If the answer still isn't authorized after asking, the notification settings open
        // instead.
        service->requestAuthorization([service] {
            if (service && service->permissionState() != NotificationPermissionState::authorized)
                service->openNotificationSettings();
        });
    });
}
