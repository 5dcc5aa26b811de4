#pragma once

// One song list in memory, kept in step with its play-list file: the songs,
// the current (playing) row, the selection the view reported, and the
// per-song playing, selected and unplayable flags. Every edit of the songs
// rewrites the file atomically, at once or, once the program defers list
// writes, soon after on the list writer's thread. Rows are 0-based; -1 means
// no row.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QObject>
#include <QString>

class MusicXmlParse;

class ListModel : public QObject
{
    Q_OBJECT
public:
    ListModel(const QString &name, const QString &path, int index, bool isDefault);
    ~ListModel() override;

    // Replaces the songs; the current row and the selection stay.
    virtual void SetPlayList(const QList<MB::MusicInfor> &songs);
    // The songs, read from the file first when the list is empty.
    virtual QList<MB::MusicInfor> &GetMusicList();
    virtual QList<MB::MusicInfor> &GetServerMusicList();
    // A song without a title is refused. A position past the end appends.
    virtual const QList<MB::MusicInfor> &InsOneSong(const MB::MusicInfor &song, int position);
    // What an insert of several songs leaves selected: every song added, or
    // only the last one (as adding them one at a time would).
    enum class InsertSelection { AllAdded, LastAdded };
    // Position 1 ... count inserts there; anything else appends.
    virtual const QList<MB::MusicInfor> &InsMulSong(const QList<MB::MusicInfor> &songs, int position,
                                                    InsertSelection selection = InsertSelection::AllAdded);
    // Mode 1 one row, 2 duplicates, 3 unplayable songs, 4 all songs.
    virtual const QList<MB::MusicInfor> &DelOneSong(int mode, int row);
    // Removes the rows (rows past the end are ignored); a list that names a
    // negative row is refused whole.
    virtual const QList<MB::MusicInfor> &DelMulSong(const QList<int> &rows);
    virtual const QList<MB::MusicInfor> &SortMusic(int mode);
    // A row outside the list moves nothing; the target is kept inside it.
    virtual const QList<MB::MusicInfor> &MoveItem(int from, int to);
    // Moves the rows before target (counted before the move), kept to
    // 0 ... count, so no song is ever dropped.
    virtual const QList<MB::MusicInfor> &MoveMulItem(const QList<int> &rows, int target);
    virtual void SetCurrentIndex(int row);
    virtual void CurrentPlay(int row);
    virtual int GetCurrentIndex() const;
    virtual void SetErrorMusic(int row);
    virtual void UpdateMusicLength(int row, int length);
    virtual void SetSelectedList(const QList<int> &rows);
    virtual QList<int> &GetSelectedList();

    void SetModelPath(const QString &path);
    void SetIndex(int index);
    void SetDefault(bool isDefault);
    QString GetModelName() const;
    QString GetModelPath() const;
    int GetModelIndex() const;
    bool GetDefault() const;

    // The list write, at once; its real result. Lists kept in another file
    // form write their own way.
    virtual bool Save();
    // Changes the name written into the file, not the file's name.
    void SetModelName(const QString &name);
    // Renames the list and its file; false (and nothing changed) when the
    // name is blank, unusable as a file name or taken, or the file cannot
    // be renamed and rewritten.
    bool ChangedListModelName(const QString &name);
    bool DelFile();
    QList<MB::MusicInfor> ReadPlayList();

    bool hasSameMusic();
    bool hasErrorMusic();
    static bool IsSequence(const QList<int> &rows);
    static void UpdataSelectedStatus(MB::MusicInfor &song, bool on);
    static void UpdataPlayStatus(MB::MusicInfor &song, bool on);
    static void UpdataErrorStatus(MB::MusicInfor &song, bool on);
    static void UpdatePlayNum(MB::MusicInfor &song);

    // Where the last read or write moved a broken file, or empty.
    QString TakeBrokenFilePath();

protected:
    bool inList(int row) const { return row >= 0 && row < m_songs.size(); }
    int firstPlayingRow() const;
    int lastPlayingRow() const;
    QList<int> selectedRows() const;
    // After removals: when the selection had entries, is empty now and songs
    // remain, the row that took the place of the last selected one.
    void followOnRow(int selectedBefore, int lastSelectedBefore, int countBefore);
    bool removeDuplicates();
    bool isLocalList() const;
    // SortMusic without its lower limit of two songs.
    const QList<MB::MusicInfor> &sortAndSave(int mode);
    // CurrentPlay; numberSong also writes the row into the song's index.
    void markPlaying(int row, bool numberSong);
    // The write after an edit: handed to the list writer once the program
    // defers writes, else Save.
    virtual void saveEdit();
    QString fileListName() const;

    QString m_name;
    QString m_path;
    bool m_default = false;
    int m_index = 0;
    QList<MB::MusicInfor> m_songs;
    MB::MusicInfor m_lastPlayed;
    int m_current = -1;
    QList<int> m_selection;
    MusicXmlParse *m_parser = nullptr;
    // DelOneSong orders the selection before it deletes; a list that keeps
    // the selection in the order it was given turns this off.
    bool m_sortSelectionOnDelete = true;
};
