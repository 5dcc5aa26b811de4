#pragma once

// What the skin-host tests share: the recording test skin of the test
// bundle's plug-in folder, and tone files made with ffmpeg.

#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"

#include <QStringList>
#include <QVariant>

namespace SkinHostTest {

// The class name of the recording test skin.
inline QString skinClass()
{
    return QStringLiteral("SkinHostTestSkin");
}

// The operations called on a test skin since it was made or last cleared.
inline QStringList calls(const QObject *skin)
{
    return skin ? skin->property("calls").toStringList() : QStringList();
}

inline void clearCalls(QObject *skin)
{
    if (skin)
        skin->setProperty("calls", QStringList());
}

// The calls of one operation, e.g. "SetVolume".
inline QStringList callsOf(const QObject *skin, const QString &operation)
{
    return calls(skin).filter(QRegExp(QStringLiteral("^") + operation + QStringLiteral("( |$)")));
}

inline int offThreadCalls(const QObject *skin)
{
    return skin->property("offThreadCalls").toInt();
}

// A tone of the given length in seconds; tones of other pitches are other files.
inline QString tone(double seconds, int pitch = 0)
{
    AudioFixtures::Tone tone;
    tone.seconds = seconds;
    tone.frequency = 440 + 20 * pitch;
    return AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), tone);
}

} // namespace SkinHostTest
