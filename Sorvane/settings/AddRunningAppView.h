#pragma once

#include "about/SheetContent.h"
#include "settings/RunningApplicationSource.h"

#include <QList>

class AppState;
class InteractiveButton;
class MonitoredAppIconProvider;
class QVBoxLayout;

// The 320 × 400 sheet that adds a running application to the work apps. The list is read from the
// source when the sheet is built; picking an application adds it (switched on, as deep work) unless
// it is monitored already, and closes the sheet either way. The close button only closes it.
class AddRunningAppView final : public SheetContent {
    Q_OBJECT
public:
    static constexpr QSize sheetSize { 320, 400 };

    // The source may be null (nothing is listed); the icon provider may be null (the shared one).
    AddRunningAppView(AppState& appState, RunningApplicationSource* source, MonitoredAppIconProvider* icons = nullptr,
        QWidget* parent = nullptr);

    const QList<RunningApplicationInfo>& applications() const { return m_applications; }
    InteractiveButton* closeButton() const { return m_close; }
    InteractiveButton* row(int index) const { return m_rows.value(index); }

    void pick(const RunningApplicationInfo& application);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return sheetSize; }

private:
    AppState& m_appState;
    QList<RunningApplicationInfo> m_applications;
    QList<InteractiveButton*> m_rows;
    InteractiveButton* m_close { nullptr };
};
