#pragma once

// How the service client builds and judges its requests: the base address
// from the "HOST" setting at every request, every query value
// percent-encoded, a transfer time-out on every request, and error texts
// that never carry the query (it holds the password cipher text).

#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkReply;

class ServiceRequest
{
public:
    // A request that makes no progress for this long fails.
    static constexpr int kMemberTimeoutMs = 30000; // login and favourites
    static constexpr int kDataTimeoutMs = 15000;   // lyrics, pictures, free-listen list

    typedef QList<QPair<QString, QString>> Query;

    // The "HOST" setting, or the installation's service address when unset.
    static QString host();

    // host() + path with the query items in order, each value encoded in
    // full ("&", "#", "+", "%" and non-ASCII included).
    static QUrl url(const QString &path, const Query &query);

    // The query that names one song: songid, musicName, personName, albumsName.
    static Query songQuery(const QString &songId, const QString &title, const QString &singer, const QString &album);

    // Points request at url with a transfer time-out.
    static void prepare(QNetworkRequest &request, const QUrl &url, int timeoutMs);

    // The reply's error text with every form of its URL reduced to scheme,
    // host and path. A time-out reads as such.
    static QString errorText(const QNetworkReply *reply);
};
