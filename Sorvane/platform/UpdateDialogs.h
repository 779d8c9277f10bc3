/*
 * Declares update windows shown as non-modal message boxes. Two guarded pointers, which turn null
 * by themselves once their box is destroyed, hold the box currently shown and the download
 * progress box.
 */
#pragma once

#include "services/UpdateUserDriving.h"

#include <QPointer>

class QMessageBox;

// The update windows as small non-modal message boxes.
class UpdateDialogs final : public UpdateUserDriving {
public:
    UpdateDialogs() = default;
    ~UpdateDialogs() override;

    void showUpdateFound(const AppcastItem& item, bool userInitiated, std::function<void(Choice)> reply) override;
    void raise() override;
    void showUpToDate(const QString& currentVersion) override;
    void showError(UpdateError error) override;
    void showDownloading(const AppcastItem& item) override;
    void showUpdateReady(const AppcastItem& item, const QString& path) override;

private:
    void closeProgress();

    QPointer<QMessageBox> m_current;
    QPointer<QMessageBox> m_progress;
};
