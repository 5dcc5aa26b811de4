/*
 * Turns each engine signal into one line of text, so a test can compare a whole sequence at once.
 * Buffer percentages are kept a second time as numbers, for tests that check their order.
 */
#include "tests/audio/EngineSignalLog.h"

EngineSignalLog::EngineSignalLog(PlayEngineBaseClass *engine)
{
    connect(engine, &PlayEngineBaseClass::stateChanged, this, &EngineSignalLog::onState);
    connect(engine, &PlayEngineBaseClass::finished, this, &EngineSignalLog::onFinished);
    connect(engine, &PlayEngineBaseClass::volumeChanged, this, &EngineSignalLog::onVolume);
    connect(engine, &PlayEngineBaseClass::totalTimeChanged, this, &EngineSignalLog::onTotal);
    connect(engine, &PlayEngineBaseClass::bufferStatus, this, &EngineSignalLog::onBuffer);
}

int EngineSignalLog::count(const QString &signalName) const
{
    int n = 0;
    // Only the first word is compared, so "total" counts "total 1500" whatever the value.
    for (const QString &line : m_lines)
        n += line.section(QLatin1Char(' '), 0, 0) == signalName ? 1 : 0;
    return n;
}

// Forgets what was delivered so far; signals still queued for this thread are logged when its
// event loop runs again.
void EngineSignalLog::clear()
{
    m_lines.clear();
    m_percents.clear();
}

void EngineSignalLog::onState(EngineState newState, EngineState oldState)
{
    m_lines << QStringLiteral("state %1 %2").arg(int(newState)).arg(int(oldState));
}

void EngineSignalLog::onFinished()
{
    m_lines << QStringLiteral("finished");
}

void EngineSignalLog::onVolume(qreal volume)
{
    m_lines << QStringLiteral("volume %1").arg(volume);
}

void EngineSignalLog::onTotal(qint64 ms)
{
    m_lines << QStringLiteral("total %1").arg(ms);
}

void EngineSignalLog::onBuffer(int percent)
{
    m_lines << QStringLiteral("buffer %1").arg(percent);
    m_percents << percent;
}
