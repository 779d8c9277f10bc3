/*
 * Shows whether activity monitoring is on and, when it is not, a card with the fitting permission
 * action. Every change from AppState or the permissions manager calls refresh, which builds a
 * MonitoringStatus and applies it to the symbol, texts, button and visibilities. Refresh also
 * moves the status row into or out of the card as the status says. The button's action is chosen
 * when it is pressed, and the troubleshooting text opens and closes through a local flag that
 * refresh also applies.
 */
#include "settings/MonitoringSection.h"

#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "services/PermissionsManager.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

MonitoringSection::MonitoringSection(AppState& appState, PermissionsManager* permissions, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_permissions(permissions)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // The title sits at index 0, so the status row returns at index 1 when it leaves the card.
    stack->addWidget(SettingsStyle::sectionTitle(L10n::literal("Monitoring"), this));

    // The status row moves between the section (active) and the top of the card (inactive).
    m_statusRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_statusRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The symbol, title and detail start blank or provisional; refresh sets them.
    m_symbol = new SymbolView(
        QStringLiteral("waveform.circle.fill"), 15, SettingsStyle::lime(), SymbolWeight::regular, m_statusRow);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = SettingsStyle::label(QString(), 13, QFont::DemiBold, Palette::textPrimary(), m_statusRow);
    m_detail = SettingsStyle::label(QString(), 11, QFont::Normal, Palette::textSecondary(), m_statusRow);
    m_detail->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    stack->addWidget(m_statusRow);

    m_card = new SettingsCard(this);
    stack->addWidget(m_card);
    m_restartText = SettingsStyle::wrapping(MonitoringStatus::restartText(), 10, SettingsStyle::blue(), m_card);
    m_card->column()->addWidget(m_restartText);

    m_button = new InteractiveButton(InteractiveHighlightShape::roundedRect(10), m_card);
    auto* buttonLayout = new QHBoxLayout(m_button);
    buttonLayout->setContentsMargins(0, 8, 0, 8);
    m_buttonLabel = SettingsStyle::label(QString(), 12, QFont::DemiBold, SettingsStyle::ink(), m_button);
    m_buttonLabel->setAlignment(Qt::AlignCenter);
    buttonLayout->addWidget(m_buttonLabel);
    // The button's background is a lime rounded rectangle of radius 10, drawn with no outline.
    m_button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SettingsStyle::lime());
        painter.drawPath(Shape::roundedRect(10).path(rect));
    });
    connect(m_button, &QAbstractButton::clicked, this, &MonitoringSection::pressPermissionButton);
    m_card->column()->addWidget(m_button);

    m_troubleshootingButton = new QPushButton(L10n::literal("Still not working?"), m_card);
    m_troubleshootingButton->setFlat(true);
    m_troubleshootingButton->setFont(SettingsStyle::font(10, QFont::Medium));
    m_troubleshootingButton->setCursor(Qt::PointingHandCursor);
    // The stylesheet strips the flat button down to plain secondary-coloured text, like a link.
    m_troubleshootingButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; }")
            .arg(Palette::textSecondary().name(QColor::HexArgb)));
    connect(m_troubleshootingButton, &QPushButton::clicked, this, &MonitoringSection::toggleTroubleshooting);
    m_card->column()->addWidget(m_troubleshootingButton, 0, Qt::AlignLeft);
    m_troubleshootingText = SettingsStyle::wrapping(QString(), 10, Palette::textSecondary(), m_card);
    m_card->column()->addWidget(m_troubleshootingText);

    connect(&appState, &AppState::isGlobalMonitoringActiveChanged, this, &MonitoringSection::refresh);
    // Without a manager, only AppState's monitoring flag triggers refresh.
    if (m_permissions) {
        for (auto signal : { &PermissionsManager::inputMonitoringGrantedChanged,
                 &PermissionsManager::accessibilityGrantedChanged, &PermissionsManager::monitoringGrantedChanged,
                 &PermissionsManager::needsRestartForInputMonitoringChanged })
            connect(m_permissions, signal, this, &MonitoringSection::refresh);
    }
    refresh();
}

void MonitoringSection::refresh()
{
    const bool active = m_appState.isGlobalMonitoringActive();
    // Without a manager the status is built from the monitoring flag alone, with no permission and
    // empty strings.
    m_status = m_permissions ? MonitoringStatus::make(active, *m_permissions)
                             : MonitoringStatus::make(active, false, QString(), QString());
    m_symbol->setName(m_status.symbol);
    // Lime when active, amber otherwise.
    m_symbol->setColor(m_status.active ? SettingsStyle::lime() : SettingsStyle::amber());
    m_title->setText(m_status.title);
    m_detail->setText(m_status.detail);

    // The row sits alone while active, at the top of the card otherwise.
    auto* stack = static_cast<QVBoxLayout*>(layout());
    // Checking the parent first means the row moves only when its place changes, so repeated
    // refreshes leave the order alone.
    if (m_status.showsCard && m_statusRow->parentWidget() != m_card) {
        stack->removeWidget(m_statusRow);
        m_statusRow->setParent(m_card);
        // Index 0 puts the row above the restart text.
        m_card->column()->insertWidget(0, m_statusRow);
    } else if (!m_status.showsCard && m_statusRow->parentWidget() != this) {
        m_card->column()->removeWidget(m_statusRow);
        m_statusRow->setParent(this);
        // Index 1 puts it just under the section title.
        stack->insertWidget(1, m_statusRow);
    }
    // Changing a widget's parent hides it in Qt, so the row is shown again after either move.
    m_statusRow->setVisible(true);
    m_card->setVisible(m_status.showsCard);
    m_restartText->setVisible(m_status.showsRestartText);
    m_button->setVisible(m_status.button != MonitoringStatus::Button::none);
    m_buttonLabel->setText(MonitoringStatus::buttonTitle(m_status.button));
    m_button->setAccessibleName(m_buttonLabel->text());
    m_troubleshootingButton->setVisible(m_status.offersTroubleshooting);
    // Refilled on every refresh, since it depends on the manager's current state.
    m_troubleshootingText->setText(MonitoringStatus::troubleshootingText(m_permissions));
    // Shown only when troubleshooting is offered and the user has opened it; the open flag is kept
    // while it is not offered.
    m_troubleshootingText->setVisible(m_status.offersTroubleshooting && m_showTroubleshooting);
}

void MonitoringSection::toggleTroubleshooting()
{
    // Refresh applies the new flag along with everything else.
    m_showTroubleshooting = !m_showTroubleshooting;
    refresh();
}

void MonitoringSection::pressPermissionButton()
{
    // Without a manager the button does nothing.
    if (!m_permissions)
        return;
    // Decided at the press: the state may have changed since the label was drawn.
    if (m_permissions->needsRestartForInputMonitoring())
        m_permissions->relaunchApp();
    else
        m_permissions->requestNextMissingPermission();
}
