#include "app/online/CommArtistPic.h"

#include "app/online/OnlineFiles.h"
#include "app/online/ServiceRequest.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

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
    QNetworkReply *reply = send(m_picUrl);
    // Cut off as soon as it is too long, before it is held in memory whole;
    // on the next turn of the event loop, as a reply aborted inside its own
    // signal would be ended twice.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if ((received > kMaxBytes || total > kMaxBytes) && !reply->property("cutOff").toBool()) {
            reply->setProperty("cutOff", true);
            QMetaObject::invokeMethod(reply, [reply] {
                if (reply->isRunning())
                    reply->abort();
            }, Qt::QueuedConnection);
        }
    });
}

namespace {

// The size a picture declares in its header, read without decoding it.
bool declaredSizeFits(QImageReader &reader)
{
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() <= CommArtistPic::kMaxPixels;
}

} // namespace

bool CommArtistPic::acceptable(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return declaredSizeFits(reader) && !reader.read().isNull();
}

bool CommArtistPic::acceptableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0 || info.size() > kMaxBytes)
        return false;
    QImageReader reader(path);
    return declaredSizeFits(reader);
}

void CommArtistPic::GetPic(QNetworkReply *reply)
{
    if (!isLatest(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        fail();
        return;
    }
    const QByteArray body = reply->read(kMaxBytes + 1);
    // An error page sent with status 200 is not a picture, nor is one too
    // large to hold; the default picture stays.
    if (!acceptable(body)) {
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
