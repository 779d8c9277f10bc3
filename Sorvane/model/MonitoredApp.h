#pragma once

#include "model/AppCategory.h"
#include "model/DecodingError.h"
#include "model/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// An application whose time in the foreground counts as work. Every entry the program creates has
// id == bundleIdentifier, because lists are searched by id with a bundle identifier in hand. Bundle
// identifiers are the canonical ones (such as "com.microsoft.VSCode"), whatever the desktop calls the app.
//
// Construct with all five fields, in declaration order.
struct MonitoredApp {
    QString id;
    QString name;
    QString bundleIdentifier;
    bool isEnabled { false };
    AppCategory category { AppCategory::deepWork };

    // All five fields: two entries that differ only in isEnabled are different.
    bool operator==(const MonitoredApp&) const = default;

    // The stored object: "id", "name", "bundleIdentifier", "isEnabled" and "category" (its code).
    QJsonObject toJson() const;
    // Strict reading of one stored object: "id", "name" and "bundleIdentifier" must be strings and
    // "isEnabled" a boolean; a missing or null "category" reads as deepWork, any other value must be a
    // category code. Members in any order; unknown members are ignored. codingPath only labels the error.
    static Result<MonitoredApp, DecodingError> fromJson(const QJsonValue& json, const QString& codingPath = {});

    // The stored list: one compact UTF-8 JSON array of such objects.
    static QByteArray encodeList(const QList<MonitoredApp>& apps);
    // All or nothing: anything but a JSON array, or one element that fails fromJson, fails the whole list.
    static Result<QList<MonitoredApp>, DecodingError> decodeList(const QByteArray& json);

    // The nineteen built-in work apps, all enabled, built on first use and shared for the rest of the run.
    static const QList<MonitoredApp>& defaultApps();
};

size_t qHash(const MonitoredApp& app, size_t seed = 0) noexcept;

template<> struct std::hash<MonitoredApp> {
    size_t operator()(const MonitoredApp& app) const noexcept { return qHash(app); }
};
