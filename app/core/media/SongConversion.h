#pragma once

// Turns files into song records on a thread of its own, so that reading the
// tags of thousands of files never holds up the GUI thread. The songs come
// back in the thread that asked. One conversion runs at a time.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QObject>

#include <functional>

class QThread;

class SongConversion : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<QList<MB::MusicInfor>()>;

    explicit SongConversion(QObject *parent = nullptr);
    // Waits for a running conversion; its songs are dropped.
    ~SongConversion() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Runs work on the conversion's thread; converted() follows. Refused
    // (false) while a conversion runs.
    bool start(Work work);

    // Runs work on a thread of its own and waits, turning the event loop
    // meanwhile with user input and socket events held back, as the folder
    // scan does.
    static QList<MB::MusicInfor> runWaiting(Work work);

signals:
    void converted(QList<MB::MusicInfor> songs);

private:
    void finish(QThread *thread, const QList<MB::MusicInfor> &songs);

    QThread *m_thread = nullptr;
};
