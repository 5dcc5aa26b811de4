#include "app/online/RecRandThread.h"

#include "app/online/CommRand.h"

RecRandThread::RecRandThread()
{
    moveToThread(this);
    m_worker = new CommRand;
    connect(m_worker, &CommRand::ReadFinish, this, &RecRandThread::SendRandMusicLst, Qt::DirectConnection);
    connect(m_worker, &CommRand::NetwkError, this, &RecRandThread::NetwkError, Qt::DirectConnection);
    start();
}

RecRandThread::~RecRandThread()
{
    delete m_worker;
}

void RecRandThread::DownLoadList(const QString &genre, int count)
{
    m_worker->DownRandMusicLst(genre, count);
}
