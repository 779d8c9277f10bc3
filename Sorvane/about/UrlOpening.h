#pragma once

#include <QUrl>

// Opens a web page in the desktop's default browser.
class UrlOpening {
public:
    virtual ~UrlOpening() = default;
    // False when the desktop could not open it.
    virtual bool openUrl(const QUrl& url) = 0;
};

// Through the desktop's URL handler (xdg-open and the portal, as Qt chooses).
class DesktopUrlOpener final : public UrlOpening {
public:
    bool openUrl(const QUrl& url) override;
};
