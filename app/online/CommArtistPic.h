#pragma once

// Fetches a singer's picture (or the advert picture) from the service and
// stores it as PIC/<singer> (PIC/1.jpg for the advert). Lives in the
// picture thread.

#include "app/online/ServiceClient.h"

#include <QUrl>

class CommArtistPic : public ServiceClient
{
    Q_OBJECT
public:
    explicit CommArtistPic(QObject *parent = nullptr);

    void DownloadArtistUrl(const QString &songId, const QString &title, const QString &singer, const QString &album);
    void DownloadADUrl(const QUrl &url);
    void DownloadPic();

    // The song id that marks the advert picture.
    static QString advertId() { return QStringLiteral("1"); }

signals:
    void PIC(QString path, QString songId);
    void NoPIC(QString reason, QString songId);

private slots:
    void GetPic(QNetworkReply *reply);

private:
    void fail() { emit NoPIC(QStringLiteral("No PIC"), m_songId); }

    QUrl m_picUrl;
    QString m_songId;
    QString m_title;
    QString m_singer;
    QString m_album;
};
