#pragma once

// The play queue: the list that is playing, the current row in it and the
// play mode. It decides which song comes next when the user asks for the
// next or previous song, when a song ends and when a song cannot be played;
// hands each song to the player back-end, tells the playlist back-end which
// row plays, pauses, stops or failed, clears and queries the lyrics, records
// play events and owns the compact-mode list window.

#include "app/core/MusicRecords.h"
#include "app/playlists/RandomList.h"
#include "app/views/CMiniControl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CListControler;
class GlobalMainMenu;
class LogManager;
class LyricsBE;
class MainLabelBE;
class MiniPortBaseClass;
class MusicPlayBE;
class QWidget;

class UIControlShare : public QObject
{
    Q_OBJECT

public:
    // Play modes and the two auto flags, as the playlist back-end sends them.
    enum PlayMode { SingleLoop = 60, ListLoop = 61, InOrder = 62, Random = 63 };
    enum FlagCode { RefreshOn = 64, RefreshOff = 65, ListSwitchOn = 66, ListSwitchOff = 67 };
    // Kinds of the playlist back-end's play request.
    enum RequestKind { PlayRow = 1, StopAndClear = 3 };
    // Row states told to the playlist back-end and the compact list.
    enum RowState { RowStopped = 0, RowPlaying = 1, RowPaused = 2, RowFailed = 4 };

    explicit UIControlShare(QObject *parent = nullptr);
    // Schedules the compact list window for deletion.
    ~UIControlShare() override;

    void SetMusicPlayBEPointer(MusicPlayBE *backEnd);
    void SetMainLabelBEPointer(MainLabelBE *backEnd);
    // Optional: without a lyrics back-end the queue plays without lyrics.
    void SetLyricsBEPointer(LyricsBE *backEnd);
    void SetWebWindowPointer(MiniPortBaseClass *portal);
    void SetMiniWindowPointer(QWidget *compactSkin);
    void SetMainMenuPointer(GlobalMainMenu *menu);
    // Once, after the pointers are set.
    void InitSignalSlots();

    int CurPlayModel() const { return m_playMode; }
    bool IsWebWindowShown() const;

    // Read-only views of the queue, for the controller and the tests.
    const QList<MusicInfoNode> &queueEntries() const
    {
        loadPendingLocalList();
        return m_entries;
    }
    int currentIndex() const { return m_index; }
    int playStatus() const { return m_status; }
    QString listName() const { return m_listName; }
    CMiniControl *miniList() const { return m_miniList; }

public slots:
    void SlotBEPlay(int row, int kind, int windowCode);
    void SlotUpdateSongList(const QString &name, const QList<MB::MusicInfor> &songs, int index);
    void SlotBEAddSongList(const QList<MB::MusicInfor> &songs, bool play);
    void SlotPlayModel(int code);
    void SlotBESelectedList(const QList<int> &rows);
    void SlotBEModifyName(const QString &name);
    void SlotNext();
    void SlotPre();
    void SlotSongEnd();
    void SlotPlayErr(int code);
    void SlotPlayStatus(int status, int ms);
    void SlotlDeskLabelClickPlayBtn();
    void SlotShowMiniListMenu();
    void SlotPlayCur(int row);
    void SlotDeleteCur(int row);
    void SlotMenuDelet();

private:
    // Starts the song at the current index. A song that cannot be played is
    // marked inside the step and names the next entry; the step then goes on
    // with that one instead of nesting a step for it, so a long run of
    // unplayable songs is skipped in a loop.
    void PlayCurSong();
    // The next entry without the failed mark after failed, or -1.
    int nextPlayableIndex(int failed) const;
    bool inQueue(int row) const { return row >= 0 && row < m_entries.size(); }
    void loadPendingLocalList() const;
    int firstSelectedOr(int fallback) const;
    void newShuffleOrder(int first);
    void clearLyrics();
    void markFailedInList(int row);
    void clearPlayingMarkInList();
    void tellMiniList(int row, int state);
    void removeEntry(int row);

    MusicPlayBE *m_playBE = nullptr;
    MainLabelBE *m_mainLabel = nullptr;
    LyricsBE *m_lyrics = nullptr;
    CListControler *m_listCtrl;
    LogManager *m_logMgr;

    // The local list until the playlist back-end sends one; read on first use.
    mutable QList<MusicInfoNode> m_entries;
    mutable QList<MB::MusicInfor> m_records;
    mutable bool m_localListPending = true;
    // The list held before the last one, for a switch back to it.
    struct HeldList
    {
        QString name;
        QList<MB::MusicInfor> records;
        QList<MusicInfoNode> entries;
    };
    HeldList m_previous;
    int m_index = 0;
    MusicInfoNode m_curEntry;
    int m_playMode = InOrder;
    bool m_refreshFlag = false;
    bool m_listSwitchFlag = false;
    QList<int> m_selectedRows;
    bool m_autoPlay = false;
    int m_status = RowStopped;
    QString m_listName;

    MiniPortBaseClass *m_webWindow = nullptr;
    QWidget *m_compactSkin = nullptr;
    GlobalMainMenu *m_mainMenu = nullptr;
    RandomList m_shuffle;
    QPointer<CMiniControl> m_miniList;

    // The running play step, and what happened inside it.
    bool m_inPlayStep = false;
    bool m_stepAgain = false;
    bool m_stepFailed = false;
};
