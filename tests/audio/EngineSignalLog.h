#pragma once

// Records an engine's five signals in the order they arrive, in the test's
// thread: signals raised in the layer's threads come queued, those raised in
// the test's own thread (inside setSource, play …) directly.

#include "app/core/engine/PlayEngineBaseClass.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class EngineSignalLog : public QObject
{
    Q_OBJECT

public:
    explicit EngineSignalLog(PlayEngineBaseClass *engine);

    // One line per signal: "state 5 2", "finished", "volume 0.5", "total 1500", "buffer 100".
    QStringList lines() const { return m_lines; }
    QList<int> bufferPercents() const { return m_percents; }
    int count(const QString &signalName) const;
    void clear();

private slots:
    void onState(EngineState newState, EngineState oldState);
    void onFinished();
    void onVolume(qreal volume);
    void onTotal(qint64 ms);
    void onBuffer(int percent);

private:
    QStringList m_lines;
    QList<int> m_percents;
};
