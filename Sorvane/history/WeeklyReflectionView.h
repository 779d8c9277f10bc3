#pragma once

#include "history/QueuedReload.h"
#include "history/WeeklyReflectionModel.h"

#include <QWidget>
#include <functional>

class Clock;
class GlassCard;
class LineSpacedText;
class ModelContext;
class QLabel;
class WeeklyBarsView;

// "This week": the week's total focus, a summary line, a bar per day and a line about the longest
// session, or a quiet line when the week holds nothing yet. Reads the figures when first shown and
// whenever the host changes the refresh token.
class WeeklyReflectionView final : public QWidget {
    Q_OBJECT
public:
    using ContextSource = std::function<ModelContext*()>;

    WeeklyReflectionView(ContextSource contextSource, const Clock& clock, QWidget* parent = nullptr);

    int refreshToken() const { return m_queuedReload.refreshToken(); }
    void setRefreshToken(int token);
    void requestReload();
    // Reads the week's figures now; without a store the card shows the empty week.
    void loadMetrics();

    const WeeklyReflectionModel& model() const { return m_model; }
    bool showsEmptyState() const;
    QString totalText() const;
    QString captionText() const;
    QLabel* totalLabel() const { return m_total; }
    LineSpacedText* captionView() const { return m_caption; }
    int loadCount() const { return m_loadCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ContextSource m_contextSource;
    const Clock& m_clock;
    int m_loadCount { 0 };
    WeeklyReflectionModel m_model;
    QueuedReload m_queuedReload { this, [this] { loadMetrics(); } };

    QWidget* m_emptyState { nullptr };
    GlassCard* m_card { nullptr };
    QLabel* m_total { nullptr };
    QLabel* m_summary { nullptr };
    WeeklyBarsView* m_bars { nullptr };
    LineSpacedText* m_caption { nullptr };
};
