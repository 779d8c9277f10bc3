#include "onboarding/OnboardingPermissionsContent.h"

#include "BuildConfig.h"
#include "about/AboutStyle.h"
#include "about/AboutView.h"
#include "about/SheetControls.h"
#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/GlassToggle.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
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

// The 40 x 40 symbol tile of a row: a check mark on lime once granted, else the row's own symbol.
class PermissionBadge final : public QWidget {
public:
    PermissionBadge(QString symbol, bool lit)
        : m_symbol(std::move(symbol))
        , m_lit(lit)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_lit ? withOpacity(Palette::accent(), 0.16) : Palette::glassFill());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        SymbolCatalog::paint(painter, m_symbol, QRectF(12, 12, 16, 16),
            m_lit ? Palette::accent() : Palette::textSecondary(), SymbolWeight::medium);
    }

private:
    QString m_symbol;
    bool m_lit { false };
};

QWidget* stateLabel(const QString& text)
{
    auto* box = new PaintedBox([](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Palette::accent(), 0.12));
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    });
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(SheetControls::label(text, AboutStyle::systemFont(11, QFont::DemiBold), Palette::accent()));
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
    const bool updates = UpdateConfiguration::fromBuild().isConfigured();
    const bool crashReports = !QString::fromUtf8(BuildConfig::crashReportUrl).isEmpty();
    auto* subtitle = new WrappingText(
        AboutView::privacySentence(updates, crashReports), AboutStyle::systemFont(12), Palette::textSecondary());
    subtitle->setLineSpacing(2);
    header->addWidget(subtitle);
    stack->addLayout(header);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(m_rowsLayout);
    stack->addStretch(1);

    for (auto signal :
        { &PermissionsManager::accessibilityGrantedChanged, &PermissionsManager::inputMonitoringGrantedChanged,
            &PermissionsManager::needsRestartForInputMonitoringChanged })
        connect(&m_permissions, signal, this, &OnboardingPermissionsContent::scheduleRebuild);
    connect(&m_notifications, &NotificationService::permissionStateChanged, this,
        &OnboardingPermissionsContent::scheduleRebuild);
    connect(
        &m_appState, &AppState::isLaunchAtLoginEnabledChanged, this, &OnboardingPermissionsContent::scheduleRebuild);
    connect(
        &m_appState, &AppState::launchAtLoginErrorMessageChanged, this, &OnboardingPermissionsContent::scheduleRebuild);
    rebuild();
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
    return m_actions.value(kind, nullptr);
}

void OnboardingPermissionsContent::scheduleRebuild()
{
    // The control that caused the change may be on the stack; the rows go once it has returned.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(this, &OnboardingPermissionsContent::rebuild, Qt::QueuedConnection);
}

void OnboardingPermissionsContent::rebuild()
{
    m_rebuildQueued = false;
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_children.clear();
    m_actions.clear();
    m_toggle = nullptr;

    const PermissionFacts state = facts();
    auto* rows = new QWidget(this);
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    for (const PermissionRow& row : PermissionRows::rows(state)) {
        switch (row.kind) {
        case PermissionRow::Kind::windowTracking:
            stack->addWidget(rowView(row));
            m_children.append(Child::windowTrackingRow);
            if (!state.windowTracking) {
                stack->addWidget(helpBox(PermissionRows::appCopyHint(QCoreApplication::applicationFilePath())));
                m_children.append(Child::windowTrackingHelp);
            }
            break;
        case PermissionRow::Kind::activitySensing:
            stack->addWidget(rowView(row));
            m_children.append(Child::activitySensingRow);
            if (!state.activitySensing) {
                stack->addWidget(helpBox(PermissionRows::activitySensingHelp()));
                m_children.append(Child::activitySensingHelp);
            }
            if (state.needsRestart) {
                auto* hint = new PaintedBox([](QPainter& painter, const QRectF& rect) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(withOpacity(OnboardingControls::blueAccent(), 0.12));
                    painter.drawRoundedRect(rect, 12, 12);
                });
                auto* layout = new QVBoxLayout(hint);
                layout->setContentsMargins(14, 10, 14, 10);
                layout->addWidget(smallText(PermissionRows::restartHint(), OnboardingControls::blueAccent()));
                stack->addWidget(hint);
                m_children.append(Child::restartHint);
            }
            break;
        case PermissionRow::Kind::notifications:
            stack->addWidget(rowView(row));
            m_children.append(Child::notificationsRow);
            break;
        case PermissionRow::Kind::launchAtLogin:
            stack->addWidget(rowView(row));
            m_children.append(Child::launchAtLoginRow);
            break;
        }
    }
    m_rowsLayout->addWidget(rows);
    m_rows = rows;
}

QWidget* OnboardingPermissionsContent::rowView(const PermissionRow& row)
{
    const bool edgeLit = row.granted && row.kind != PermissionRow::Kind::launchAtLogin;
    auto* view = new PaintedBox([edgeLit](QPainter& painter, const QRectF& rect) {
        AboutStyle::paintCard(painter, rect, 14, Palette::glassFill(),
            edgeLit ? withOpacity(Palette::accent(), 0.25) : Palette::hairline());
    });
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    const bool checkMark = row.granted && row.kind != PermissionRow::Kind::launchAtLogin;
    layout->addWidget(
        new PermissionBadge(checkMark ? QStringLiteral("checkmark") : row.symbol, row.granted), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        SheetControls::label(row.title, AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(smallText(row.detail, Palette::textSecondary()));
    if (row.kind == PermissionRow::Kind::launchAtLogin && m_appState.launchAtLoginErrorMessage())
        texts->addWidget(smallText(*m_appState.launchAtLoginErrorMessage(), Palette::fatigued()));
    layout->addLayout(texts, 1);
    layout->addSpacing(8);

    switch (row.action) {
    case PermissionRow::Action::none:
        layout->addWidget(stateLabel(row.stateLabel), 0, Qt::AlignTop);
        break;
    case PermissionRow::Action::toggle: {
        auto* toggle = new GlassToggle(m_appState.isLaunchAtLoginEnabled());
        toggle->setOnTint(Palette::accent());
        toggle->setAccessibleName(row.title);
        QPointer<AppState> appState(&m_appState);
        connect(toggle, &GlassToggle::isOnChanged, this, [appState](bool on) {
            if (appState)
                appState->setLaunchAtLogin(on);
        });
        layout->addWidget(toggle, 0, Qt::AlignTop);
        m_toggle = toggle;
        break;
    }
    case PermissionRow::Action::checkAgain:
    case PermissionRow::Action::allow:
    case PermissionRow::Action::showHelp: {
        auto* button = OnboardingControls::capsuleButton(row.actionTitle, AboutStyle::systemFont(12, QFont::DemiBold),
            OnboardingControls::ink(), Palette::accent(), Qt::transparent, QMargins(14, 6, 14, 6));
        const PermissionRow::Kind kind = row.kind;
        connect(button, &QAbstractButton::clicked, this, [this, kind] { runAction(kind); });
        layout->addWidget(button, 0, Qt::AlignTop);
        m_actions.insert(row.kind, button);
        break;
    }
    }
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
    switch (kind) {
    case PermissionRow::Kind::windowTracking:
    case PermissionRow::Kind::activitySensing:
        // Window tracking is asked for first, as activity sensing needs it: on X11 asking means
        // checking again and explaining what the session lacks.
        m_permissions.requestNextMissingPermission();
        break;
    case PermissionRow::Kind::notifications:
        requestNotificationPermission(m_notifications);
        break;
    case PermissionRow::Kind::launchAtLogin:
        break;
    }
}

void OnboardingPermissionsContent::requestNotificationPermission(NotificationService& notifications)
{
    QPointer<NotificationService> service(&notifications);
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
            break;
        }
        service->requestAuthorization([service] {
            if (service && service->permissionState() != NotificationPermissionState::authorized)
                service->openNotificationSettings();
        });
    });
}
