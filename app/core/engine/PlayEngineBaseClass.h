#pragma once

// The abstract audio engine: one source at a time (a local file, a cached
// song or a stream URL), with its state, position, length, volume, download
// percentage and end. Users hold an engine only through this interface.

#include <QMetaType>
#include <QObject>
#include <QString>

// The engine's state as stateChanged carries it.
enum EngineState {
    LoadingState = 0,    // part of the type; the engine never reports it
    StoppedState = 1,    // no valid stream, or stopped, or at its end
    PlayingState = 2,
    BufferingState = 3,  // playback waits for network data
    PausedState = 4,
    ErrorState = 5       // playing failed, or an activity the engine does not know
};
Q_DECLARE_METATYPE(EngineState)

class PlayEngineBaseClass : public QObject
{
    Q_OBJECT

public:
    explicit PlayEngineBaseClass(QObject *parent = nullptr);
    ~PlayEngineBaseClass() override;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setVolume(qreal volume) = 0;
    virtual int errorType() = 0;
    virtual EngineState state() = 0;
    virtual int currentTime() = 0;   // milliseconds heard
    virtual qreal volume() = 0;
    virtual qint64 totalTime() = 0;  // milliseconds

public slots:
    virtual void setSource(QString source) = 0;
    virtual void setSeek(int ms) = 0;
    virtual void seek(int ms) = 0;

signals:
    void stateChanged(EngineState newState, EngineState oldState);
    void finished();
    void volumeChanged(qreal volume);
    void totalTimeChanged(qint64 ms);
    void bufferStatus(int percent);
};
