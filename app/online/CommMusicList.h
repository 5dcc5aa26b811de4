#pragma once

// The favourites transfer: uploads the user's favourites document and
// downloads the service's copy.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

class CommMusicList : public QObject
{
    Q_OBJECT
public:
    explicit CommMusicList(QObject *parent = nullptr);

    void Upload(const QString &userName, const QString &name, const QString &passwordCipher,
                const QByteArray &xml, const QString &userId);
    void Download(const QString &userName, const QString &name, const QString &passwordCipher,
                  const QString &userId);

    // A document whose root element is exactly "playlists", within XmlLimits.
    bool IsXmlFile(const QByteArray &body);

    // The transfer time-out of later requests; ServiceRequest::kMemberTimeoutMs by default.
    void setTimeout(int ms) { m_timeoutMs = ms; }

signals:
    void RecvUserData(QByteArray body);
    void DdError(QString text);
    void UpError(QString text);
    void UploadSucc(QString text);
    void ServNoData(QString text = QStringLiteral("服务器没有数据"));

private slots:
    void ReadData(QNetworkReply *reply);

private:
    QUrl accountUrl(const QString &path, const QString &userName, const QString &name,
                    const QString &passwordCipher, const QString &userId) const;

    QNetworkAccessManager m_manager;
    QNetworkRequest m_downloadRequest;
    QNetworkRequest m_uploadRequest;
    QPointer<QNetworkReply> m_download;
    QPointer<QNetworkReply> m_upload;
    bool m_downloadFailed = false;
    int m_timeoutMs;
};
