/*
 * Turns commands from the list panel and reports from the play queue into changes of the list
 * model, then reads the affected list back and sends it out as table rows. The list on show and
 * the list being played are tracked separately, because the user may browse one while another
 * plays. UpdateCurList is the common refresh: it reads songs, makes rows, restores selection and
 * marks, and hands the list to the queue only when m_queuePushPending asks for it. Methods that
 * alter a playing list must therefore set that flag before they refresh.
 */
#include "app/playlists/backend/MainLabelBE.h"
#include "app/playlists/backend/MainLabelBEKeys.h"

#include "app/core/ListReorder.h"
#include "app/core/ParallelFor.h"
#include "app/core/SettingsStore.h"
#include "app/core/TypeConvert.h"
#include "app/core/media/SongConversion.h"
#include "app/dialogs/WarnWindowManager.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/housekeeping/LogManager.h"
#include "app/online/ColorRing.h"
#include "app/online/SearchMusic.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/SortRecorder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QWidget>

#include <algorithm>

using namespace MainLabelKeys;

namespace {

// The genre code the service knows for a free-listen type; false for a
// type it has none for.
bool freeListenColour(int type, QString *colour)
{
    switch (type) {
    case MainLabelBE::FreeListenAll: *colour = QStringLiteral(""); return true;
    case MainLabelBE::FreeListenCn: *colour = QStringLiteral("cn"); return true;
    case MainLabelBE::FreeListenEn: *colour = QStringLiteral("en"); return true;
    case MainLabelBE::FreeListenJap: *colour = QStringLiteral("jap"); return true;
    // The output is left untouched here, so a caller has to test the result before using it.
    default: return false;
    }
}

} // namespace

MainLabelBE::MainLabelBE(QObject *parent)
    : QObject(parent)
{
    // Done before the connections below, since a queued connection can carry only argument types
    // known to Qt's meta-object system.
    Harmovo::registerCoreMetaTypes();
    m_listCtrl = CListControler::GetCtrlInstance();
    m_logMgr = LogManager::getInstnce();

    m_settings = SettingsStore::create();
    // The group stays open until the destructor, so every later read and write through m_settings
    // uses bare keys inside it.
    m_settings->beginGroup(QStringLiteral("BE_UICTR"));
    m_currentRow = m_settings->value(kKeyCurIndex, -1).toInt();
    m_shownFrame = m_settings->value(kKeyCurWindowFlag, int(LocalFrame)).toInt();
    // The restored row is taken to belong to the restored frame, so both frames start out equal.
    m_playingFrame = m_shownFrame;
    m_playMode = m_settings->value(kKeyPlayModel, int(InOrder)).toInt();
    m_freeListenType = m_settings->value(kKeyFreeListenType, int(FreeListenAll)).toInt();
    m_currentListName = m_settings->value(kKeyCurListName, kLocalList).toString();
    m_autoChange = m_settings->value(kKeyIsAutoChange, false).toBool();
    m_autoSwapList = m_settings->value(kKeyIsAutoSwapList, false).toBool();

    // The first refresh hands the shown list to the play queue.
    m_queuePushPending = true;
    m_warnWindow = new WarnWindowManager(qobject_cast<QWidget *>(parent));
    m_sortRecorder = new SortRecorder;
    m_downloadControl = DownloadMusicControl::GetDownLoadMusicControlPtr();
    m_fileConversion = new SongConversion(this);
    connect(m_fileConversion, &SongConversion::converted, this, &MainLabelBE::filesConverted);

    connect(m_warnWindow, &WarnWindowManager::SignalConflictOption, this, &MainLabelBE::SlotConflictOption);
    connect(m_listCtrl, &CListControler::AddSong, this, &MainLabelBE::SlotAddSong);
    connect(m_listCtrl, &CListControler::AddSongList, this, &MainLabelBE::SlotAddSongList);
    connect(m_listCtrl, &CListControler::UpdateRandList, this, &MainLabelBE::SlotUpdateRandomSongList);
    connect(m_listCtrl, &CListControler::DownldSucc, this, &MainLabelBE::SlotBEDownloadListSuc);
    connect(m_listCtrl, &CListControler::DownldFail, this, &MainLabelBE::SlotBEDownloadListFail);
    connect(m_listCtrl, &CListControler::NoServerData, this, &MainLabelBE::SlotBEDownloadNoData);
    connect(m_listCtrl, &CListControler::UploadSucc, this, &MainLabelBE::SlotBEUploadListSuc);
    connect(m_listCtrl, &CListControler::UploadFail, this, &MainLabelBE::SlotBEUploadListFail);
    connect(m_listCtrl, &CListControler::DiffList, this, &MainLabelBE::SlotBEDiffList);
    connect(m_listCtrl, &CListControler::NetwkError, this, &MainLabelBE::SlotBENetErr);
    connect(m_downloadControl, &DownloadMusicControl::SignalAddDownloadTaskToDefList,
            this, &MainLabelBE::SlotAddDownloadTaskToDefList);
    connect(m_downloadControl, &DownloadMusicControl::SignalAddDownloadTaskToFavList,
            this, &MainLabelBE::SlotAddDownloadTaskToFavList);
    connect(m_downloadControl, &DownloadMusicControl::SignalAddDownloadTaskToNewList,
            this, &MainLabelBE::SlotAddDownloadTaskToNewList);
    connect(m_downloadControl, &DownloadMusicControl::SignalPlayDownloadTaskToDefList,
            this, &MainLabelBE::SlotPlayDownloadTaskToDefList);
}

MainLabelBE::~MainLabelBE()
{
    // Closes the group opened in the constructor and writes pending values out while the settings
    // object still exists. The list model, log manager and download control come from instance
    // getters and are not deleted here.
    m_settings->endGroup();
    m_settings->sync();
    delete m_settings;
    delete m_warnWindow;
    delete m_sortRecorder;
}

void MainLabelBE::SetBumpManager(BumpMmanager *manager)
{
    m_bumpManager = manager;
}

void MainLabelBE::SetWebWindowPointer(MiniPortBaseClass *frame)
{
    m_webWindow = frame;
}

// In the favourites frame m_currentListName holds the fixed name kFavoritesShown, not a list the
// model can be asked for; the chosen favourite's own name is kept apart.
QString MainLabelBE::shownListName() const
{
    return isFavoriteShown() ? m_shownFavoriteName : m_currentListName;
}

// Equal frames are enough for the local and free-listen frames, which have one list each. The
// favourites frame shows several, so there the list names must match too.
bool MainLabelBE::shownListIsPlaying() const
{
    return m_playingFrame == m_shownFrame
        && (m_shownFrame != FavoriteFrame || m_playingListName == m_shownFavoriteName);
}

// A row of -1 counts as idle only while the state is neither playing nor paused; a song from
// another list may still be running without a row here.
bool MainLabelBE::nothingPlaying() const
{
    return m_playState == MarkStopped
        || (m_currentRow < 0 && m_playState != MarkPlaying && m_playState != MarkPaused);
}

// The shown frame, not the name, decides which store is asked, so the name must belong to the
// frame on show.
QList<MB::MusicInfor> MainLabelBE::readList(const QString &name) const
{
    QList<MB::MusicInfor> songs;
    if (isFavoriteShown())
        m_listCtrl->GetFavSongList(songs, name);
    else
        m_listCtrl->GetSongList(songs, name);
    return songs;
}

void MainLabelBE::storeSelection(const QString &name, const QList<int> &rows)
{
    if (isFavoriteShown())
        m_listCtrl->SetFavSelectedList(name, rows);
    else
        m_listCtrl->SetSelectedList(name, rows);
}

// Takes the kind of list from the caller, unlike storeSelection, because the playing list may lie
// in a frame that is not shown. A row of -1 is passed when no song is current any more.
void MainLabelBE::markCurrentSong(const QString &name, int row, bool favorite)
{
    if (favorite)
        m_listCtrl->CurrentFavPlay(name, row);
    else
        m_listCtrl->CurrentPlay(name, row);
}

MainLabelNode MainLabelBE::MusicInfor2MainLabelNode(const MB::MusicInfor &song)
{
    TypeConvert::AddTimeTexts addTimes;
    return rowOf(song, addTimes);
}

// Runs for several chunks of a table, possibly at once, so it may touch nothing but its arguments.
// The caller supplies addTimes so that a whole chunk shares one reading of the clock.
MainLabelNode MainLabelBE::rowOf(const MB::MusicInfor &song, TypeConvert::AddTimeTexts &addTimes)
{
    MainLabelNode row;
    row.title = song.Title;
    row.artist = song.Artist;
    row.duration = TypeConvert::ConvertMsecsIntToStr(song.length);
    row.album = song.Album;
    row.addTime = addTimes.text(song.createTime);
    const MainLabelNode::SourceCode code = MainLabelNode::sourceCodeOf(song);
    row.sourceCode = code;
    row.sourceLabel = MainLabelNode::sourceLabelOf(code);
    row.src = song.src;
    row.libID = song.libID;
    row.error = song.error;
    // Two rows with the same src but different libIDs get different keys.
    row.key = song.src + song.libID;
    return row;
}

QList<MainLabelNode> MainLabelBE::MusicInforList2MainLabelNodeList(const QList<MB::MusicInfor> &songs)
{
    // One reading of the clock and the time zone for each chunk of the table.
    return Harmovo::parallelMap<MainLabelNode, TypeConvert::AddTimeTexts>(
        songs, [](const MB::MusicInfor &song, TypeConvert::AddTimeTexts &addTimes) { return rowOf(song, addTimes); });
}

// Keeps the last songs and rows of each frame, so that switching back to an unchanged list costs
// no conversion. There are three outcomes: the same list reuses its rows, a known reordering moves
// them, and anything else rebuilds them.
QList<MainLabelNode> MainLabelBE::rowsForShownFrame(const QList<MB::MusicInfor> &songs)
{
    FrameRows &shown = m_frameRows[m_shownFrame];
    // Compares the data block, not the songs. This is reliable because the cache holds its own
    // reference: a writer elsewhere must detach first, and the block cannot be freed and reused
    // for another list.
    if (!shown.songs.isSharedWith(songs)) {
        using Reorder = Harmovo::ListReorder<MB::MusicInfor>;
        const QVector<int> *order = Reorder::find(shown.songs, songs);
        // The order indexes the old rows, so it is used only when it covers exactly as many as are
        // cached.
        if (order && shown.rows.size() == order->size()) {
            // A sort: the rows move with their songs, and the table is told
            // how, so it can move its own.
            const QList<MainLabelNode> before = shown.rows;
            shown.rows = Reorder::apply(*order, before);
            Harmovo::ListReorder<MainLabelNode>::note(before, shown.rows, *order);
        } else {
            shown.rows = MusicInforList2MainLabelNodeList(songs);
        }
        // Replaced only now, because the search for an order above needs the previous list.
        shown.songs = songs;
    }
    return shown.rows;
}

// ---- start-up and settings --------------------------------------------------

void MainLabelBE::emitModes()
{
    // The mode and the two flags go through the same signals, so each flag is turned into its own
    // on or off code that receivers can tell from a play mode.
    const int autoChange = m_autoChange ? AutoChangeOn : AutoChangeOff;
    const int autoSwap = m_autoSwapList ? AutoSwapOn : AutoSwapOff;
    emit SignalMenuModel(m_playMode);
    emit SignalMenuFreeListenType(m_freeListenType);
    emit SignalMenuModel(autoChange);
    emit SignalMenuModel(autoSwap);
    emit SignalPlayModel(m_playMode);
    emit SignalPlayModel(autoChange);
    emit SignalPlayModel(autoSwap);
}

void MainLabelBE::InitStatus()
{
    // The panel answers by clicking that tab, which switches the frame
    // before this emission returns.
    emit SignalOpenFrame(m_shownFrame);
    emitModes();
    InitMusicList();
}

void MainLabelBE::InitMusicList()
{
    const QString name = m_currentListName.toLower();
    // Frame and list name are stored separately, so both must agree before a list is loaded; a
    // mismatched pair shows nothing at start.
    if (m_shownFrame == LocalFrame && name == kLocalList) {
        QList<MB::MusicInfor> songs;
        m_listCtrl->GetSongList(songs, m_currentListName);
        m_songs = songs;
        m_rows = rowsForShownFrame(songs);
        emit SignalBEUpdateList(m_currentListName, songs, m_currentRow);
        emit SignalMainLabelUpdateList(m_rows);
    } else if (m_shownFrame == FreeListenFrame && name == kFreeListenList) {
        SlotRefreshFreeListenList();
    }
    // Frame 21: the favourites come with the login.
}

// Rereads the play mode and the two automatic flags only. The frame, row and free-listen type keep
// their values in memory, although emitModes announces the type again.
void MainLabelBE::UpdateSetting()
{
    m_playMode = m_settings->value(kKeyPlayModel, int(InOrder)).toInt();
    m_autoChange = m_settings->value(kKeyIsAutoChange, false).toBool();
    m_autoSwapList = m_settings->value(kKeyIsAutoSwapList, false).toBool();
    emitModes();
}

void MainLabelBE::RefreshMainLabel()
{
    if (!m_rows.isEmpty())
        UpdateCurList(shownListName());
}

// ---- the shown list and the play queue --------------------------------------

void MainLabelBE::UpdateCurList(const QString &name)
{
    ++m_refreshes;
    const bool favorite = isFavoriteShown();
    m_songs = readList(name);
    m_rows = rowsForShownFrame(m_songs);
    // Asked of the list model again, since a sort or deletion may have moved the current song to
    // another row.
    m_currentRow = favorite ? m_listCtrl->GetFavCurrentIndex(name) : m_listCtrl->GetCurrentIndex(name);
    emit SignalMainLabelUpdateList(m_rows);

    // Sent after the rows, so the indexes refer to the table just handed over.
    const QList<int> selection = favorite ? m_listCtrl->GetFavSelectedList(name) : m_listCtrl->GetSelectedList(name);
    emit SignalSelectedItems(selection);
    emit SignalBESelectedItems(selection);

    // While the push is held the flag stays set, so a later refresh still delivers the list.
    if (m_queuePushPending && !m_holdQueuePush) {
        emit SignalBEUpdateList(name, m_songs, m_currentRow);
        m_queuePushPending = false;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).error)
            emit SignalPlay(i, MarkUnplayable);
    }
    // Comes after the unplayable marks, so for the current row the play state is the last mark
    // sent. The frame test keeps a song playing elsewhere from marking an unrelated row.
    if (m_playingFrame == m_shownFrame && m_currentRow >= 0
        && (m_playingListName == m_shownFavoriteName || m_playingListName == m_currentListName))
        emit SignalPlay(m_currentRow, m_playState);

    // A table without a record comes back with the order 57, but its column may be that of another
    // table.
    const TableSortNode record = m_sortRecorder->GetRecord(name);
    emit SignalMenuSort(record.sortColumn, record.sortOrder);
}

// Gives the queue a fresh reading of the shown list without redrawing the table. The row is -1
// because the list alone is handed over; playRow names the row afterwards.
void MainLabelBE::UpdateBEList()
{
    const QString name = shownListName();
    const QList<MB::MusicInfor> songs = readList(name);
    m_rows = rowsForShownFrame(songs);
    emit SignalBEUpdateList(name, songs, -1);
}

void MainLabelBE::SlotSwapWindowFrame(int frame)
{
    switch (frame) {
    case LocalFrame:
        m_shownFrame = LocalFrame;
        m_currentListName = kLocalList;
        // Only a stopped player takes over the list being opened. Otherwise browsing would replace
        // the queue under the song that is playing or paused.
        m_queuePushPending = m_playState == MarkStopped;
        UpdateCurList(kLocalList);
        break;
    case FreeListenFrame: {
        m_shownFrame = FreeListenFrame;
        m_currentListName = kFreeListenList;
        QList<MB::MusicInfor> songs;
        m_listCtrl->GetSongList(songs, kFreeListenList);
        if (songs.isEmpty()) {
            // Shown when the new list arrives.
            SlotRefreshFreeListenList();
        } else {
            m_queuePushPending = m_playState == MarkStopped;
            UpdateCurList(kFreeListenList);
        }
        break;
    }
    case FavoriteFrame:
        m_shownFrame = FavoriteFrame;
        // The names must have arrived before, with or without a login since; otherwise there is no
        // favourite to show and only the queue may need emptying.
        if (!m_favoriteNames.isEmpty()) {
            m_currentListName = kFavoritesShown;
            if (m_loggedIn) {
                m_favoriteNames = m_listCtrl->GetCollectionListName();
                if (!m_favoriteNames.isEmpty()) {
                    // The names may have shrunk since the index was chosen
                    // (a logout and a login with fewer lists).
                    m_chosenFavorite = qBound(0, m_chosenFavorite, m_favoriteNames.size() - 1);
                    // With index 4 chosen and only two names left, the bound gives 1, the last
                    // list. The empty case was ruled out above, as the upper bound would be -1.
                    m_shownFavoriteName = m_favoriteNames.at(m_chosenFavorite);
                    m_queuePushPending = m_playState == MarkStopped;
                    UpdateCurList(m_shownFavoriteName);
                    emit SignalFavoriteList(m_favoriteNames);
                    emit SignalFavItemSelected(m_chosenFavorite);
                }
            }
        } else if (nothingPlaying()) {
            // An idle queue is emptied so that it does not keep the songs of the frame just left;
            // a song in progress keeps its queue.
            emit SignalBEUpdateList(m_currentListName, QList<MB::MusicInfor>(), m_currentRow);
        }
        break;
    default:
        // Storing an unknown frame would leave the next start on no frame.
        return;
    }
    // Written together, because InitMusicList compares the two at the next start.
    m_settings->setValue(kKeyCurWindowFlag, frame);
    m_settings->setValue(kKeyCurListName, m_currentListName);
}

// ---- playing and following the play queue -----------------------------------

void MainLabelBE::SlotPlay(int row, int kind)
{
    if (row < 0)
        return;
    // This kind alone hands the list over and starts the queue. The others note the row, its song
    // and the playing state.
    if (kind == QueuePlayRow) {
        playRow(row, false);
        return;
    }
    m_currentSongSrc = row < m_rows.size() ? m_rows.at(row).src : QString();
    m_playState = MarkPlaying;
    m_currentRow = row;
    if (kind == 2 || kind == 5)
        emit SignalPause();
}

// Starts a row of the shown list. Pass shownListIsFresh only when m_songs and m_rows have just
// been read from the model; otherwise the list is read again, so the queue does not get outdated
// songs.
void MainLabelBE::playRow(int row, bool shownListIsFresh)
{
    m_currentSongSrc = row < m_rows.size() ? m_rows.at(row).src : QString();
    m_playState = MarkPlaying;
    m_currentRow = row;
    if (shownListIsFresh) {
        // Just read and made into rows: handed over as it is.
        emit SignalBEUpdateList(shownListName(), m_songs, -1);
        m_queuePushPending = false;
    } else {
        UpdateBEList();
    }
    // Set before the play signal, because a directly connected queue can report back through
    // SlotBEPlay before the emission returns, and that slot reads both values.
    m_playingFrame = m_shownFrame;
    m_playingListName = shownListName();
    // The row is an index into the list sent above, so the list has to go first.
    emit SignalBEPlay(row, QueuePlayRow, m_playingFrame);
}

void MainLabelBE::SlotBEPlay(int row, int state)
{
    // Kept because the decisions below depend on the state before this report, while m_playState
    // is overwritten further down.
    const int previous = m_playState;
    // After a stop the queue holds the shown list, so a new start is credited to the frame on
    // show.
    if (previous == MarkStopped)
        m_playingFrame = m_shownFrame;
    // A report about a list of another frame leaves the shown rows alone.
    const bool aboutShownFrame = previous == MarkStopped || m_playingFrame == m_shownFrame;
    if (aboutShownFrame) {
        m_currentRow = row;
        if (inShownRows(row)) {
            // Sharing the frame is not enough here: with favourite A playing and B shown, marking
            // the row would mark a song of B. A start from stopped first adopts the shown list's
            // name.
            if (m_playingFrame == FavoriteFrame) {
                if (previous == MarkStopped)
                    m_playingListName = m_shownFavoriteName;
                if (m_playingListName == m_shownFavoriteName)
                    emit SignalPlay(row, state);
            } else {
                emit SignalPlay(row, state);
                m_playingFrame = m_shownFrame;
                m_playingListName = shownListName();
                m_currentSongSrc = m_rows.at(row).src;
            }
        }
    }
    // Updated even when another frame is on show, so that returning to the playing list draws the
    // right mark.
    m_playState = state;

    const bool favorite = m_playingFrame == FavoriteFrame;
    // The mark is cleared under the old playing list's name, whichever list is shown by now.
    if (state == MarkStopped || row < 0) {
        markCurrentSong(m_playingListName, -1, favorite);
        // After a stop the queue holds the list that is shown.
        UpdateBEList();
    }
    // A pause leaves the model's mark alone, as the song is still the current one.
    if (state == MarkPlaying)
        markCurrentSong(m_playingListName, row, favorite);
}

void MainLabelBE::SlotCurNode(int row)
{
    if (!inShownRows(row))
        return;
    // A copy, so the refreshed time goes out with the signal while the shared rows stay as they
    // are.
    MainLabelNode node = m_rows.at(row);
    // The relative add time ages while the program runs.
    if (row < m_songs.size())
        node.addTime = TypeConvert::ConvertLocalTimeToStr(m_songs.at(row).createTime);
    emit SignalCurNode(node);
}

// The selection is also stored with the shown list in the model, from where UpdateCurList restores
// it after a refresh or a frame switch.
void MainLabelBE::SlotSelectedItems(const QList<int> &rows)
{
    m_selectedRows = rows;
    emit SignalBESelectedItems(rows);
    if (isFavoriteShown())
        m_listCtrl->SetFavSelectedList(m_shownFavoriteName, rows);
    else
        m_listCtrl->SetSelectedList(m_currentListName, rows);
}

// ---- deleting -----------------------------------------------------------------

void MainLabelBE::SlotDelete(const QList<int> &rows, int code)
{
    QList<int> sorted = rows;
    // Assumes that the playing song survives; the checks below withdraw this. It must be settled
    // before DeleteList, which uses it to decide whether playback counts as stopped.
    m_keepPlayState = true;
    if (code == DeleteRows && shownListIsPlaying()) {
        for (int row : rows) {
            // The src alone would also match a second copy of the song in the list, so the row
            // must be the current one too.
            if (inShownRows(row) && m_rows.at(row).src == m_currentSongSrc && row == m_currentRow) {
                // The queue drops its now-playing song before the row goes.
                emit SignalBEPlay(row, QueueDropCurrent, m_playingFrame);
                m_keepPlayState = false;
                break;
            }
        }
    } else if (code == DeleteAll) {
        m_keepPlayState = false;
    }
    std::sort(sorted.begin(), sorted.end());
    DeleteList(sorted, code);

    if (!m_keepPlayState) {
        // The list now names the song after the deleted one (or nothing
        // after a clear, which SlotPlay ignores).
        emit SignalPlay(m_currentRow, MarkPlaying);
        SlotPlay(m_currentRow, QueuePlayRow);
    }
}

void MainLabelBE::DeleteList(const QList<int> &rows, int code)
{
    const QString name = shownListName();
    const bool favorite = isFavoriteShown();
    storeSelection(name, rows);
    switch (code) {
    case DeleteRows:
        favorite ? m_listCtrl->DelFavList(name, rows) : m_listCtrl->DelList(name, rows);
        break;
    // The mode is worked out by distance from DeleteRepeated, so these three codes must stay
    // consecutive and in this order to give 2, 3 and 4.
    case DeleteRepeated:
    case DeleteUnplayable:
    case DeleteAll: {
        // The list model's modes: 2 duplicates, 3 unplayable, 4 all.
        const int mode = code - DeleteRepeated + 2;
        favorite ? m_listCtrl->DelFavNode(name, mode, -1) : m_listCtrl->DelNode(name, mode, -1);
        break;
    }
    default:
        break;
    }
    // The queue still holds the deleted songs, so the refresh below must push the shortened list.
    // When the playing song itself goes, the state is stopped first, and SlotDelete then starts
    // the row that became current.
    if (shownListIsPlaying()) {
        m_queuePushPending = true;
        if (!m_keepPlayState)
            m_playState = MarkStopped;
    }
    UpdateCurList(name);
}

bool MainLabelBE::hasErrorSong()
{
    return isFavoriteShown() ? m_listCtrl->hasFavErrorMusic(m_shownFavoriteName)
                             : m_listCtrl->hasErrorMusic(m_currentListName);
}

bool MainLabelBE::hasRepeatedSong()
{
    return isFavoriteShown() ? m_listCtrl->hasFavSameMusic(m_shownFavoriteName)
                             : m_listCtrl->hasSameMusic(m_currentListName);
}

// The queue speaks of the list it plays, which need not be on show, so the store is chosen by the
// playing frame. storeSelection would choose by the shown one.
void MainLabelBE::SlotBEDeleteCur(int row)
{
    const QList<int> rows{row};
    if (m_playingFrame == FavoriteFrame) {
        m_listCtrl->SetFavSelectedList(m_playingListName, rows);
        m_listCtrl->DelFavList(m_playingListName, rows);
    } else {
        m_listCtrl->SetSelectedList(m_playingListName, rows);
        m_listCtrl->DelList(m_playingListName, rows);
    }
}

// ---- sorting and play modes ---------------------------------------------------

void MainLabelBE::SlotSortSwapMode(int code)
{
    switch (code) {
    case SortByTitle:
    case SortByArtist:
    case SortByAddTime:
        sortShownList(code);
        break;
    case SingleLoop:
    case ListLoop:
    case InOrder:
    case Random:
        // Memory, settings, player and menu all receive the same code, so they agree now and after
        // a restart.
        m_playMode = code;
        m_settings->setValue(kKeyPlayModel, code);
        emit SignalPlayModel(code);
        emit SignalMenuModel(code);
        break;
    case AutoChangeOn:
    case AutoChangeOff:
        setAutoFlag(&m_autoChange, kKeyIsAutoChange, code == AutoChangeOn, code);
        break;
    case AutoSwapOn:
    case AutoSwapOff:
        setAutoFlag(&m_autoSwapList, kKeyIsAutoSwapList, code == AutoSwapOn, code);
        break;
    default:
        break;
    }
    m_settings->sync();

    // A looping list never ends, so there is nothing to change to then.
    if (code == SingleLoop || code == ListLoop)
        emit SignalMenuModel(AutoChangeNotApplicable);
    else if (code == InOrder || code == Random)
        emit SignalMenuModel(m_autoChange ? AutoChangeOn : AutoChangeOff);
}

// Writes through the pointer so that both automatic flags take one path: the boolean is stored,
// while the signals carry the on or off code.
void MainLabelBE::setAutoFlag(bool *flag, const QString &key, bool on, int code)
{
    *flag = on;
    m_settings->setValue(key, on);
    emit SignalPlayModel(code);
    emit SignalMenuModel(code);
}

// Sorts in the model, records the request and refreshes. The sort codes must be consecutive:
// artist, 51, becomes 51 - 50 + 1 = 2.
void MainLabelBE::sortShownList(int code)
{
    // The list model's sort modes: 1 title, 2 artist, 3 add time.
    const int mode = code - SortByTitle + 1;
    if (isFavoriteShown())
        m_listCtrl->SortFavList(m_shownFavoriteName, mode);
    else
        m_listCtrl->SortList(m_currentListName, mode);
    // Sorting moves songs to other rows, so a queue that plays this list needs the new order to
    // keep its row numbers valid.
    if (shownListIsPlaying())
        m_queuePushPending = true;
    // Comes before the refresh, which reads this record for the menu mark. The order passed is
    // ignored: the recorder reverses by itself when the column is repeated.
    m_sortRecorder->SetRcord(shownListName(), code, TableSortNode::Ascending);
    UpdateCurList(shownListName());
}

// ---- per-row commands ---------------------------------------------------------

void MainLabelBE::SlotQueryLib(int row, int code)
{
    if (inShownRows(row)) {
        const MainLabelNode &node = m_rows.at(row);
        SearchMusic search;
        switch (code) {
        case SearchTitle:
            m_logMgr->OptionSearch(node.title, SearchTitle);
            search.loadSearchPage(node.title, QStringLiteral("song"));
            break;
        case SearchArtist:
            m_logMgr->OptionSearch(node.artist, SearchArtist);
            search.loadSearchPage(node.artist, QStringLiteral("singer"));
            break;
        case SearchAlbum:
            m_logMgr->OptionSearch(node.album, SearchAlbum);
            search.loadSearchPage(node.album, QStringLiteral("album"));
            break;
        // An unlisted code still searches, by title over everything, and is logged as -1.
        default:
            m_logMgr->OptionSearch(node.title, -1);
            search.loadSearchPage(node.title, QStringLiteral("all"));
            break;
        }
    }
    // Sent for an invalid row too, so the command still opens the web frame, just without a new
    // search.
    emit SignalOpenWebFrame();
}

void MainLabelBE::SlotCustomRingTone(int row)
{
    if (inShownRows(row)) {
        const MainLabelNode &node = m_rows.at(row);
        ColorRing().loadRingPage(node.libID, node.title, node.artist, node.album);
    }
    emit SignalOpenWebFrame();
}

void MainLabelBE::SlotOpenMusicDir(int row)
{
    if (!inShownRows(row))
        return;
    // Only a local song has a folder; a stream URL has none to open.
    const QFileInfo song(m_rows.at(row).src);
    if (!song.isAbsolute() || m_rows.at(row).src.contains(QStringLiteral("://")))
        return;
    // The song's own name is cut off, so "D:/music/a.mp3" opens "D:/music". A folder that has
    // since disappeared opens nothing.
    const QFileInfo folder(song.absolutePath());
    if (!folder.isDir())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

void MainLabelBE::SlotBEFixSongDuration(int ms)
{
    // m_currentRow can be used on the shown rows only while the shown list is the playing one; a
    // report about another list is dropped.
    if (ms < 0 || !shownListIsPlaying() || !inShownRows(m_currentRow))
        return;
    // The rows are shared with the frame's and the table's copies: the same
    // text is not written again, which would copy them all.
    const QString duration = TypeConvert::ConvertMsecsIntToStr(ms);
    if (m_rows.at(m_currentRow).duration != duration)
        m_rows[m_currentRow].duration = duration;
    emit SignalMainLabelUpdateOne(m_rows.at(m_currentRow), m_currentRow);
    // The model takes the milliseconds whether or not the displayed text changed.
    if (m_playingFrame == FavoriteFrame)
        m_listCtrl->UpdateFavMusicLength(m_shownFavoriteName, m_currentRow, ms);
    else
        m_listCtrl->UpdateMusicLength(m_currentListName, m_currentRow, ms);
}

// ---- free listening -----------------------------------------------------------

void MainLabelBE::SlotRefreshFreeListenList()
{
    QString colour;
    // Only sends the request; the songs come back later through UpdateRandList. A type without a
    // genre code requests nothing, and the present list stays.
    if (freeListenColour(m_freeListenType, &colour))
        m_listCtrl->RandMusicList(colour, kFreeListenCount);
}

// ---- slots without effect -----------------------------------------------------

void MainLabelBE::SlotSwapMyFavoriteList(const QString &) {}
// Sort requests are served by SlotSortSwapMode, which takes the sort codes together with the play
// modes.
void MainLabelBE::SlotSortList(int) {}
void MainLabelBE::SlotSwapRepeatMode(int) {}
void MainLabelBE::SlotListAddSong(const QString &, int, const QString &) {}
void MainLabelBE::SlotListMoveSong(const QString &, int, const QString &) {}
