#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Collects every Qt log message of one category while it lives (the previous handler is restored
// afterwards). Messages of other categories still reach the previous handler.
class LogCapture {
public:
    struct Entry {
        QtMsgType type;
        QString message;
    };

    explicit LogCapture(const char* category);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Entry> entries() const;
    QStringList messages() const;
    bool contains(QtMsgType type, const QString& message) const;
    void clear();
};
