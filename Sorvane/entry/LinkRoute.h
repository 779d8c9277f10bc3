#pragma once

class QUrl;

// What a link handed to Sorvane does. Only the one route below does anything beyond bringing Sorvane
// forward; nothing a link carries is ever opened or run.
enum class LinkRoute {
    activateOnly,
    // sorvane:///support/success, or an https link with exactly that path: the support page's thank-you.
    supportSuccess,
};

LinkRoute routeLink(const QUrl& url);
