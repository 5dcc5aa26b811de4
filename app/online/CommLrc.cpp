/*
 * Asks the service for one song's lyrics, parses the reply and stores the result, keeping the
 * request's fields in members until the reply comes, because the file path is built from singer
 * and title and both signals carry the song id.
 */
#include "app/online/CommLrc.h"

#include "app/lyrics/CLrcPrase.h"
#include "app/online/OnlineFiles.h"
#include "app/online/ServiceRequest.h"

CommLrc::CommLrc()
    : ServiceClient(ServiceRequest::kDataTimeoutMs)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CommLrc::LRCcontent);
}

void CommLrc::DownLoadLRC(const QString &title, const QString &singer, const QString &songId, const QString &album)
{
    if (title.isEmpty() && singer.isEmpty() && songId.isEmpty() && album.isEmpty()) {
        fail();
        return;
    }
    m_songId = songId;
    m_title = title;
    m_singer = singer;
    m_album = album;
    send(ServiceRequest::url(QStringLiteral("/miniportal2/getLyricAction!getLyric.action"),
                             ServiceRequest::songQuery(songId, title, singer, album)));
}

void CommLrc::LRCcontent(QNetworkReply *reply)
{
    // A superseded request says nothing, not even its failure.
    if (!isLatest(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        fail();
        return;
    }
    const QByteArray body = reply->readAll();
    const QByteArray lrc = body.isEmpty() ? QByteArray() : CLrcPrase(body).getLRC();
    const QString path = OnlineFiles::lyricsPath(m_singer, m_title);
    // Empty lyrics and a failed write end in the same failure signal. LRCContent goes out only
    // after the write succeeded, so its path names a stored file.
    if (lrc.isEmpty() || !OnlineFiles::write(path, lrc)) {
        fail();
        return;
    }
    emit LRCContent(path, m_songId);
}
