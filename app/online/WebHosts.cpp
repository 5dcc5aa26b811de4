#include "app/online/WebHosts.h"

#include "app/core/InstallationConfig.h"
#include "app/core/WebLink.h"
#include "app/online/ServiceRequest.h"

#include <QWebFrame>
#include <QWebSecurityOrigin>

namespace {

QString &portalOverride()
{
    static QString host;
    return host;
}

QString &advertOverride()
{
    static QString host;
    return host;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return !a.host().isEmpty() && scheme == b.scheme().toLower()
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

} // namespace

QString WebHosts::portalHost()
{
    const QString &forced = portalOverride();
    return forced.isEmpty() ? InstallationConfig::instance().portalHost() : forced;
}

void WebHosts::setPortalHostForTesting(const QString &host)
{
    portalOverride() = host;
}

QString WebHosts::advertHost()
{
    const QString &forced = advertOverride();
    return forced.isEmpty() ? InstallationConfig::instance().advertHost() : forced;
}

void WebHosts::setAdvertHostForTesting(const QString &host)
{
    advertOverride() = host;
}

bool WebHosts::isServiceUrl(const QUrl &url)
{
    if (!isWebUrl(url))
        return false;
    return sameOrigin(url, QUrl(ServiceRequest::host())) || sameOrigin(url, QUrl(portalHost()));
}

bool WebHosts::isWebUrl(const QUrl &url)
{
    return WebLink::isWebAddress(url);
}

bool WebHosts::isServiceOrigin(const QWebSecurityOrigin &origin)
{
    QUrl url;
    url.setScheme(origin.scheme());
    url.setHost(origin.host());
    // 0 (or -1) stands for the scheme's default port.
    if (origin.port() > 0)
        url.setPort(origin.port());
    return isServiceUrl(url);
}

bool WebHosts::offerBridge(QWebFrame *frame, QObject *bridge)
{
    // The origin of the document now starting in the frame: where it came
    // from after redirects, inherited by a blank document from its parent.
    // Not baseUrl(), which a page sets itself with <base href>, nor url(),
    // still empty for a child frame here.
    if (!frame || !isServiceOrigin(frame->securityOrigin()))
        return false;
    frame->addToJavaScriptWindowObject(QStringLiteral("Vantor"), bridge);
    return true;
}
