#pragma once

// The state of one audio engine: the layer's stream, the last URL source,
// the reported length, the volume, the download of a URL stream and the
// memory block behind a cached song. Every operation runs in the thread
// that calls it (the GUI thread), and the layer's callbacks arrive in its
// download and update threads. The engine's own thread runs an event loop
// in which only CBassPlayer::openSource sets a source, while the caller
// makes no other call.
//
// Each stream set as the source gets a new number; the signals about a
// stream carry it, so that a receiver in another thread can tell a report
// of the present stream from one that was queued before the source changed.

#include "app/core/engine/PlayEngineBaseClass.h"
#include "platform/audio/HarmovoAudio.h"

#include <QByteArray>
#include <QMutex>
#include <QThread>

#include <memory>

class MusicCacheMgr;

class BassPlayerThread : public QThread
{
    Q_OBJECT

public:
    explicit BassPlayerThread(QObject *parent = nullptr);
    ~BassPlayerThread() override;

    void pause();
    void stop();
    void setVolume(qreal volume);
    int errorType();
    EngineState state();
    int currentTime();
    qreal volume() const;
    qint64 totalTime();
    void setSeek(int ms);
    void seek(int ms);

    // The number of the present stream.
    quint64 currentStream();
    // Whether a stream is loaded.
    bool hasStream();

    // Writes data to path atomically; true when the whole file was written.
    bool SaveData(const QString &path, const QByteArray &data);

    // The layer's callbacks; user is the stream's ticket (see StreamTicket).
    static void SyncPROC(HSYNC handle, DWORD channel, DWORD data, void *user);
    static void DownloadPROC(const void *buffer, DWORD length, void *user);

signals:
    void signalPlay();
    void signalSetSource(QString source);

    void stateChanged(EngineState newState, EngineState oldState);
    void streamEnded(quint64 stream);
    void volumeChanged(qreal volume);
    void totalTimeChanged(quint64 stream, qint64 ms);
    void bufferStatus(quint64 stream, int percent);

public slots:
    void slotPlay();
    void slotSetSource(QString source);

private:
    // Names the stream that a callback belongs to: callbacks of a stream
    // that set-source has replaced carry an old generation and are ignored.
    struct StreamTicket
    {
        BassPlayerThread *engine;
        quint64 generation;
    };

    // What one progress step found; the signals go out after the lock.
    struct Progress
    {
        quint64 stream = 0;
        bool lengthChanged = false;
        qint64 length = 0;
        bool percentChanged = false;
        int percent = 0;
        QByteArray completeSong;  // to be cached under url
        QString url;
    };

    void onDownload(quint64 generation, const void *buffer, DWORD length);
    void onEnd(quint64 generation);
    // With m_lock held.
    Progress progressLocked(bool downloadEnded);
    bool refreshTotalTimeLocked();
    void emitProgress(const Progress &progress);
    StreamTicket *newTicket();
    void setEndSync(HSTREAM handle, StreamTicket *ticket);
    void releaseStream();

    HSTREAM m_handle = 0;
    QString m_sourceUrl;
    qint64 m_totalTime = 0;
    qreal m_volume = 0.0;
    MusicCacheMgr *m_cache;
    QByteArray m_downloadBuffer;
    QByteArray m_memoryBlock;  // a cached song, as the stream plays it
    qint64 m_fileLength = 0;
    qint64 m_lastPercent = 0;

    // Guards the download state, the source URL, the length, the handle as
    // the callbacks see it, and the generation.
    QMutex m_lock;
    quint64 m_generation = 0;
    bool m_progressDeferred = false;  // progress came before the handle was known
    bool m_downloadEnded = false;
    std::unique_ptr<StreamTicket> m_ticket;
};
