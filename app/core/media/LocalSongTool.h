#pragma once

// Turns local audio files and folders into song records: which files count
// as music, the folder scan, tag reading and the import's progress label.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

// Whether the text after the path's last "." is one of the accepted
// extensions, in any letter case.
bool IsValidMusicFormat(const QString &path);

class LocalSongTool
{
public:
    LocalSongTool() = delete;

    // Appends the music files below `dir`: depth first, sub-folders before
    // files, each sorted by name ignoring case. Hidden and linked folders
    // and folders ending in ".download" are not entered; linked files are
    // left out, hidden files kept.
    static void ScanDirMusicPathList(const QString &dir, QList<QString> &paths);

    // Imports a folder with the progress label. While an import runs, a
    // second one is refused with an empty list (see IsImportRunning).
    static QList<MB::MusicInfor> CovertDirToMusicNodeList(const QString &dir);

    // Converts each accepted path, in the given order; others are dropped.
    static QList<MB::MusicInfor> CovertPathListToMusicNodeList(const QStringList &paths);
    static MB::MusicInfor CovertPathToMusicNode(const QString &path);
    static MB::MusicInfor CovertMP3PathToMusicNode(const QString &path);
    static MB::MusicInfor CovertWMAPathToMusicNode(const QString &path);

    static void ShowTipLabel(const QString &text);
    static void HideTipLabel();
    // The progress label while it exists, else null.
    static QLabel *TipLabel();

    // True while a folder import is scanning or converting. The scan lets
    // pending events run, but holds back user input and socket events until
    // it returns; a list command that arrives by another road and would
    // change the list the import lands in should wait or be ignored.
    static bool IsImportRunning();
};
