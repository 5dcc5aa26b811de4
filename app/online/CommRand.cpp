/*
 * Requests a list of songs for a genre, parses the reply and emits either the songs or an error
 * text. The size limit works in two places: the progress handler stops a reply that is too long
 * while it arrives, and the reply slot checks the XML limits when parsing gave no songs. A
 * property on the reply links the two.
 */
#include "app/online/CommRand.h"

#include "app/core/XmlLimits.h"
#include "app/online/ServiceRequest.h"

CommRand::CommRand()
    : ServiceClient(ServiceRequest::kDataTimeoutMs)
{
    Harmovo::registerCoreMetaTypes();
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CommRand::readMusicContent);
}

QUrl CommRand::GetMusicUrl(const QString &genre, int count)
{
    return ServiceRequest::url(QStringLiteral("/miniportal2/anyListenAction!obtainAnyListen.action"),
                               {{QStringLiteral("color"), genre}, {QStringLiteral("num"), QString::number(count)}});
}

namespace {
const char *const kTooLarge = "harmovoTooLarge";
const QString kRefused = QStringLiteral("Reply refused: too large or too wide");
} // namespace

void CommRand::DownRandMusicLst(const QString &genre, int count)
{
    QNetworkReply *reply = send(GetMusicUrl(genre, count));
    // By the announced length, else by what has arrived: the whole body
    // would wait in the reply's buffer.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // An unannounced length arrives as a total of -1, and then only the received count can
        // pass the limit. The property is set before abort(), because abort() makes the reply
        // finish and readMusicContent must already find the mark.
        if ((received > kMaxReplyBytes || total > kMaxReplyBytes) && !reply->property(kTooLarge).toBool()) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
}

void CommRand::readMusicContent(QNetworkReply *reply)
{
    if (!isLatest(reply))
        return;
    // Tested before error(): an aborted reply also carries a network error, which would hide the
    // real reason.
    if (reply->property(kTooLarge).toBool()) {
        emit NetwkError(kRefused);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit NetwkError(ServiceRequest::errorText(reply));
        return;
    }
    const QByteArray body = reply->readAll();
    const QList<MB::MusicInfor> songs = m_parser.GetRandMusicList(body);
    if (!songs.isEmpty())
        emit ReadFinish(songs);
    else if (XmlLimits::refused(XmlLimits::scan(body)))
        emit NetwkError(kRefused);  // a refused reply is a failed request
}
