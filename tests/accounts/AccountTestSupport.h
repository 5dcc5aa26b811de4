#pragma once

// What the account tests share: songs of each kind, favourites documents
// written the way the service sends them, and a look at the files.

#include "app/core/DesBase64.h"
#include "app/core/MusicRecords.h"
#include "app/online/UserInfo.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "tests/playlists/PlayListTestData.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace AccountTest {

using PlayListTest::song;

// A song of the service's library: it streams from http.
inline MB::MusicInfor libSong(const QString &title, const QString &artist = QStringLiteral("Band"))
{
    MB::MusicInfor s = song(title, QStringLiteral("http://127.0.0.1/lib/") + title + QStringLiteral(".mp3"));
    s.Artist = artist;
    s.libID = QStringLiteral("id-") + title;
    return s;
}

// A file of the user's own music folder.
inline MB::MusicInfor localSong(const QString &title)
{
    return song(title, QDir::homePath() + QStringLiteral("/Music/") + title + QStringLiteral(".mp3"));
}

inline QString titles(const QList<MB::MusicInfor> &songs)
{
    return PlayListTest::titlesOf(songs, QLatin1Char(' '));
}

inline Login::UserInfo user(const QString &loginName)
{
    Login::UserInfo info;
    info.loginName = loginName;
    info.nickName = QStringLiteral("Nick-") + loginName;
    info.password = DesBase64::PlainText2CipherText(QStringLiteral("pw"));
    info.userId = QStringLiteral("7");
    return info;
}

// One list of a favourites document.
struct ListSpec
{
    QString name;
    int index;
    QList<MB::MusicInfor> songs;
    QString extra; // further attributes, written as they stand
};

inline QString attr(const QString &text)
{
    return text.toHtmlEscaped();
}

// The document as the service sends it: every song URL as "MURL:" cipher text.
inline QByteArray favouritesDocument(const QList<ListSpec> &lists, const QString &uploadTime = QString())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<playlists");
    if (!uploadTime.isEmpty())
        xml += QStringLiteral(" uploadtime=\"%1\"").arg(uploadTime);
    xml += QStringLiteral(">\n");
    for (const ListSpec &list : lists) {
        xml += QStringLiteral(" <playlist name=\"%1\" default=\"true\" createtime=\"20240101000000000\"")
                   .arg(attr(list.name));
        if (list.index != -1)
            xml += QStringLiteral(" index=\"%1\"").arg(list.index);
        xml += QLatin1Char(' ') + list.extra + QStringLiteral(">\n  <songs>\n");
        for (const MB::MusicInfor &s : list.songs) {
            xml += QStringLiteral("   <song src=\"MURL:%1\" libID=\"%2\" length=\"%3\"")
                       .arg(DesBase64::PlainText2CipherText(s.src), attr(s.libID))
                       .arg(s.length);
            if (!s.type.isEmpty())
                xml += QStringLiteral(" type=\"%1\"").arg(s.type);
            xml += QStringLiteral("><info Title=\"%1\" Artist=\"%2\" Album=\"%3\"/></song>\n")
                       .arg(attr(s.Title), attr(s.Artist), attr(s.Album));
        }
        xml += QStringLiteral("  </songs>\n </playlist>\n");
    }
    xml += QStringLiteral("</playlists>\n");
    return xml.toUtf8();
}

inline QString favouriteFile(const QString &login, const QString &list)
{
    return PlayListPaths::favouriteListPath(login, list);
}

// The songs stored in a list file; "-" when there is no file.
inline QString storedTitles(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("-");
    MusicXmlParse parser;
    return titles(parser.GetMusicList(path));
}

// Writes a favourite list file the way the program does.
inline bool writeList(const QString &path, const QString &name, int index, const QList<MB::MusicInfor> &songs)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    MusicXmlParse parser;
    return parser.SaveListMode(songs, path, name, index, true, QDateTime::currentDateTime());
}

// An empty play-list folder.
inline void clearPlayLists()
{
    QDir(PlayListPaths::folder()).removeRecursively();
    QDir().mkpath(PlayListPaths::folder());
}

// Every file and folder below a folder, as absolute paths.
inline QSet<QString> entriesBelow(const QString &folder)
{
    QSet<QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(QFileInfo(it.next()).absoluteFilePath());
    return entries;
}

// What appeared below home since the snapshot, outside the play-list folder.
inline QStringList newEntriesOutsidePlayLists(const QSet<QString> &before, const QString &home)
{
    const QString lists = QDir::cleanPath(PlayListPaths::folder());
    QStringList out;
    for (const QString &entry : entriesBelow(home)) {
        if (!before.contains(entry) && entry != lists && !entry.startsWith(lists + QLatin1Char('/')))
            out << entry;
    }
    return out;
}

} // namespace AccountTest
