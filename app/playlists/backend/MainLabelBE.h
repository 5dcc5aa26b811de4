#pragma once

// The back-end of the play-list panel. It turns the rows, command codes and
// list names that the panel, its tables and the menus send into operations
// on the song lists, and answers with the rows to show, the row to mark,
// the menu marks and the list that the play queue is to play. It holds no
// list: every list lives in the list controller, reached by its name; it
// keeps only a converted copy of the list shown.
//
// Frames: 20 the local list "def", 21 a favourite list by its name, 22 the
// free-listen list "web". Row marks: 0 stopped, 1 playing, 2 paused,
// 4 unplayable.

#include "app/core/MusicRecords.h"
#include "app/core/TypeConvert.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class BumpMmanager;
class CListControler;
class DownloadMusicControl;
class LogManager;
class MiniPortBaseClass;
class QSettings;
class SortRecorder;
class WarnWindowManager;

class MainLabelBE : public QObject
{
    Q_OBJECT
public:
    enum Frame { LocalFrame = 20, FavoriteFrame = 21, FreeListenFrame = 22 };
    enum RowMark { MarkStopped = 0, MarkPlaying = 1, MarkPaused = 2, MarkUnplayable = 4 };
    // SignalBEPlay kinds.
    enum QueueKind { QueuePlayRow = 1, QueueDropCurrent = 3 };
    // Codes of the list commands.
    enum Command {
        SearchTitle = 30, SearchArtist = 31, SearchAlbum = 32,
        DeleteRows = 40, DeleteRepeated = 41, DeleteUnplayable = 42, DeleteAll = 43,
        SortByTitle = 50, SortByArtist = 51, SortByAddTime = 52,
        SingleLoop = 60, ListLoop = 61, InOrder = 62, Random = 63,
        AutoChangeOn = 64, AutoChangeOff = 65, AutoSwapOn = 66, AutoSwapOff = 67,
        AutoChangeNotApplicable = 68,
        FreeListenAll = 70, FreeListenCn = 71, FreeListenEn = 72, FreeListenJap = 73
    };
    // Songs asked of the service for one free-listen list.
    static const int kFreeListenCount = 20;

    explicit MainLabelBE(QObject *parent = nullptr);
    ~MainLabelBE() override;

    void SetBumpManager(BumpMmanager *manager);
    void SetWebWindowPointer(MiniPortBaseClass *frame);
    // Once, after the panel is connected: shows the stored frame, marks the
    // menus, tells the play queue the modes and loads the shown list.
    void InitStatus();
    // Re-reads the play mode and the two auto flags (the settings window
    // writes them) and marks them again.
    void UpdateSetting();
    void RefreshMainLabel();
    // A file opened from outside (the desktop, a later start): added to the
    // local list and played, when it is an existing local audio file.
    void OpenNewFile(const QString &path);

    bool hasErrorSong();
    bool hasRepeatedSong();

    // One row of a song table.
    static MainLabelNode MusicInfor2MainLabelNode(const MB::MusicInfor &song);
    static QList<MainLabelNode> MusicInforList2MainLabelNodeList(const QList<MB::MusicInfor> &songs);

    // Rows of the shown list, whatever the argument; nobody else asks.
    QList<MainLabelNode> FavoriteNodeList(int) const { return m_rows; }
    QList<MyFavoriteNode> GetMyFavoriteList() const { return QList<MyFavoriteNode>(); }

    // Read-only views of the state, for the panel and the tests.
    int shownFrame() const { return m_shownFrame; }
    int playingFrame() const { return m_playingFrame; }
    int playState() const { return m_playState; }
    int currentRow() const { return m_currentRow; }
    int playMode() const { return m_playMode; }
    int freeListenType() const { return m_freeListenType; }
    bool isAutoChange() const { return m_autoChange; }
    bool isAutoSwapList() const { return m_autoSwapList; }
    QString currentListName() const { return m_currentListName; }
    QString playingListName() const { return m_playingListName; }
    QString shownListName() const;
    const QList<MainLabelNode> &shownRows() const { return m_rows; }

signals:
    void SignalOpenFrame(int frame);
    void SignalMainLabelUpdateList(QList<MainLabelNode> rows);
    void SignalMainLabelAddOneNode(MainLabelNode row);
    void SignalMainLabelAddList(QList<MainLabelNode> rows);
    void SignalMainLabelUpdateOne(MainLabelNode row, int index);
    void SignalCurNode(MainLabelNode row);
    void SignalPlay(int row, int mark);
    void SignalSelectedItems(QList<int> rows);
    void SignalMenuModel(int mark);
    void SignalMenuFreeListenType(int type);
    void SignalMenuSort(int code, int order);
    void SignalNetStatus(int status);
    void SignalFreeListFinished();
    void SignalLogin(bool loggedIn);
    void SignalLogout(bool loggedOut);
    void SignalFavoriteList(QStringList names);
    void SignalFavItemSelected(int index);
    void SignalFavNameEditStatus(int index);
    void SignalDelFavoriteName(int index);
    void SignalBEUpdateList(QString name, QList<MB::MusicInfor> songs, int row);
    void SignalBEPlay(int row, int kind, int frame);
    void SignalBEAddSongList(QList<MB::MusicInfor> songs, bool play);
    void SignalBESelectedItems(QList<int> rows);
    void SignalPlayModel(int mode);
    void SignalBEModifyName(QString name);
    void SignalPause();
    void SignalOpenWebFrame();
    void SignalOpenLoginWindow();

public slots:
    // Appends the accepted audio files among the paths to the shown list.
    void SlotAddLocalSong(const QStringList &paths);
    void SlotSwapWindowFrame(int frame);

    void SlotPlay(int row, int kind = QueuePlayRow);
    // The play queue's report: 0 stopped, 1 playing, 2 paused, 4 failed.
    void SlotBEPlay(int row, int state);
    void SlotCurNode(int row);
    void SlotSelectedItems(const QList<int> &rows);
    void SlotDelete(const QList<int> &rows, int code = DeleteRows);
    void SlotBEDeleteCur(int row);
    void SlotSortSwapMode(int code);
    void SlotQueryLib(int row, int code);
    void SlotCustomRingTone(int row);
    void SlotOpenMusicDir(int row);
    void SlotBEFixSongDuration(int ms);

    // Asks the service for a new free-listen list of the current type.
    void SlotRefreshFreeListenList();
    // The play queue reached the end of an in-order list with auto change
    // on: a free-listen list that plays is replaced by a new one, which
    // starts when it arrives.
    void SlotBERefreshFreeListenList();
    // The same with auto swap list on: a favourite list that plays is
    // followed by the next favourite list that has songs, wrapping.
    void SlotBESwapMusicList();

    // Declared for the panel's connections; they have no effect.
    void SlotSwapMyFavoriteList(const QString &name);
    void SlotSortList(int code = SortByTitle);
    void SlotSwapRepeatMode(int mode = InOrder);
    void SlotListAddSong(const QString &name, int row, const QString &target = QString());
    void SlotListMoveSong(const QString &name, int row, const QString &target = QString());

private:
    static MainLabelNode rowOf(const MB::MusicInfor &song, TypeConvert::AddTimeTexts &addTimes);
    // Reads the named list and shows it; hands it to the play queue when a
    // push is pending, then marks the unplayable and the current row and the
    // list's sort state.
    void UpdateCurList(const QString &name);
    // Hands the shown list to the play queue.
    void UpdateBEList();
    // The first load of the shown list at start.
    void InitMusicList();
    void DeleteList(const QList<int> &rows, int code);
    void sortShownList(int code);
    // Commands 64-67: stores the flag and tells the queue and the menus.
    void setAutoFlag(bool *flag, const QString &key, bool on, int code);
    void emitModes();

    bool isFavoriteShown() const { return m_shownFrame == FavoriteFrame; }
    bool shownListIsPlaying() const;
    bool nothingPlaying() const;
    bool inShownRows(int row) const { return row >= 0 && row < m_rows.size(); }
    QList<MB::MusicInfor> readList(const QString &name) const;
    void storeSelection(const QString &name, const QList<int> &rows);
    void markCurrentSong(const QString &name, int row, bool favorite);

    BumpMmanager *m_bumpManager = nullptr;
    QList<MainLabelNode> m_rows;
    QList<MB::MusicInfor> m_songs;
    MiniPortBaseClass *m_webWindow = nullptr;
    WarnWindowManager *m_warnWindow = nullptr;
    DownloadMusicControl *m_downloadControl = nullptr;
    CListControler *m_listCtrl = nullptr;
    SortRecorder *m_sortRecorder = nullptr;
    LogManager *m_logMgr = nullptr;
    QString m_currentSongSrc;
    int m_playState = MarkStopped;
    int m_freeListenType = FreeListenAll;
    int m_shownFrame = LocalFrame;
    int m_playingFrame = LocalFrame;
    int m_playMode = InOrder;
    int m_currentRow = -1;
    int m_chosenFavorite = -1;
    bool m_loggedIn = false;
    bool m_autoChange = false;
    bool m_autoSwapList = false;
    bool m_autoLogin = false;
    bool m_keepPlayState = false;
    QStringList m_favoriteNames;
    QString m_shownFavoriteName;
    QString m_playingListName;
    QString m_currentListName;
    QSettings *m_settings = nullptr;
    bool m_queuePushPending = false;
    QList<int> m_selectedRows;
};
