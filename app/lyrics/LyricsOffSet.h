#pragma once

// Per-song lyric offsets in <data folder>/LyricsOffset.xml: the root
// "offset" holds one element "lyric<song id>" per song whose lyrics were
// ever shifted, its text the offset in milliseconds. Songs without an id
// share the element "lyric". Nothing is kept in memory; every call reads
// or rewrites the file.

#include <QObject>
#include <QString>

class LyricsOffSet : public QObject
{
    Q_OBJECT

public:
    // The saved offset, 0 when none is saved, the file is missing or
    // damaged, or the id cannot be stored.
    static int GetLyricsOffset(QString songId);

    // Saves the offset; true when the file was written. Only ids of
    // letters, digits, "_", "." and "-" name an element: others return
    // false and leave the file as it is. A damaged file is kept aside as
    // LyricsOffset.xml.broken before a new document replaces it.
    static bool SetLyricsTimeOffset(QString songId, int offsetMs);

    static QString filePath();
    static bool isStorableId(const QString &songId);
};
