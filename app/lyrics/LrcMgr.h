#pragma once

// Finds a song's LRC file: the lyrics folder first, else the service,
// whose client stores what it fetches under the same name. One manager
// serves the whole program.

#include <QObject>
#include <QString>

class CommLrc;

class LrcMgr : public QObject
{
    Q_OBJECT

public:
    static LrcMgr *GetLrcMgrIns();
    ~LrcMgr() override;

    // Answers with Lrc or NoLrc, at once for a local file or a wholly empty
    // request, later for a download; a request without a title gets no
    // answer. A download's answer is passed on only while no later
    // request has come.
    void GetLrc(const QString &songId, const QString &title, const QString &artist, const QString &album);

    // <data folder>/LRC/ with the trailing slash.
    static QString s_softwareplace;

signals:
    void Lrc(QString path, QString songId);
    void NoLrc(QString reason, QString songId);

private slots:
    void NewLrc(const QString &path, const QString &songId);
    void NetwkError(const QString &reason, const QString &songId);

private:
    LrcMgr();
    bool downloadIsCurrent() const { return m_downloadRequest == m_requests; }

    static LrcMgr *s_lrcMgr;

    CommLrc *m_client;
    // Requests so far, and the one the client's pending download belongs to.
    quint64 m_requests = 0;
    quint64 m_downloadRequest = 0;
};
