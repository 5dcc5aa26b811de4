#pragma once

// The hosts whose pages the program trusts: the service ("HOST") and the
// portal host. Only their frames get the JavaScript bridge; a host is its
// scheme, name and port, so another server on the same machine is foreign.

#include <QString>
#include <QUrl>

class QObject;
class QWebFrame;
class QWebSecurityOrigin;

class WebHosts
{
public:
    // The installation's portal host ("scheme://host[:port]"), unless a
    // test has set another.
    static QString portalHost();
    static void setPortalHostForTesting(const QString &host);
    // The advert host of the banner, likewise.
    static QString advertHost();
    static void setAdvertHostForTesting(const QString &host);

    // Whether url has the scheme, host and port of "HOST" or the portal host.
    static bool isServiceUrl(const QUrl &url);

    // Whether a page's song, link or download address may be used: http and
    // https only.
    static bool isWebUrl(const QUrl &url);

    // Whether a document's origin (scheme, host, port) is a trusted host's.
    static bool isServiceOrigin(const QWebSecurityOrigin &origin);

    // Gives frame the bridge as window object "Vantor" when the document
    // now starting in it has a trusted host's origin; true when it did.
    static bool offerBridge(QWebFrame *frame, QObject *bridge);
};
