/*
 * Shows the update flow as non-modal message boxes: the offer, a download note, the result and
 * errors. Each box deletes itself when closed. m_current tracks the offer and m_progress the
 * download note, and each new step closes the box it replaces. The offer answers its reply
 * callback at most once, and answers Later if the box goes away unanswered.
 */
#include "platform/UpdateDialogs.h"

#include "model/L10n.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {

QMessageBox* makeBox(QMessageBox::Icon icon, const QString& text, const QString& informativeText)
{
    auto* box = new QMessageBox(icon, L10n::text("update.window.title", "Software Update"), text);
    box->setInformativeText(informativeText);
    // Closing a box deletes it, so callers never delete one themselves.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Plain text keeps versions and paths from being read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void present(QMessageBox* box)
{
    box->show();
    box->raise();
    // raise and activateWindow bring a box that is already shown back to the front.
    box->activateWindow();
}

}

UpdateDialogs::~UpdateDialogs()
{
    // With WA_DeleteOnClose, closing also deletes these boxes.
    if (m_current)
        m_current->close();
    closeProgress();
}

void UpdateDialogs::showUpdateFound(const AppcastItem& item, bool, std::function<void(Choice)> reply)
{
    // Closing an earlier offer answers it with Later through its destroyed handler, unless it was
    // already answered.
    if (m_current)
        m_current->close();
    QMessageBox* box = makeBox(QMessageBox::Information,
        L10n::text("update.found.text", "Sorvane %1 is available.").arg(item.version),
        L10n::text("update.found.detail",
            "Sorvane downloads the update, checks its signature and shows you where the file is. "
            "Nothing is installed without you."));
    QPushButton* download = box->addButton(L10n::text("update.found.download", "Download"), QMessageBox::AcceptRole);
    box->addButton(L10n::text("update.found.later", "Later"), QMessageBox::RejectRole);
    box->setDefaultButton(download);
    // One answer, whichever way the box goes away.
    auto answer = std::make_shared<std::function<void(Choice)>>(std::move(reply));
    QObject::connect(box, &QMessageBox::buttonClicked, box, [answer, download](QAbstractButton* button) {
        if (auto once = std::exchange(*answer, nullptr))
            once(button == download ? Choice::download : Choice::later);
    });
    QObject::connect(box, &QObject::destroyed, [answer] {
        if (auto once = std::exchange(*answer, nullptr))
            once(Choice::later);
    });
    m_current = box;
    present(box);
}

void UpdateDialogs::raise()
{
    if (m_current)
        present(m_current);
    else if (m_progress)
        present(m_progress);
}

void UpdateDialogs::showUpToDate(const QString& currentVersion)
{
    present(makeBox(QMessageBox::Information, L10n::text("update.current.text", "You're up to date."),
        L10n::text("update.current.detail", "Sorvane %1 is the newest version available.").arg(currentVersion)));
}

void UpdateDialogs::showError(UpdateError error)
{
    closeProgress();
    present(
        makeBox(QMessageBox::Warning, L10n::text("update.error.text", "The update failed."), updateErrorText(error)));
}

void UpdateDialogs::showDownloading(const AppcastItem& item)
{
    closeProgress();
    m_progress = makeBox(QMessageBox::NoIcon,
        L10n::text("update.downloading.text", "Downloading Sorvane %1…").arg(item.version), QString());
    // Its Close button only closes the note.
    m_progress->setStandardButtons(QMessageBox::Close);
    present(m_progress);
}

void UpdateDialogs::showUpdateReady(const AppcastItem& item, const QString& path)
{
    closeProgress();
    QMessageBox* box = makeBox(QMessageBox::Information,
        L10n::text("update.ready.text", "Sorvane %1 is downloaded and its signature is valid.").arg(item.version),
        L10n::text("update.ready.detail", "The file is %1. Install it the way you installed Sorvane, then restart it.")
            .arg(QDir::toNativeSeparators(path)));
    QPushButton* showFolder
        = box->addButton(L10n::text("update.ready.show_folder", "Show in Folder"), QMessageBox::ActionRole);
    QPushButton* openPage = nullptr;
    // Without a valid page the button is not added, and openPage stays null for the check in the
    // handler.
    if (item.page.isValid())
        openPage = box->addButton(L10n::text("update.ready.open_page", "Open Download Page"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Close);
    // Captured by value, because the handler runs after this call has returned.
    const QString folder = QFileInfo(path).absolutePath();
    const QUrl page = item.page;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [showFolder, openPage, folder, page](QAbstractButton* b) {
        // The folder, never the file: opening it could run it.
        if (b == showFolder)
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        else if (openPage && b == openPage)
            QDesktopServices::openUrl(page);
    });
    present(box);
}

void UpdateDialogs::closeProgress()
{
    // The note deletes itself once closed.
    if (m_progress)
        m_progress->close();
}
