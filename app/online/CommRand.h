#pragma once

// Fetches the free-listen list: songs that the service chooses.

#include "app/core/MusicRecords.h"
#include "app/online/ServiceClient.h"
#include "app/playlists/MusicXmlParse.h"

#include <QUrl>

class CommRand : public ServiceClient
{
    Q_OBJECT
public:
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
