#pragma once

#include <QPointer>
#include <QWidget>

#include "about/SheetContent.h"

// Presents a sheet over a page: the page dims and stops taking input, and the sheet sits centred
// on it (from the top when it is taller than the page). Escape or the sheet's own close request
// dismisses it; the overlay then deletes itself and the sheet.
class SheetOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr double scrimOpacity = 0.45;

    // Takes ownership of the sheet.
    static SheetOverlay* present(QWidget* host, SheetContent* sheet);

    SheetContent* sheet() const { return m_sheet; }
    void dismiss();

signals:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SheetOverlay(QWidget* host, SheetContent* sheet);
    void placeSheet();

    QPointer<SheetContent> m_sheet;
    bool m_dismissed { false };
};
