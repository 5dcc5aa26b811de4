#pragma once

// Audio files for tests and benchmarks, generated with the ffmpeg command:
// a sine tone (amplitude 1/8 of full scale) in one of the formats the
// player takes. Each file is made once per folder and reused.

#include <QString>
#include <QStringList>

namespace AudioFixtures {

struct Tone
{
    QString format = QStringLiteral("mp3");  // see formats()
    double seconds = 1.0;
    int frequency = 440;
    int rate = 44100;
    int channels = 2;
    int kbps = 128;                          // for the lossy formats
};

// The format names: mp3, flac, wav, aac (in .m4a), alac (in .m4a), aiff, au.
QStringList formats();

// The file's path, or an empty text (with a warning) when ffmpeg failed.
QString tone(const QString &folder, const Tone &tone);

} // namespace AudioFixtures
