#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Writes the laid-out height of a view into a bound value, so that the popover can size its panel
// to the dashboard's natural height. Writes happen after the current layout pass, never during it,
// and changes of half a point or less are ignored so that layout jitter never resizes the panel.
class MeasuredHeightReporter final : public QObject {
    Q_OBJECT
public:
    using Read = std::function<double()>;
    using Write = std::function<void(double)>;

    // Watches view (and is owned by it); read and write are the binding.
    MeasuredHeightReporter(QWidget* view, Read read, Write write);

    // Whether a measured height is worth writing over the bound one.
    static bool shouldReport(double bound, double measured);

    // The report step: schedules the write after the current pass, checking once more before writing.
    void report(double measured);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    Read m_read;
    Write m_write;
};

// Attaches a MeasuredHeightReporter to the view.
MeasuredHeightReporter* measuredHeight(
    QWidget* view, MeasuredHeightReporter::Read read, MeasuredHeightReporter::Write write);
