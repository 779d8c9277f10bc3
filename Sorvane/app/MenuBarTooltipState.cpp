/*
 * Turns a tooltip state into its localized line by visiting the variant with one lambda per
 * alternative; each lambda fetches its format string and fills its placeholders.
 */
#include "app/MenuBarTooltipState.h"

#include "model/DurationText.h"
#include "model/L10n.h"

namespace {

// Merges the lambdas' call operators into one overload set, so std::visit calls the one matching
// the held alternative.
template<class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
// The deduction guide lets a braced list of lambdas deduce Overloaded's template arguments.
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}

// The English defaults carry their placeholders so that a translation may reorder them.
QString MenuBarTooltipState::text() const
{
    return std::visit(
        Overloaded {
            [](const Recovery& recovery) {
                return L10n::text("menu.tooltip_recovery", "%1 \u2014 %2")
                    .arg(displayName(recovery.type), DurationText::countdown(double(recovery.remainingSeconds)));
            },
            [](const Focus& focus) {
                return L10n::text("menu.tooltip_focus_session", "Focus session: %1")
                    .arg(DurationText::compactMinutes(double(focus.durationSeconds)));
            },
            [](const Idle& idle) {
                return L10n::text("menu.tooltip_idle", "Sorvane \u2014 %1").arg(displayName(idle.level));
            },
            [](const MonitoringPaused&) {
                return L10n::text("menu.tooltip_monitoring_paused", "Sorvane \u2014 monitoring paused");
            },
        },
        m_value);
}
