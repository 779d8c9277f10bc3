/*
 * Shows "Recent moments". A reload asks the context source for the store, builds a
 * TimelineSnapshot through TimelineAssembly, and rebuilds every day section from it. Loads go
 * through QueuedReload, which is triggered by the first showing, by a token change or by
 * requestReload. Rows are tracked by moment id, so toggleExpanded can keep at most one row open
 * and a rebuild can reopen the row whose moment is still listed.
 */
#include "history/RecoveryTimelineView.h"

#include "design/Palette.h"
#include "history/HistoryText.h"
#include "history/TimelineExpandableRow.h"
#include "history/TimelineRows.h"
#include "history/TimelineWording.h"
#include "model/Clock.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecoveryTimelineView::RecoveryTimelineView(ContextSource contextSource, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_contextSource(std::move(contextSource))
    , m_clock(clock)
    , m_messaging(clock)
{
    setAccessibleName(L10n::literal("Recent moments timeline"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(HistoryText::sectionTitle(L10n::literal("Recent moments"), Palette::textTertiary(), this));

    m_emptyState = new QWidget(this);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(6);
    empty->addWidget(HistoryText::label(L10n::literal("No moments yet"), 13, QFont::DemiBold, Palette::textPrimary()));
    QLabel* explanation = HistoryText::label(L10n::literal("Your focus and recovery pauses will appear here, quietly."),
        11, QFont::Normal, Palette::textSecondary());
    explanation->setWordWrap(true);
    empty->addWidget(explanation);
    layout->addWidget(m_emptyState);

    m_sections = new QWidget(this);
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sectionsLayout->setSpacing(14);
    layout->addWidget(m_sections);
    layout->addStretch(1);
    // The snapshot is still empty here, so the view starts out showing the empty state until its
    // first load.
    rebuild();
}

void RecoveryTimelineView::setRefreshToken(int token)
{
    m_queuedReload.setRefreshToken(token);
}

void RecoveryTimelineView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing queues a load; later showings wait for a token change.
    m_queuedReload.shown();
}

void RecoveryTimelineView::requestReload()
{
    m_queuedReload.request();
}

void RecoveryTimelineView::reload()
{
    // Marks the waiting request as spent first, so a direct reload is not followed by a second
    // queued one.
    m_queuedReload.loading();
    ++m_loadCount;
    // The source is asked anew on every load. A missing source or a null context gives an empty
    // snapshot, which shows the empty state.
    ModelContext* context = m_contextSource ? m_contextSource() : nullptr;
    m_snapshot = context ? TimelineAssembly::load(*context, m_clock) : TimelineSnapshot {};
    rebuild();
}

bool RecoveryTimelineView::showsEmptyState() const
{
    return m_snapshot.buckets.empty();
}

TimelineExpandableRow* RecoveryTimelineView::row(const QUuid& id) const
{
    return m_rows.value(id);
}

void RecoveryTimelineView::toggleExpanded(const QUuid& id, bool isExpanded)
{
    const std::optional<QUuid> previous = m_expandedID;
    // isExpanded is the row's state before the tap. For example, with A open, a tap on B (false)
    // makes B the open row, so A closes and B opens. A tap on A (true) leaves no row open.
    m_expandedID = isExpanded ? std::nullopt : std::optional(id);
    // Closing the old row and opening the new one run as one change.
    if (previous && previous != m_expandedID) {
        // row() returns null for an id that is no longer listed or whose row has been deleted.
        if (TimelineExpandableRow* open = row(*previous))
            open->setExpanded(false, true);
    }
    if (m_expandedID) {
        if (TimelineExpandableRow* opened = row(*m_expandedID))
            opened->setExpanded(true, true);
    }
}

QWidget* RecoveryTimelineView::dayHeader(const DayBucket& bucket, Date now)
{
    const TimelineWording::DayHeader texts = TimelineWording::dayHeader(bucket, now);
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(HistoryText::label(texts.label, 11, QFont::DemiBold, Palette::textSecondary()));
    // Empty parts are skipped, so a missing total leaves no empty label in the header.
    for (const QString& item : { texts.separator, texts.focus, texts.breaks, texts.passed }) {
        if (!item.isEmpty())
            layout->addWidget(HistoryText::label(item, 11, QFont::Normal, Palette::textTertiary()));
    }
    layout->addStretch(1);
    // Read as one element.
    header->setAccessibleName(TimelineWording::dayAccessibilityLabel(bucket, now));
    for (QWidget* child : header->findChildren<QWidget*>())
        child->setAccessibleName(QString());
    return header;
}

void RecoveryTimelineView::rebuild()
{
    // Each section widget is deleted along with its header and rows. m_rows is then cleared
    // because it pointed at those rows.
    while (QLayoutItem* item = m_sectionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();

    const bool empty = m_snapshot.buckets.empty();
    m_emptyState->setVisible(empty);
    m_sections->setVisible(!empty);

    // Read once so that every header in this rebuild uses the same current time.
    const Date now = m_clock.now();
    const TimelineRows::Context context { m_snapshot, m_messaging, now };
    for (const DayBucket& bucket : m_snapshot.buckets) {
        auto* section = new QWidget(m_sections);
        auto* layout = new QVBoxLayout(section);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(dayHeader(bucket, now));
        for (const TimelineEvent& event : bucket.events) {
            TimelineExpandableRow* eventRow = TimelineRows::eventRow(event, context, section);
            const QUuid id = event.id();
            // A row whose moment survived the reload stays open.
            eventRow->setExpanded(m_expandedID == id, false);
            connect(eventRow, &TimelineExpandableRow::toggleRequested, this,
                [this, id](bool isExpanded) { toggleExpanded(id, isExpanded); });
            layout->addWidget(eventRow);
            m_rows.insert(id, eventRow);
        }
        m_sectionsLayout->addWidget(section);
    }
}
