#pragma once

// Writes the task file from snapshots of the task list in a thread of its
// own, so that storing progress never stalls the window however long the
// list is. Each snapshot gets a serial number; a write never replaces the
// file with an older snapshot than the one it holds, and snapshots handed
// over while the writer is busy collapse into the newest. Every write is
// atomic, so a kill leaves the file whole.

#include "app/downloads/DownloadMusicTask.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DownloadTaskStore
{
public:
    // How long the destructor waits for a write in progress; a writer that
    // takes longer finishes on its own and then ends.
    static constexpr int kEndWaitMs = 2000;

    // The file's tasks are stored as storedForm() gives them.
    using Form = DownloadMusicTask (*)(DownloadMusicTask);
    DownloadTaskStore(const QString &path, Form form);
    ~DownloadTaskStore();
    DownloadTaskStore(const DownloadTaskStore &) = delete;
    DownloadTaskStore &operator=(const DownloadTaskStore &) = delete;

    // Hands a snapshot to the writer; returns at once with its serial.
    quint64 store(const QList<DownloadMusicTask> &tasks);
    // Writes a snapshot in the calling thread (the exit); a snapshot handed
    // over earlier and not yet written is then never written.
    bool storeNow(const QList<DownloadMusicTask> &tasks);
    // Waits at most ms until every snapshot handed over is written or
    // replaced by a newer one; false on time-out.
    bool flush(int ms);

    // The serial of the snapshot the file holds, 0 for none yet.
    quint64 writtenSerial() const;
    // Snapshots actually written, for checks.
    int writeCount() const;

    // For checks: called in the writer thread with the serial it is about
    // to write, before it writes.
    static std::function<void(quint64)> beforeWrite;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
