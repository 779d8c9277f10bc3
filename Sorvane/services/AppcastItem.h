#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One release offered by the update feed, as checked by Appcast::parse().
struct AppcastItem {
    QString version; // shown to the user, e.g. "1.2.0"
    QString build; // build number, e.g. "42"
    QUrl url; // https address of the update file
    qint64 length { 0 }; // exact size of the update file in bytes
    QByteArray signature; // 64-byte Ed25519 signature of the whole file
    QUrl page; // optional https download page for the release
};
