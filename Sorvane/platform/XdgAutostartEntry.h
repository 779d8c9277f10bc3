#pragma once

#include "services/LoginItemService.h"

#include <QStringList>

// The application's XDG autostart entry, $XDG_CONFIG_HOME/autostart/com.sorvane.app.desktop. The entry
// counts as registered while the file exists and is neither hidden nor switched off.
class XdgAutostartEntry final : public LoginItemService {
public:
    // `program` is the executable to start, normally QCoreApplication::applicationFilePath().
    explicit XdgAutostartEntry(QString program);

    LoginItemStatus status() const override;
    // Writes the entry atomically: a crash never leaves a half-written file behind.
    Status<QString> registerItem() override;
    Status<QString> unregisterItem() override;

    // Read from the environment at every call.
    static QString standardPath();
    // The Exec= value for a command line, quoted and escaped so that the launcher gets back exactly
    // these arguments, whatever characters they hold.
    static QString execValue(const QStringList& commandLine);
    QByteArray entryText() const;

private:
    QString m_program;
};
