/*
 * Keeps the status item's level, break type and tooltip, and on each update emits a signal only
 * for a field whose value actually differs.
 */
#include "app/MenuBarPresentation.h"

#include "app/MenuBarTooltipState.h"

// The tooltip starts as the idle line for the fresh level, matching the default of m_level.
MenuBarPresentation::MenuBarPresentation(QObject* parent)
    : QObject(parent)
    , m_tooltip(MenuBarTooltipState::idle(CognitiveLoadLevel::fresh).text())
{
}

void MenuBarPresentation::update(
    CognitiveLoadLevel level, std::optional<RecoveryType> recoveryType, const QString& tooltip)
{
    if (m_level != level) {
        m_level = level;
        emit levelChanged();
    }
    if (m_recoveryType != recoveryType) {
        m_recoveryType = recoveryType;
        emit recoveryTypeChanged();
    }
    if (m_tooltip != tooltip) {
        m_tooltip = tooltip;
        emit tooltipChanged();
    }
}
