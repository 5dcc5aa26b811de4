#pragma once

// Fetches a song's lyrics from the service and stores them as
// LRC/<singer>-<title>.lrc.

#include "app/online/ServiceClient.h"

class CommLrc : public ServiceClient
{
    Q_OBJECT
public:
    CommLrc();

    void DownLoadLRC(const QString &title, const QString &singer, const QString &songId, const QString &album);

signals:
    void LRCContent(QString path, QString songId);
    void NetwkError(QString reason, QString songId);

private slots:
    void LRCcontent(QNetworkReply *reply);

private:
    void fail() { emit NetwkError(QStringLiteral("No Lrc"), m_songId); }

    QString m_songId;
    QString m_title;
    QString m_singer;
    QString m_album;
};
