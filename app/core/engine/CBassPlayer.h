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

public slots:
    void setSource(QString source) override;
    void setSeek(int ms) override;
    void seek(int ms) override;

private:
    bool isCurrent(quint64 stream) const;

    BassPlayerThread *m_thread;
};
