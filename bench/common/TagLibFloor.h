#pragma once

// The files of the import benchmarks and their floor: a 3-second tone copied
// and tagged as a collection's songs are, and what an import reads of one
// file (title, artist, album, length) with TagLib alone.

#include <QFile>
#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <cstdio>
#include <cstdlib>

namespace TagLibFloor {

// An untagged 3-second MP3 at path; the benchmark ends when ffmpeg fails.
inline void makeTone(const QString &path)
{
    const int status = QProcess::execute(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
         "-ac", "1", "-ar", "44100", "-b:a", "64k", "-id3v2_version", "0", "-y", path});
    if (status != 0) {
        std::fprintf(stderr, "ffmpeg could not make the fixture\n");
        std::exit(1);
    }
}

// A copy of the tone with an ID3v2.3 tag of these texts.
inline void copyTagged(const QString &tone, const QString &path, const QString &title, const QString &artist,
                       const QString &album)
{
    const auto utf8 = [](const QString &s) { return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8); };
    QFile::copy(tone, path);
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    tag->setTitle(utf8(title));
    tag->setArtist(utf8(artist));
    tag->setAlbum(utf8(album));
    file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
}

inline void readFile(const char *path)
{
    const TagLib::FileRef file(path, true, TagLib::AudioProperties::Average);
    if (const TagLib::Tag *tag = file.tag()) {
        benchmark::DoNotOptimize(tag->title().to8Bit(true));
        benchmark::DoNotOptimize(tag->artist().to8Bit(true));
        benchmark::DoNotOptimize(tag->album().to8Bit(true));
    }
    if (const TagLib::AudioProperties *audio = file.audioProperties())
        benchmark::DoNotOptimize(audio->lengthInSeconds());
}

} // namespace TagLibFloor
