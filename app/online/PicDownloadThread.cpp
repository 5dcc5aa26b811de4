/*
 * Carries picture requests into the thread's event loop and sorts the results on the way out.
 * Requests arrive as a queued signal or a queued call and reach the worker that run() creates. Its
 * results come back through SendPic and NoPic, which split them by id into advert and artist
 * signals.
 */
#include "app/online/PicDownloadThread.h"

#include "app/online/CommArtistPic.h"

PicDownloadThread::PicDownloadThread()
{
    // The connection type is decided at each emit: from another thread, GetArtPic2 is queued into
    // this one.
    connect(this, &PicDownloadThread::DownloadArtistUrl, this, &PicDownloadThread::GetArtPic2);
    moveToThread(this);
    start();
}

PicDownloadThread::~PicDownloadThread()
{
    delete m_worker;
}

void PicDownloadThread::GetArtPic(const QString &songId, const QString &title, const QString &singer,
                                  const QString &album)
{
    emit DownloadArtistUrl(songId, title, singer, album);
}

void PicDownloadThread::GetADPic(const QUrl &url)
{
    QMetaObject::invokeMethod(this, [this, url] {
        // Checked when the call runs, not when it is queued, since the worker exists only while
        // run() is active.
        if (m_worker)
            m_worker->DownloadADUrl(url);
    }, Qt::QueuedConnection);
}

void PicDownloadThread::GetArtPic2(const QString &songId, const QString &title, const QString &singer,
                                   const QString &album)
{
    if (!songId.isEmpty() && m_worker)
        m_worker->DownloadArtistUrl(songId, title, singer, album);
}

void PicDownloadThread::SendPic(const QString &path, const QString &songId)
{
    if (songId.isEmpty())
        return;
    // Advert pictures share the worker's signals with artist pictures, and only the reserved id
    // tells them apart.
    if (songId == CommArtistPic::advertId())
        emit SendADPic(path);
    else
        emit SendArtPic(path, songId);
}

void PicDownloadThread::NoPic(const QString &reason, const QString &songId)
{
    if (songId.isEmpty())
        return;
    if (songId == CommArtistPic::advertId())
        emit NoADPic(reason);
    else
        emit NoArtPic(reason, songId);
}

void PicDownloadThread::run()
{
    if (!m_worker) {
        // Created in run() so that it belongs to this thread; its parent lives here too, as Qt
        // requires of parent and child.
        m_worker = new CommArtistPic(this);
        connect(m_worker, &CommArtistPic::PIC, this, &PicDownloadThread::SendPic);
        connect(m_worker, &CommArtistPic::NoPIC, this, &PicDownloadThread::NoPic);
    }
    exec();
    // The request and its network manager end in the thread they lived in;
    // a download still running is abandoned without a signal.
    delete m_worker;
    // Cleared so that the destructor's delete does nothing and a later run() makes a new worker.
    m_worker = nullptr;
}
