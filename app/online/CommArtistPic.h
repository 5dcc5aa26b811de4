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

    // A reply longer than this is cut off and refused: an artist's photo or
    // the advert is some hundred kilobytes.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    // A picture declaring more pixels than this is refused before it is
    // decoded (at 4 bytes a pixel, 64 MiB).
    static constexpr qint64 kMaxPixels = 4096LL * 4096;

    // Whether bytes hold a picture of an acceptable declared size that
    // decodes; only such a picture is stored and shown.
    static bool acceptable(const QByteArray &bytes);
    // The same limits for a stored picture, from its size and header only.
    static bool acceptableFile(const QString &path);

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
