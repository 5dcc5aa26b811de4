#pragma once

// Reads and writes the play-list XML files (playlist/def.xml, web.xml and the
// favourite lists) and reads the free-listen reply of the service.
//
// A file is <playlist><songs><song ...><info .../></song>...</songs></playlist>;
// the song's URLs and its path are stored as "MURL:" + cipher text. Files are
// replaced atomically, and a file that is not well-formed XML is moved aside
// (<file>.broken) before anything writes over it, so a stored list is never
// silently replaced by an empty one.

#include "app/core/MusicRecords.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QObject>

class QIODevice;
class QXmlStreamReader;

class MusicXmlParse : public QObject
{
    Q_OBJECT
public:
    MusicXmlParse();

    // A whole play-list file with the list attributes (createtime, index,
    // default, name). False when the path is empty, a broken file in the
    // way cannot be moved aside, a song's URL or path cannot be enciphered
    // (no key), or the file cannot be written completely; the old file then
    // stays as it was.
    bool SaveListMode(const QList<MB::MusicInfor> &songs, const QString &path, const QString &name,
                      int index, bool isDefault, const QDateTime &time);
    // A whole play-list file with every song attribute and only createtime on
    // the list (web.xml). The result is the real result of the write.
    bool SaveMusicList(const QList<MB::MusicInfor> &songs, const QString &path);
    // The "type" a list file gives the song: "WEB", "LIB" (an http:// URL),
    // "LOC" (a file below the home folder), or empty (none written).
    static QString ListFileType(const MB::MusicInfor &song);
    // The song element that SaveListMode writes for one song.
    QDomElement GetMusicData(const MB::MusicInfor &song);

    // The songs of a play-list file, deciphered. A missing file is created
    // empty (when its folder exists); a file that is not well-formed, is
    // larger than XmlLimits::kMaxBytes or fails its byte pass gives an empty
    // list and is moved aside when it is not empty.
    QList<MB::MusicInfor> GetMusicList(const QString &path);
    // The songs of the service's free-listen reply; nothing is deciphered and
    // every song gets the time of reading as its createTime.
    QList<MB::MusicInfor> GetRandMusicList(const QByteArray &reply);
    // A list from ./Resource below the working folder, read plain.
    QList<MB::MusicInfor> GetMusicListforControl(const QString &listName, bool enabled);

    // The list readers: every song element below the root's first child
    // element, in document order; empty when the document is not well-formed
    // or fails XmlLimits' byte pass.
    QList<MB::MusicInfor> ParseCrytionData(const QByteArray &document);
    QList<MB::MusicInfor> ParseData(const QByteArray &document);
    // Fill the current song from one song element (deciphering / plain).
    bool ParseXmlCrytiondata(const QDomNode &song);
    bool ParseXmldata(const QDomNode &song);
    const MB::MusicInfor &CurrentSong() const { return m_song; }

    // The file's content, read-only; empty when it cannot be read.
    QByteArray OpenXmlFile(const QString &path);
    bool DelFile(const QString &path);
    // Empties the file, which stays with length 0.
    bool DelMusicList(const QString &path);
    // Renames a favourite list: checks the new name (not blank, a usable file
    // name, no file of that name yet), renames the file, then rewrites the
    // name inside it; on any failure the old file and name are restored and
    // the result is false. The new path goes to newPath.
    bool ChangeModelName(const QString &path, const QString &newName, QString *newPath = nullptr);

    // Where a broken file went, or empty when none was moved aside since the
    // last call.
    QString TakeBrokenFilePath();

    // Moves a file aside to <path>.broken (or .broken.2, ...); the new path,
    // or empty when it could not be moved.
    static QString MoveAside(const QString &path);
    // Every file that any parser moved aside since the last call, in order:
    // the user must learn where the songs of a damaged list were kept.
    static QStringList TakeSetAsideFiles();
    // Whether the device's bytes form a well-formed XML document within
    // XmlLimits' size and byte pass (a file past them is no sound list).
    static bool IsWellFormed(QIODevice *device);

private:
    enum class Reading { Deciphered, Plain };

    QList<MB::MusicInfor> readDocument(const QByteArray &document, Reading how, bool *wellFormed);
    QList<MB::MusicInfor> readSongs(QXmlStreamReader &reader, Reading how, bool *wellFormed);
    bool readDomSong(const QDomNode &song, Reading how);
    bool writeList(const QList<MB::MusicInfor> &songs, const QString &path, const QString *name,
                   int index, bool isDefault, const QDateTime &time);
    bool clearTheWay(const QString &path);
    void vouchFor(const QString &path);
    bool isVouched(const QString &path) const;

    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp &o) const { return size == o.size && modified == o.modified; }
    };
    static FileStamp stampOf(const QString &path);

    MB::MusicInfor m_song;
    // Files this parser wrote or read whole as well-formed documents, with
    // their size and time then: such a file need not be checked again
    // before it is replaced.
    QHash<QString, FileStamp> m_vouched;
    QString m_brokenFile;
    QDomDocument m_scratch;
};
