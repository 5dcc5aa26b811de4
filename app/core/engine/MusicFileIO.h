#pragma once

// One file of the stream cache: a 16-byte header (tag "QMCF", body length,
// header length 16, version 1; 32-bit little-endian) followed by the song's
// downloaded bytes, each inverted.

#include <QByteArray>
#include <QString>

class MusicFileIO
{
public:
    // The cache folder: <data folder>/cache/ (fixed at first use).
    static QString MUSIC_DIR();
    static const char MUSIC_EXT[];  // ".qmcf"
    static const char HEAD_TAG[];   // "QMCF"

    // The file of a cache name: MUSIC_DIR + name + MUSIC_EXT.
    static QString pathOf(const QString &name);

    static bool IsExist(const QString &name);
    // Replaces the file atomically; true only when the whole file was written.
    static bool saveMusic(const QString &name, const QByteArray &data);
    // The body's bytes restored; false for a missing or unreadable file, a
    // wrong tag, or a body whose length differs from the header's.
    static bool loadMusic(const QString &name, QByteArray &out);
};
