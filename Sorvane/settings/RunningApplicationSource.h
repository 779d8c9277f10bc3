#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// One application with a window open right now, as the desktop reports it. Everything but `regular`
// comes from other programs and is untrusted.
struct RunningApplicationInfo {
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;
    // An ordinary application with a taskbar entry (not a panel, dock, tool window or background helper).
    bool regular { false };
    std::optional<QImage> icon;
};

// The applications running now. Header-only so that the platform layer can implement it without
// linking the views; the X11 implementation lives in Sorvane/platform/.
class RunningApplicationSource {
public:
    virtual ~RunningApplicationSource() = default;

    // Read synchronously each time it is asked; one entry per window, in no particular order.
    virtual QList<RunningApplicationInfo> runningApplications() = 0;
};
