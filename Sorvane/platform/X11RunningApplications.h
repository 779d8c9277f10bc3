#pragma once

#include "settings/RunningApplicationSource.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

class DesktopAppResolver;
class XcbConnection;

// The applications whose windows the window manager lists in the root window's _NET_CLIENT_LIST, each
// resolved to its identity by the desktop-app resolver. A window counts as a regular application when
// it is a normal (or untyped) window that does not ask to stay out of the taskbar. Its icon is the
// _NET_WM_ICON image closest to iconPixelSize. Everything read is untrusted and bounded in size.
class X11RunningApplications final : public RunningApplicationSource {
public:
    static constexpr int iconPixelSize = 44;
    // Larger client lists and icon properties are cut off.
    static constexpr int maxWindows = 1024;
    static constexpr uint32_t maxIconBytes = 4 * 1024 * 1024;

    // None outside an X11 session. The resolver must outlive the source.
    static std::unique_ptr<X11RunningApplications> create(const DesktopAppResolver& resolver);
    // Over a connection already open (tests).
    X11RunningApplications(std::unique_ptr<XcbConnection> connection, const DesktopAppResolver& resolver);
    ~X11RunningApplications() override;

    QList<RunningApplicationInfo> runningApplications() override;

    // The image of a _NET_WM_ICON value (width, height, then ARGB pixels, repeated per size) whose
    // size is closest to pixelSize, preferring larger ones; none when the value holds no valid image.
    static std::optional<QImage> iconFromProperty(const QByteArray& value, int pixelSize);

private:
    bool isRegular(xcb_window_t window);

    std::unique_ptr<XcbConnection> m_connection;
    const DesktopAppResolver& m_resolver;
    QString m_hostName;
};
