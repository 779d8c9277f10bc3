/*
 * Declares the bar-row widget and the fixed geometry shared by its size hint and its painting; bar
 * heights, colours and letters come from WeeklyReflectionModel.
 */
#pragma once

#include "history/WeeklyReflectionModel.h"

#include <QWidget>
#include <vector>

// The week's seven bars on a 36-point row, each over its narrow weekday letter.
class WeeklyBarsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double barWidth = 10;
    static constexpr double barCornerRadius = 3;
    // Gap between neighbouring cells, counted the same way in sizeHint and paintEvent.
    static constexpr double cellSpacing = 8;
    static constexpr double letterGap = 6;

    explicit WeeklyBarsView(QWidget* parent = nullptr);

    void setBars(std::vector<WeeklyReflectionModel::Bar> bars);
    const std::vector<WeeklyReflectionModel::Bar>& bars() const { return m_bars; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WeeklyReflectionModel::Bar> m_bars;
};
