#include "app/online/RecRandThread.h"

#include "app/online/CommRand.h"

RecRandThread::RecRandThread()
{
    moveToThread(this);
    start();
}

void RecRandThread::DownLoadList(const QString &genre, int count)
{
    QMetaObject::invokeMethod(this, [this, genre, count] {
        if (m_worker)
            m_worker->DownRandMusicLst(genre, count);
    }, Qt::QueuedConnection);
}

void RecRandThread::run()
{
    // Made here, so that it and its network manager belong to this thread,
    // and ended here, before the thread does.
    CommRand worker;
    connect(&worker, &CommRand::ReadFinish, this, &RecRandThread::SendRandMusicLst, Qt::DirectConnection);
    connect(&worker, &CommRand::NetwkError, this, &RecRandThread::NetwkError, Qt::DirectConnection);
    m_worker = &worker;
    exec();
    m_worker = nullptr;
}
