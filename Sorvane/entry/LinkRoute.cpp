/*
 * Classifies a link handed to Sorvane as either the support thank-you route or a plain activation.
 */
#include "entry/LinkRoute.h"

#include <QUrl>

LinkRoute routeLink(const QUrl& url)
{
    static const QString supportSuccessPath = QStringLiteral("/support/success");
    if (!url.isValid() || url.path(QUrl::FullyEncoded) != supportSuccessPath)
        return LinkRoute::activateOnly;
    const QString scheme = url.scheme().toLower();
    // For the sorvane scheme, any host, user info or port makes it activate-only; for https, any
    // host is accepted.
    if (scheme == QLatin1String("sorvane") && url.host().isEmpty() && url.userInfo().isEmpty() && url.port() == -1)
        return LinkRoute::supportSuccess;
    if (scheme == QLatin1String("https"))
        return LinkRoute::supportSuccess;
    return LinkRoute::activateOnly;
}
