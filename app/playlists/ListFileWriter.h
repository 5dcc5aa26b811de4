#pragma once

// Writes play-list files on a thread of its own, so that an edit of a long
// list (a song start marks its song and rewrites the whole file) costs the
// GUI thread a copy of the list, not the document. Writes of one file are
// coalesced: a list edited again before its file was written is written once,
// with its latest songs. Every write is atomic, as a direct one, so a process
// killed meanwhile leaves the file as it was last written.
//
// Writes are deferred only once the program switches them on; until then
// (and after shutdown) a scheduled write happens at once in the caller's
// thread. Whoever reads, renames, removes or writes a list file directly
// first settles it: its pending write goes to disk before.

#include "app/core/MusicRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

class ListFileWriter
{
public:
    // One whole list file as MusicXmlParse::SaveListMode writes it.
    struct Job
    {
        QList<MB::MusicInfor> songs;
        QString path;
        QString name;
        int index = 0;
        bool isDefault = false;
        QDateTime time;
    };

    static ListFileWriter &instance();

    // On: later writes go to the writer's thread. Off: it finishes what is
    // pending, ends its thread, and writes happen at once again.
    void setDeferred(bool on);
    bool isDeferred() const;

    // Writes the file now or on the writer's thread. The result is the
    // write's own when it ran at once, true when it was handed over.
    bool write(Job job);
    // Drops a pending write of the file (a newer whole write follows from
    // the caller) and waits for one that is running.
    void discard(const QString &path);
    // Returns when the file has no write pending or running.
    void settle(const QString &path);
    // Returns when no file has.
    void settleAll();

    // Where a deferred write moved a broken file at path aside, or empty.
    QString takeBrokenFile(const QString &path);

    ~ListFileWriter();

private:
    ListFileWriter();
    void run();
    bool onWriterThread() const;
    bool isRunning(const QString &path) const { return m_busy && m_running == path; }
    void stopThread();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QHash<QString, Job> m_pending;
    QList<QString> m_order;  // paths with a pending write, oldest first
    QString m_running;       // the path being written while busy
    bool m_busy = false;
    QHash<QString, QString> m_broken;
    bool m_deferred = false;
    bool m_stopping = false;
    std::thread m_thread;
};
