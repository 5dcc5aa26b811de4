#pragma once

// The plain value records that carry songs through the program: a song of a
// list, the now-playing record, a song-table row and a named list of rows.

#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace MB {

// One song of a list. Texts default to null, numbers to 0, flags to false.
struct MusicInfor
{
    QString createTime;   // "yyyyMMddhhmmsszzz", local time
    QString lastPlayTime;
    int index = 0;
    int length = 0;       // milliseconds, 0 when unknown
    QString libID;        // non-empty for songs of the service's library
    QString libUrl;       // plain in memory, "MURL:" cipher text in files
    QString lrcUrl;       // plain in memory, "MURL:" cipher text in files
    QString lrcFilePath;
    QString reserved1;
    QString src;          // absolute local path or stream URL
    QString type;         // "LOC", "LIB" or "WEB"
    QString Album;
    QString Artist;
    QString Bitrate;
    QString Duration;
    QString Comment;
    QString FormatName;
    QString Genre;
    QString Title;
    QString Year;
    QString reserved2;
    int playNumber = 0;
    bool error = false;
    bool playing = false;
    bool selected = false;

    // Two records are the same song when their identity texts match; every
    // other field (times, flags, counters) is ignored.
    bool operator==(const MusicInfor &other) const
    {
        return libID == other.libID && src == other.src
            && Title == other.Title && Artist == other.Artist;
    }
    bool operator!=(const MusicInfor &other) const { return !(*this == other); }
};

typedef QList<MusicInfor> MusicInforList;

} // namespace MB

// The now-playing record. Texts default to empty (not null); an all-default
// record means that nothing is playing.
struct MusicInfoNode
{
    QString picturePath = QStringLiteral("");
    QPixmap picture;
    QString src = QStringLiteral("");
    QString Title = QStringLiteral("");
    QString durationText = QStringLiteral("");
    int duration = 0;     // milliseconds
    QString Artist = QStringLiteral("");
    QString Album = QStringLiteral("");
    QString Year = QStringLiteral("");
    QString Genre = QStringLiteral("");
    QString lrcUrl = QStringLiteral("");
    QString Comment = QStringLiteral("");
    int reservedNumber1 = 0;
    QString reservedText = QStringLiteral("");
    int reservedNumber2 = 0;
    int index = -1;
    int playNumber = 0;
    QString libID = QStringLiteral("");
    bool error = false;
    bool online = false;  // not a local file: the file check before playing is skipped
};

// One row of a song table.
struct MainLabelNode
{
    enum SourceCode { LocalSong = 110, LibrarySong = 111, InternetSong = 112 };

    QString title;
    QString artist;
    QString duration;
    QString album;
    QString addTime;
    QString sourceLabel;
    int sourceCode = 0;
    QString src;
    QString libID;
    bool error = false;
    QString key;          // src followed by libID

    // The source a song shows in its row: a library identifier makes it a
    // library song whatever its type; otherwise "WEB" means an internet song.
    static SourceCode sourceCodeOf(const MB::MusicInfor &song);
    static QString sourceLabelOf(SourceCode code);
};

// A favourite list's name with its rows.
struct MyFavoriteNode
{
    QString name;
    QList<MainLabelNode> songs;
};

Q_DECLARE_METATYPE(MB::MusicInfor)
Q_DECLARE_METATYPE(QList<MB::MusicInfor>)
Q_DECLARE_METATYPE(MusicInfoNode)
Q_DECLARE_METATYPE(QList<MusicInfoNode>)
Q_DECLARE_METATYPE(MainLabelNode)
Q_DECLARE_METATYPE(QList<MainLabelNode>)
Q_DECLARE_METATYPE(MyFavoriteNode)
Q_DECLARE_METATYPE(QList<MyFavoriteNode>)

namespace Harmovo {
// Registers the records for queued delivery and QSignalSpy, under the type
// names that string connections spell. Safe to call more than once.
void registerCoreMetaTypes();
}
