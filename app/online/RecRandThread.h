#pragma once

// The free-listen thread object. Its request and the request's network
// manager live in this thread: requests reach it queued, and the reply is
// read and parsed here, off the GUI thread. Results leave in request order.

#include "app/core/MusicRecords.h"

#include <QThread>

class CommRand;

class RecRandThread : public QThread
{
    Q_OBJECT
public:
    RecRandThread();

    // Queued to this thread; a request made before its loop runs waits.
    void DownLoadList(const QString &genre, int count);

signals:
    // Emitted in this thread.
    void SendRandMusicLst(QList<MB::MusicInfor> songs);
    void NetwkError(QString text);

protected:
    void run() override;

private:
    // Set and used only in this thread, while its loop runs.
    CommRand *m_worker = nullptr;
};
