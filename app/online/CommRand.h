#pragma once

// Fetches the free-listen list: songs that the service chooses. It lives in
// the free-listen thread, which also parses the reply.

#include "app/core/MusicRecords.h"
#include "app/online/ServiceClient.h"
#include "app/playlists/MusicXmlParse.h"

#include <QUrl>

class CommRand : public ServiceClient
{
    Q_OBJECT
public:
    // A list of twenty songs is a few kilobytes; a reply that grows past
    // this is abandoned as it arrives, a failed request.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    CommRand();

    void DownRandMusicLst(const QString &genre, int count);
    QUrl GetMusicUrl(const QString &genre, int count);

signals:
    void ReadFinish(QList<MB::MusicInfor> songs);
    void NetwkError(QString text);

private slots:
    void readMusicContent(QNetworkReply *reply);

private:
    MusicXmlParse m_parser;
};
