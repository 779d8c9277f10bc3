/*
 * Builds the "This week" section once: a title, the two lines of the empty state, and a glass card
 * holding the total, summary, bars and caption. refresh copies m_model into those widgets and
 * chooses between empty state and card. Reloads go through m_queuedReload, fed by setRefreshToken,
 * requestReload and showEvent, which calls loadMetrics; that asks the context source for a store,
 * reads the week through StatisticsService, replaces the model and refreshes.
 */
#include "history/WeeklyReflectionView.h"

#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/TabularFigures.h"
#include "history/HistoryText.h"
#include "history/WeeklyBarsView.h"
#include "model/Clock.h"
#include "model/L10n.h"
#include "persistence/StatisticsService.h"
#include "recovery/LineSpacedText.h"

#include <QLabel>
#include <QVBoxLayout>

WeeklyReflectionView::WeeklyReflectionView(ContextSource contextSource, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_contextSource(std::move(contextSource))
    , m_clock(clock)
{
    setAccessibleName(L10n::literal("Weekly reflection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(HistoryText::sectionTitle(L10n::literal("This week"), Palette::textTertiary(), this));

    m_emptyState = new QWidget(this);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(6);
    empty->addWidget(
        HistoryText::label(L10n::literal("A quiet week so far."), 15, QFont::DemiBold, Palette::textPrimary()));
    empty->addWidget(HistoryText::label(
        L10n::literal("Still here when you need a pause."), 12, QFont::Normal, Palette::textSecondary()));
    layout->addWidget(m_emptyState);

    m_card = new GlassCard(18, QMarginsF(14, 14, 14, 14), Qt::transparent, this);
    // static_cast relies on GlassCard having installed a QVBoxLayout as its layout.
    auto* body = static_cast<QVBoxLayout*>(m_card->layout());
    body->setSpacing(16);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(4);
    // The total's digits share one width, so a new figure does not shift the ones beside it.
    m_total = new TabularFiguresLabel;
    m_total->setTextFormat(Qt::PlainText);
    m_total->setFont(HistoryText::font(30, QFont::DemiBold));
    QPalette totalPalette = m_total->palette();
    totalPalette.setColor(QPalette::WindowText, Palette::textPrimary());
    m_total->setPalette(totalPalette);
    totals->addWidget(m_total);
    m_summary = HistoryText::label(QString(), 11, QFont::Medium, Palette::textTertiary());
    QFont summaryFont = m_summary->font();
    // The summary is drawn lower-case whatever casing the translated words carry.
    summaryFont.setCapitalization(QFont::AllLowercase);
    m_summary->setFont(summaryFont);
    totals->addWidget(m_summary);
    body->addLayout(totals);
    m_bars = new WeeklyBarsView(m_card);
    body->addWidget(m_bars);
    m_caption = new LineSpacedText(
        QString(), HistoryText::font(12, QFont::Normal, true), Palette::textSecondary(), 2, Qt::AlignLeft);
    body->addWidget(m_caption);
    layout->addWidget(m_card);

    // Fills the widgets from the default, empty model, so the empty state shows until the first
    // load.
    refresh();
}

void WeeklyReflectionView::setRefreshToken(int token)
{
    m_queuedReload.setRefreshToken(token);
}

void WeeklyReflectionView::requestReload()
{
    m_queuedReload.request();
}

void WeeklyReflectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_queuedReload.shown();
}

void WeeklyReflectionView::loadMetrics()
{
    m_queuedReload.loading();
    // Counts every read, whatever triggered it; read back through loadCount().
    ++m_loadCount;
    // No source, or a source returning null, leaves the default model, which shows the empty week.
    ModelContext* context = m_contextSource ? m_contextSource() : nullptr;
    WeeklyReflectionModel model;
    if (context) {
        StatisticsService::WeeklyMetricsResult result = StatisticsService::weeklyMetrics(*context, m_clock);
        model.metrics = std::move(result.metrics);
        model.longestSession = std::move(result.longestSession);
    }
    m_model = std::move(model);
    refresh();
}

bool WeeklyReflectionView::showsEmptyState() const
{
    return m_model.isEmpty();
}

QString WeeklyReflectionView::totalText() const
{
    return m_total->text();
}

QString WeeklyReflectionView::captionText() const
{
    // Visibility is checked relative to the card, so an absent caption reads as empty even while
    // the card itself is hidden.
    return m_caption->isVisibleTo(m_card) ? m_caption->text() : QString();
}

void WeeklyReflectionView::refresh()
{
    const bool empty = m_model.isEmpty();
    m_emptyState->setVisible(empty);
    // Exactly one of the empty state and the card is visible at a time.
    m_card->setVisible(!empty);
    // The hidden card is still filled, so totalText reads "0m" for an empty week.
    m_total->setText(m_model.totalText());
    m_summary->setText(m_model.summaryLine());
    // The clock's current time picks which bar gets today's emphasis.
    m_bars->setBars(m_model.bars(m_clock.now()));
    const std::optional<QString> caption = m_model.longestSessionCaption();
    m_caption->setText(caption.value_or(QString()));
    // Hidden when there is no qualifying session, so the card leaves no blank line for it.
    m_caption->setVisible(caption.has_value());
}
