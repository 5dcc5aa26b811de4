#include "app/online/ServiceRequest.h"

#include "app/core/InstallationConfig.h"
#include "app/core/SettingsStore.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

QString ServiceRequest::host()
{
    const QSettings settings = SettingsStore::open();
    return settings.value(QStringLiteral("HOST"), InstallationConfig::instance().serviceHost()).toString();
}

QUrl ServiceRequest::url(const QString &path, const Query &query)
{
    QUrl url(host() + path);
    // Encoded here, so that QUrlQuery keeps "%2B", "%26" and "%23" as they
    // are instead of reading them as delimiters.
    QUrlQuery items;
    for (const auto &item : query) {
        const QString value = QString::fromLatin1(QUrl::toPercentEncoding(item.second));
        // QUrlQuery writes a null value as "key" alone; an empty one as "key=".
        items.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first)),
                           value.isNull() ? QStringLiteral("") : value);
    }
    url.setQuery(items);
    return url;
}

ServiceRequest::Query ServiceRequest::songQuery(const QString &songId, const QString &title, const QString &singer,
                                                const QString &album)
{
    return {{QStringLiteral("songid"), songId},
            {QStringLiteral("musicName"), title},
            {QStringLiteral("personName"), singer},
            {QStringLiteral("albumsName"), album}};
}

void ServiceRequest::prepare(QNetworkRequest &request, const QUrl &url, int timeoutMs)
{
    request.setUrl(url);
    request.setTransferTimeout(timeoutMs);
}

QString ServiceRequest::errorText(const QNetworkReply *reply)
{
    // The transfer time-out aborts the reply; nothing else here cancels one.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("Request timed out");
    QString text = reply->errorString();
    for (const QUrl &url : {reply->url(), reply->request().url()}) {
        if (url.isEmpty())
            continue;
        const QString bare = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                 .toString();
        for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
            text.replace(form, bare);
    }
    // Whatever form remains: cut a query or fragment off any address.
    static const QRegularExpression address(QStringLiteral("(https?://[^\\s?#]*)[?#]\\S*"));
    text.replace(address, QStringLiteral("\\1"));
    return text;
}
