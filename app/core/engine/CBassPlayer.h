#pragma once

// The audio engine over the audio layer. Every operation is forwarded to the
// engine's BassPlayerThread, which holds the stream and receives the layer's
// callbacks; its five signals are relayed as this object's own, in this
// object's thread, and only while the stream they concern is the source.

#include "app/core/engine/PlayEngineBaseClass.h"

class BassPlayerThread;

class CBassPlayer : public PlayEngineBaseClass
{
    Q_OBJECT

public:
    explicit CBassPlayer(QObject *parent = nullptr);
    // Asks the thread to quit and deletes it later; users call stop() first.
    ~CBassPlayer() override;

    // Opens the default output; false when the layer is not version 2.4 or
    // is already initialised (a second engine), which is harmless.
    static bool InitBass();
    static bool FreeBass();
    // A song is about to play: its decoder loads meanwhile, off the caller's thread.
    static void PrepareDecoding();

    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(qreal volume) override;
    int errorType() override;
    EngineState state() override;
    int currentTime() override;
    qreal volume() override;
    qint64 totalTime() override;

    // Loads source as setSource does, but in the engine's thread, so that a
    // stream whose host is slow to answer (up to the network time-out)
    // never holds up the caller; sourceOpened follows in this object's
    // thread. Until it has, the caller leaves the engine alone, and it
    // deletes the engine only after it.
    void openSource(const QString &source);

public slots:
    void setSource(QString source) override;
    void setSeek(int ms) override;
    void seek(int ms) override;

signals:
    // The end of openSource(source): opened tells whether a stream is loaded.
    void sourceOpened(QString source, bool opened);

private:
    bool isCurrent(quint64 stream) const;

    BassPlayerThread *m_thread;
    QObject *m_threadContext;  // lives in the engine's thread
};
