#pragma once

// The program's own ID3v2 reader, the fallback for MP3 files in which the
// tag library finds no tag. It reads the frames of version 2.3 and 2.4 tags
// from the first 10000 bytes of a file.

#include "app/core/MusicRecords.h"

#include <QObject>
#include <QString>

// The tag record that the frame walk fills.
struct _ID3
{
    QString title;        // TIT2
    QString artist;       // TPE1
    QString album;        // TALB
    QString genre;        // TCON, through the genre rule
    QString comment;      // COMM
    QString copyright;    // TCOP
    QString picturePath;  // set by the caller: where an APIC picture is written
    int year = 0;         // TYER
    int track = 0;        // TRCK
};

class QtUTF16ID3 : public QObject
{
public:
    // The read window at the start of the file.
    static constexpr int kReadSize = 10000;

    // The 148 names of the ID3v1 genre list with the Winamp extensions.
    static constexpr int kGenreCount = 148;
    static const char *const genre_table[kGenreCount];

    explicit QtUTF16ID3(QObject *parent = nullptr) : QObject(parent) {}
    ~QtUTF16ID3() override = default;

    // Title, artist, album, genre, comment and year of the file's tag, in
    // an otherwise empty record. A file that cannot be read gives the empty
    // record.
    static MB::MusicInfor CovertMP3PathToMusicNode(const QString &path);

    // Checks the tag header at the start of `buffer`, which must hold
    // kReadSize bytes, skips an extended header and walks the frames. True
    // when the walk ran to the end of the tag (or the tag is version 2.2).
    static bool read_id3v2(char *&buffer, _ID3 &tag);

    // Walks version 2.3/2.4 frames from `cursor`; `count` is the number of
    // tag bytes left, `end` the end of the buffer, which no read passes.
    // Leaves `cursor` after the last frame read.
    static bool v2_34_read(char *&cursor, _ID3 &tag, int count, int version, const char *end);

    // Stores one decoded frame text in the record, looking the id up in
    // the table of the version (three-letter ids for version 2).
    static void ID3V2Mapping(const char *frameId, const QString &text, _ID3 &tag, int version);
};
