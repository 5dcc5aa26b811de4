/*
 * Both open() forms pass through isWebAddress(), so an address that fails its test never reaches
 * the desktop service and open() returns false.
 */
#include "app/core/WebLink.h"

#include <QDesktopServices>
#include <QUrl>

namespace WebLink {

bool open(const QString &address)
{
    return open(QUrl(address.trimmed(), QUrl::TolerantMode));
}

bool open(const QUrl &url)
{
    return isWebAddress(url) && QDesktopServices::openUrl(url);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace WebLink
