#include "app/online/CommRand.h"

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

void CommRand::DownRandMusicLst(const QString &genre, int count)
{
    send(GetMusicUrl(genre, count));
}

void CommRand::readMusicContent(QNetworkReply *reply)
{
    if (!isLatest(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        emit NetwkError(ServiceRequest::errorText(reply));
        return;
    }
    const QList<MB::MusicInfor> songs = m_parser.GetRandMusicList(reply->readAll());
    if (!songs.isEmpty())
        emit ReadFinish(songs);
}
