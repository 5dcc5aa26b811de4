/*
 * Creates both worker threads on first use, hands requests straight to them and passes their
 * results on as its own signals. Free-listen results are queued to the manager's thread, while
 * found pictures are re-emitted in whichever thread reports them. Shutdown asks each event loop to
 * quit and then waits for it.
 */
#include "app/online/CThreadMgr.h"

#include "app/online/PicDownloadThread.h"
#include "app/online/RecRandThread.h"

#include <QCoreApplication>

CThreadMgr *CThreadMgr::s_threadMgr = nullptr;

CThreadMgr *CThreadMgr::GetThreadMgr()
{
    if (!s_threadMgr)
        s_threadMgr = new CThreadMgr;
    return s_threadMgr;
}

CThreadMgr::CThreadMgr()
{
    // A queued signal stores its arguments by registered type, so this comes before the
    // connections.
    Harmovo::registerCoreMetaTypes();

    // The free-listen results come from the list's own thread: queued to
    // this (GUI) thread, in the order they were emitted.
    m_randThread = new RecRandThread;
    connect(m_randThread, &RecRandThread::SendRandMusicLst, this, &CThreadMgr::GetRandMusicLst,
            Qt::QueuedConnection);
    connect(m_randThread, &RecRandThread::NetwkError, this, &CThreadMgr::NetworkError, Qt::QueuedConnection);

    m_picThread = new PicDownloadThread;
    // A slot connected directly to SendArtPic or SendADPic therefore also runs in the emitting
    // thread.
    connect(m_picThread, &PicDownloadThread::SendArtPic, this, &CThreadMgr::SendArtPic, Qt::DirectConnection);
    connect(m_picThread, &PicDownloadThread::SendADPic, this, &CThreadMgr::SendADPic, Qt::DirectConnection);
    connect(m_picThread, &PicDownloadThread::NoArtPic, this, &CThreadMgr::NoArtPic);
    connect(m_picThread, &PicDownloadThread::NoADPic, this, &CThreadMgr::NoADPic);

    // The threads must not outlive the application object.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &CThreadMgr::stopThreads);
    // Runs when the application object is destroyed, even if aboutToQuit was never emitted; a
    // second stop returns at once for a finished thread.
    qAddPostRoutine(&CThreadMgr::stopThreads);
}

CThreadMgr::~CThreadMgr()
{
    KillRandThread();
    KillPicThread();
    // Lets a later stopThreads() find null instead of a deleted manager.
    if (s_threadMgr == this)
        s_threadMgr = nullptr;
}

void CThreadMgr::stopThreads()
{
    if (s_threadMgr) {
        s_threadMgr->KillRandThread();
        s_threadMgr->KillPicThread();
    }
}

void CThreadMgr::DownRandMusicLst(const QString &genre, int count)
{
    m_randThread->DownLoadList(genre, count);
}

void CThreadMgr::DownArtistPic(const QString &songId, const QString &title, const QString &singer,
                               const QString &album)
{
    m_picThread->GetArtPic(songId, title, singer, album);
}

void CThreadMgr::DownADPic(const QUrl &url)
{
    m_picThread->GetADPic(url);
}

void CThreadMgr::KillRandThread()
{
    // Quit must come first: otherwise wait() would sit out its limit on an event loop nobody had
    // told to end.
    m_randThread->quit();
    m_randThread->wait(kStopWaitMs);
}

void CThreadMgr::KillPicThread()
{
    m_picThread->quit();
    m_picThread->wait(kStopWaitMs);
}

void CThreadMgr::GetRandMusicLst(const QList<MB::MusicInfor> &songs)
{
    emit SendRandMusicLst(songs);
}
