/*
 * Builds the usage context from a prompt. It creates an icon strip only when there are featured
 * apps and a text only when there is a statistics line, then lays out whichever exist in a row or
 * a column. Compact mode ignores iconSize and uses the class's fixed size and overlap instead.
 */
#include "recovery/PromptUsageContextView.h"

#include "design/Palette.h"
#include "recovery/PromptFeaturedAppsView.h"
#include "recovery/PromptStyle.h"
#include "recovery/PromptText.h"

#include <QBoxLayout>

PromptUsageContextView::PromptUsageContextView(const RecoveryPrompt& prompt, double iconSize, bool compact,
    Qt::Alignment alignment, MonitoredAppIconProvider* provider, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (!prompt.featuredApps.isEmpty()) {
        m_apps = new PromptFeaturedAppsView(prompt.featuredApps, compact ? compactIconSize : iconSize,
            compact ? compactOverlap : fullOverlap, provider, this);
    }
    if (prompt.statLine) {
        // Compact mode uses 11-point single-line text and full mode 12-point wrapping text, both
        // in the tertiary text colour.
        m_statLine = new PromptText(*prompt.statLine, PromptStyle::font(compact ? 11 : 12), Palette::textTertiary(),
            compact ? PromptText::Lines::single : PromptText::Lines::wrap, this);
    }

    if (compact) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        // AlignHCenter puts stretch on both sides to centre the items, and AlignLeft puts it only
        // after them. AlignRight alone adds none.
        if (alignment & Qt::AlignHCenter)
            row->addStretch(1);
        if (m_apps)
            row->addWidget(m_apps, 0, Qt::AlignVCenter);
        if (m_statLine) {
            // Shrinks below its natural width and is cut off rather than pushing the row wider.
            m_statLine->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            m_statLine->setMinimumWidth(0);
            row->addWidget(m_statLine, 0, Qt::AlignVCenter);
        }
        if (alignment & (Qt::AlignHCenter | Qt::AlignLeft))
            row->addStretch(1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (m_apps)
            column->addWidget(m_apps, 0, Qt::AlignHCenter);
        if (m_statLine) {
            m_statLine->setAlignment(Qt::AlignHCenter);
            column->addWidget(m_statLine);
        }
    }
    // An empty view hides so that it takes no space in its parent's layout.
    if (isEmpty())
        hide();
}
