#pragma once

// The thread manager: owns the free-listen and picture threads, passes
// requests to them and re-emits their results from one object.

#include "app/core/MusicRecords.h"

#include <QObject>
#include <QUrl>

class PicDownloadThread;
class RecRandThread;

class CThreadMgr : public QObject
{
    Q_OBJECT
public:
    static CThreadMgr *GetThreadMgr();
    ~CThreadMgr() override;

    void DownRandMusicLst(const QString &genre, int count);
    void DownArtistPic(const QString &songId, const QString &title, const QString &singer, const QString &album);
    void DownADPic(const QUrl &url);

    // Ask a thread's event loop to quit and wait for it, at most
    // kStopWaitMs; a download in progress is abandoned.
    void KillRandThread();
    void KillPicThread();

    RecRandThread *randThread() const { return m_randThread; }
    PicDownloadThread *picThread() const { return m_picThread; }

    static const unsigned long kStopWaitMs = 5000;

signals:
    void SendRandMusicLst(QList<MB::MusicInfor> songs);
    void NetworkError(QString text);
    void SendArtPic(QString path, QString songId);
    void SendADPic(QString path);
    void NoArtPic(QString reason, QString songId);
    void NoADPic(QString reason);

private slots:
    void GetRandMusicLst(const QList<MB::MusicInfor> &songs);

private:
    CThreadMgr();
    // Stops both threads when the application ends.
    static void stopThreads();

    RecRandThread *m_randThread;
    PicDownloadThread *m_picThread;
    static CThreadMgr *s_threadMgr;
};
