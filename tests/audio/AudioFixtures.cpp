/*
 * Makes sine-tone audio files by running the ffmpeg command, or returns the path of one already
 * made in the folder. One table of encodings feeds both the list of format names and the codec
 * arguments, so a new row serves both. Output goes to a temporary name and is renamed once ffmpeg
 * has succeeded, so an interrupted run leaves nothing that a later call would take for a finished
 * file.
 */
#include "tests/audio/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

namespace AudioFixtures {

namespace {

struct Encoding
{
    const char *format;
    const char *extension;
    QStringList codec;
};

QList<Encoding> encodings(int kbps)
{
    const QString rate = QString::number(kbps) + QLatin1Char('k');
    return {
        {"mp3", "mp3", {"-c:a", "libmp3lame", "-b:a", rate}},
        {"flac", "flac", {"-c:a", "flac"}},
        {"wav", "wav", {"-c:a", "pcm_s16le"}},
        {"aac", "m4a", {"-c:a", "aac", "-b:a", rate}},
        {"alac", "m4a", {"-c:a", "alac"}},
        {"aiff", "aiff", {"-c:a", "pcm_s16be"}},
        {"au", "au", {"-c:a", "pcm_s16be"}},
    };
}

} // namespace

QStringList formats()
{
    QStringList names;
    for (const Encoding &e : encodings(128))
        names << QString::fromLatin1(e.format);
    return names;
}

QString tone(const QString &folder, const Tone &tone)
{
    for (const Encoding &e : encodings(tone.kbps)) {
        if (tone.format != QLatin1String(e.format))
            continue;
        // The name carries the tone's fields, so different tones get different files:
        // mp3-1s-440Hz-44100-2ch-128k.mp3. The leading format also keeps aac and alac apart, which
        // share the m4a extension.
        const QString name = QStringLiteral("%1-%2s-%3Hz-%4-%5ch-%6k.%7")
                                 .arg(tone.format)
                                 .arg(tone.seconds)
                                 .arg(tone.frequency)
                                 .arg(tone.rate)
                                 .arg(tone.channels)
                                 .arg(tone.kbps)
                                 .arg(QString::fromLatin1(e.extension));
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
        QDir().mkpath(folder);
        // The prefix goes in front because ffmpeg picks the container from the extension.
        const QString partial = QDir(folder).filePath(QStringLiteral("partial-") + name);
        // The same sine in every channel, at exactly 1/8 of full scale.
        QStringList channels;
        // aevalsrc takes one expression per channel, separated by "|", so two channels give the
        // same sine twice.
        for (int c = 0; c < tone.channels; ++c)
            channels << QStringLiteral("0.125*sin(2*PI*%1*t)").arg(tone.frequency);
        QStringList args = {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("aevalsrc=exprs=%1:s=%2:d=%3")
                                .arg(channels.join(QLatin1Char('|')))
                                .arg(tone.rate)
                                .arg(tone.seconds)};
        args << e.codec << partial;
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), args);
        // waitForFinished is also false when ffmpeg could not be started.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
            qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
            QFile::remove(partial);
            return QString();
        }
        if (!QFile::rename(partial, path))
            return QString();
        return path;
    }
    qWarning() << "unknown fixture format" << tone.format;
    return QString();
}

} // namespace AudioFixtures
