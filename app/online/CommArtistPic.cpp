#include "app/online/CommArtistPic.h"

#include "app/online/OnlineFiles.h"
#include "app/online/ServiceRequest.h"

#include <QImage>

CommArtistPic::CommArtistPic(QObject *parent)
    : ServiceClient(ServiceRequest::kDataTimeoutMs, parent)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CommArtistPic::GetPic);
}

void CommArtistPic::DownloadArtistUrl(const QString &songId, const QString &title, const QString &singer,
                                      const QString &album)
{
    if (songId.isEmpty() && title.isEmpty() && singer.isEmpty() && album.isEmpty()) {
        fail();
        return;
    }
    m_songId = songId;
    m_title = title;
    m_singer = singer;
    m_album = album;
    // A singer that names no file of its own can have no picture.
    if (songId != advertId() && OnlineFiles::picturePath(singer).isEmpty()) {
        fail();
        return;
    }
    m_picUrl = ServiceRequest::url(QStringLiteral("/miniportal2/getPersonPhotoAction!getPersonPhoto.action"),
                                   ServiceRequest::songQuery(songId, title, singer, album));
    DownloadPic();
}

void CommArtistPic::DownloadADUrl(const QUrl &url)
{
    m_picUrl = url;
    m_songId = advertId();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail();
        return;
    }
    DownloadPic();
}

void CommArtistPic::DownloadPic()
{
    send(m_picUrl);
}

void CommArtistPic::GetPic(QNetworkReply *reply)
{
    if (!isLatest(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        fail();
        return;
    }
    const QByteArray body = reply->readAll();
    // An error page sent with status 200 is not a picture.
    if (body.isEmpty() || QImage::fromData(body).isNull()) {
        fail();
        return;
    }
    const QString path = m_songId == advertId() ? OnlineFiles::advertPicturePath()
                                                : OnlineFiles::picturePath(m_singer);
    if (path.isEmpty() || !OnlineFiles::write(path, body)) {
        fail();
        return;
    }
    emit PIC(path, m_songId);
}
