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
#include "app/downloads/DownloadMusicTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class BumpMmanager;
class CListControler;
class DownloadMusicControl;
class LogManager;
class MiniPortBaseClass;
class QSettings;
class QTimer;
class SongConversion;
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
        FreeListenAll = 70, FreeListenCn = 71, FreeListenEn = 72, FreeListenJap = 73,
        // Answers of the favourites prompts.
        MergeLists = 300, OverwriteLists = 301, KeepLists = 302, DeleteChosenList = 303
    };
    // Songs asked of the service for one free-listen list.
    static constexpr int kFreeListenCount = 20;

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
    // Files opened from the desktop or handed over by another instance:
    // existing regular files with an accepted extension join the local list
    // in the order given and the last of them plays, as if each was opened
    // in turn; anything else is left alone. Their tags are read off the GUI
    // thread, so the songs arrive a little later; files opened meanwhile
    // follow as the next batch.
    void OpenNewFile(const QString &path);
    void OpenNewFiles(const QStringList &paths);

    // Login state. The controller window calls SetAutoLogin and then
    // SetLogin(true) once per successful login, SetLogin(false) when a login
    // fails or is dismissed, and SetLogout(true) after the list controller's
    // logout.
    void SetLogin(bool login);
    void SetLogout(bool logout);
    void SetAutoLogin(bool autoLogin);
    // The list controller's answer: a user is logged in.
    bool IsLogin() const;
    bool IsShowAddSongMenu() const;
    // The favourite list names, read again.
    QStringList ListNameList();
    // "新建列表" followed by the smallest number from 1 up that no name takes.
    static QString NextNewFavoriteListName(const QStringList &names);

    // The song a typed URL becomes: without a title, the URL's last part up
    // to its first ".".
    static MB::MusicInfor WebSongRecord(const QString &url, const QString &songName, const QString &singer);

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
    QString shownFavoriteName() const { return m_shownFavoriteName; }
    QStringList favoriteNames() const { return m_favoriteNames; }
    int chosenFavorite() const { return m_chosenFavorite; }
    // Commands that wait for a running folder import.
    int heldBackCount() const { return m_heldBack.size(); }
    // Files opened from outside that wait for or are in their conversion.
    bool isOpeningFiles() const;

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

    // Favourite list names; indexes are those of the name list.
    void SlotAddFavoriteName(const QString &name);
    void SlotModifyFavoriteName(int index, const QString &newName);
    void SlotDelFavoriteName(int index);
    void SlotMoveFavoriteName(int from, int to);
    void SlotClickFavoriteName(int index);
    void SlotPlayFavoriteName(int index);

    // Favourites with the service and the answers the list controller relays.
    void SlotUploadList();
    void SlotDownloadList();
    void SlotBEDownloadListSuc(const QString &text);
    void SlotBEDownloadListFail(const QString &text);
    void SlotBEDownloadNoData(const QString &text);
    void SlotBEUploadListSuc(const QString &text);
    void SlotBEUploadListFail(const QString &text);
    void SlotBEDiffList(const QString &text, const QDateTime &serverTime);
    void SlotBENetErr(const QString &text);

    // Free listening: 70 all, 71 "cn", 72 "en", 73 "jap".
    void SlotFreeListenType(int type);
    // Asks the service for a new free-listen list of the current type.
    void SlotRefreshFreeListenList();
    // The play queue, at the end of the free-listen list with auto change on.
    void SlotBERefreshFreeListenList();
    void SlotUpdateRandomSongList(const QList<MB::MusicInfor> &songs);
    // The play queue, at the end of a favourite list with auto swap on.
    void SlotBESwapMusicList();

    // Finished downloads from the download panel.
    void SlotAddDownloadTaskToDefList(const QList<DownloadMusicTask> &tasks);
    void SlotAddDownloadTaskToFavList(const QList<DownloadMusicTask> &tasks, const QString &listName);
    void SlotAddDownloadTaskToNewList(const QList<DownloadMusicTask> &tasks);
    void SlotPlayDownloadTaskToDefList(const QList<DownloadMusicTask> &tasks);

    void SlotLogin();

    // Adding songs to the shown list.
    void SlotAddLocalSong(const QStringList &paths);
    void SlotAddLocalDir(const QString &folder);
    void SlotDragAddSong(const QList<QUrl> &urls, int row);
    void SlotDrag(const QList<int> &rows, int target);
    // Only http and https URLs are taken.
    void SlotAddWebSong(const QString &url = QString(), const QString &songName = QString(),
                        const QString &singer = QString());
    void SlotAddLibSong();
    // Songs a service page has already added to the local list.
    void SlotAddSong(const MB::MusicInfor &song, bool play);
    void SlotAddSongList(const QList<MB::MusicInfor> &songs, bool play);
    // Rows of the shown list to a list: below 0 the local list, 0 to n - 1
    // the favourite list at that index, n a new favourite list.
    void SlotAddSongToFavoriate(const QList<int> &rows, int target);
    void SlotMoveSongToFavoriate(const QList<int> &rows, int target);

    // Declared for the panel's connections; they have no effect.
    void SlotSwapMyFavoriteList(const QString &name);
    void SlotSortList(int code = SortByTitle);
    void SlotSwapRepeatMode(int mode = InOrder);
    void SlotListAddSong(const QString &name, int row, const QString &target = QString());
    void SlotListMoveSong(const QString &name, int row, const QString &target = QString());

private slots:
    void SlotConflictOption(int code);

private:
    static MainLabelNode rowOf(const MB::MusicInfor &song, TypeConvert::AddTimeTexts &addTimes);
    // One list that songs go into.
    struct ListTarget
    {
        bool favorite;
        QString name;
    };

    // Reads the named list and shows it; hands it to the play queue when a
    // push is pending, then marks the unplayable and the current row and the
    // list's sort state.
    void UpdateCurList(const QString &name);
    // Hands the shown list to the play queue.
    void UpdateBEList();
    // Plays a row of the shown list: the list goes to the play queue (read
    // again, unless the shown list was read just now), then the row.
    void playRow(int row, bool shownListIsFresh);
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

    ListTarget shownTarget() const;
    bool isShownList(const ListTarget &target) const;
    bool isPlayingList(const ListTarget &target) const;
    void insertSongs(const ListTarget &target, const QList<MB::MusicInfor> &songs, int row);
    // After songs went into a list: the shown list is read again (and handed
    // to the queue when it plays); a list that plays but is not shown hands
    // the songs to the queue.
    void songsAdded(const ListTarget &target, const QList<MB::MusicInfor> &songs);
    QList<MB::MusicInfor> shownSongsAt(const QList<int> &rows, bool keepPlaying) const;
    // A new favourite list with the songs, shown with its name editor open;
    // the panel is switched to the favourites also when they are shown
    // already when switchAlways is set.
    void addToNewFavoriteList(const QList<MB::MusicInfor> &songs, bool switchAlways);
    // Web-page songs that the list controller has appended to "def".
    void pageSongsAdded(const QList<MB::MusicInfor> &songs, bool play);
    bool IsAllFavListEmpty();
    void deleteChosenFavoriteList();
    // While a folder import runs, a command that would take away or rename
    // the list the import lands in (or a second import, which the scan
    // would refuse) waits until the import has ended; true when the
    // command was held back.
    bool heldBackByImport(const std::function<void()> &command);
    void runHeldBack();
    // Files opened from outside: converted one batch at a time, then added.
    void convertFilesToOpen();
    void filesConverted(const QList<MB::MusicInfor> &songs);
    void addOpenedFiles(const QList<MB::MusicInfor> &songs);
    // The local list shown, as the opened files leave it.
    void showOpenedFiles();
    // The last opened song plays, a turn of the event loop after its list
    // was shown, so the window answers in between.
    void playOpenedFile();

    // The table rows of the list a frame showed last, with that list: an
    // unchanged list (the controller hands it out shared) keeps its rows.
    struct FrameRows
    {
        QList<MB::MusicInfor> songs;
        QList<MainLabelNode> rows;
    };
    QList<MainLabelNode> rowsForShownFrame(const QList<MB::MusicInfor> &songs);

    BumpMmanager *m_bumpManager = nullptr;
    QList<MainLabelNode> m_rows;
    QList<MB::MusicInfor> m_songs;
    QHash<int, FrameRows> m_frameRows;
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
    QList<std::function<void()>> m_heldBack;
    QTimer *m_heldBackTimer = nullptr;
    bool m_runningHeldBack = false;
    SongConversion *m_fileConversion = nullptr;
    QStringList m_filesToOpen;
    // Refreshes of the shown list so far, and whether a refresh keeps the
    // list from the play queue for a push that follows.
    int m_refreshes = 0;
    bool m_holdQueuePush = false;
    // The opened song to play next, and the refreshes when its list was shown.
    QTimer *m_openedPlayTimer = nullptr;
    QString m_openedPlaySrc;
    int m_openedShownAt = 0;
    int m_openedPlayHops = 0;
};
