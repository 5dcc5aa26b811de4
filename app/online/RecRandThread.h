#pragma once

// The free-listen thread object. Its request lives in the creating (GUI)
// thread and runs there; the thread itself only runs an idle event loop.

#include "app/core/MusicRecords.h"

#include <QThread>

class CommRand;

class RecRandThread : public QThread
{
    Q_OBJECT
public:
    RecRandThread();
    ~RecRandThread() override;

    void DownLoadList(const QString &genre, int count);
    CommRand *worker() const { return m_worker; }

signals:
    void SendRandMusicLst(QList<MB::MusicInfor> songs);
    void NetwkError(QString text);

private:
    CommRand *m_worker;
};
