// The playlist back-end's favourite lists, free listening, finished
// downloads and login.

#include "app/playlists/backend/MainLabelBE.h"
#include "app/playlists/backend/MainLabelBEKeys.h"

#include "app/dialogs/WarnWindowManager.h"
#include "app/downloads/DownloadTaskTool.h"
#include "app/playlists/CListControler.h"

#include <QSettings>

using namespace MainLabelKeys;

namespace {

const QString kNewListPrefix = QStringLiteral("新建列表");
// Name of the list SetLogin creates when the logged-in user has no favourite list yet.
const QString kFirstListName = QStringLiteral("我最爱听");

} // namespace

// ---- favourite list names -----------------------------------------------------

QStringList MainLabelBE::ListNameList()
{
    // The slots that take an index look it up in this cached copy, so its order must match the
    // controller's.
    m_favoriteNames = m_listCtrl->GetCollectionListName();
    return m_favoriteNames;
}

QString MainLabelBE::NextNewFavoriteListName(const QStringList &names)
{
    // The loop always ends, since a finite name list can't hold every candidate. With "新建列表1" and
    // "新建列表3" taken, n = 1 is skipped and "新建列表2" is returned.
    for (int n = 1;; ++n) {
        const QString candidate = kNewListPrefix + QString::number(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

void MainLabelBE::SlotAddFavoriteName(const QString &name)
{
    m_listCtrl->CreateNewList(name);
    // A name the lists cannot take (in use, unusable) makes no list; the
    // name list, which already shows it, is told the real names.
    m_favoriteNames = m_listCtrl->GetCollectionListName();
    if (!m_favoriteNames.contains(name))
        emit SignalFavoriteList(m_favoriteNames);
}

void MainLabelBE::SlotModifyFavoriteName(int index, const QString &newName)
{
    if (index < 0 || index >= m_favoriteNames.size())
        return;
    // The lambda copies the index and the text. When it runs later it enters this method from the
    // top, so the index is checked again against the names of that moment.
    if (heldBackByImport([=] { SlotModifyFavoriteName(index, newName); }))
        return;
    const QString oldName = m_favoriteNames.at(index);
    // A blank name stops at the first test, and the controller is not asked to rename.
    const bool changed = !newName.trimmed().isEmpty() && m_listCtrl->ChangeListName(oldName, newName);
    // The list's real name afterwards: a refused rename keeps the old one,
    // and a name equal but for spaces changes nothing.
    const QStringList names = m_listCtrl->GetCollectionListName();
    // The new name is read back by position, which works because a rename is expected to leave the
    // list where it was. The size test covers a name list that came back shorter.
    const QString actual = changed && index < names.size() ? names.at(index) : oldName;
    if (actual != oldName) {
        m_favoriteNames = names;
        // Lists are reached by name, so a renamed list that is playing must be renamed here and in
        // the play queue too. Otherwise both would go on using a name that no longer exists.
        if (m_playingFrame == FavoriteFrame && m_playingListName == oldName) {
            m_playingListName = actual;
            emit SignalBEModifyName(actual);
        }
        if (m_shownFavoriteName == oldName)
            m_shownFavoriteName = actual;
    }
    // The comparison is with the typed text, not the old name. It therefore catches a refused
    // rename as well as a name stored differently from what was typed.
    if (actual != newName) {
        // The name editor shows the text typed; show the list's name again.
        emit SignalFavoriteList(m_favoriteNames);
        // Sent after the names, so that the chosen row is marked in the list as it was just sent.
        if (m_chosenFavorite >= 0 && m_chosenFavorite < m_favoriteNames.size())
            emit SignalFavItemSelected(m_chosenFavorite);
    }
}

void MainLabelBE::SlotMoveFavoriteName(int from, int to)
{
    // Both positions must exist before the move, because QList::move requires valid indexes.
    if (from < 0 || to < 0 || from >= m_favoriteNames.size() || to >= m_favoriteNames.size())
        return;
    // The cached names and the controller's lists get the same move, so one index keeps meaning
    // the same list in both.
    m_favoriteNames.move(from, to);
    m_listCtrl->MoveMusicName(from, to);
}

void MainLabelBE::SlotClickFavoriteName(int index)
{
    if (index < 0 || index >= m_favoriteNames.size())
        return;
    m_chosenFavorite = index;
    m_shownFavoriteName = m_favoriteNames.at(index);
    // While nothing plays, the clicked list may become the queue's list. While something plays,
    // the flag is not raised here, so looking through the lists doesn't by itself replace what the
    // queue holds.
    if (nothingPlaying())
        m_queuePushPending = true;
    UpdateCurList(m_shownFavoriteName);
}

// Plays the first row of the rows already loaded and does not read the list itself.
// SlotClickFavoriteName must therefore have loaded the same index before, as SlotBESwapMusicList
// does.
void MainLabelBE::SlotPlayFavoriteName(int index)
{
    if (index < 0 || index >= m_favoriteNames.size())
        return;
    m_chosenFavorite = index;
    m_shownFavoriteName = m_favoriteNames.at(index);
    // An empty list has no row 0 to play. The chosen index and name have moved to it by then, and
    // the current row stays as it was.
    if (m_rows.isEmpty())
        return;
    m_currentRow = 0;
    SlotPlay(0, QueuePlayRow);
    emit SignalPlay(0, MarkPlaying);
}

void MainLabelBE::SlotDelFavoriteName(int index)
{
    if (index < 0 || index >= m_favoriteNames.size())
        return;
    // Held back before any member changes, so a waiting deletion leaves the current choice alone
    // until it runs.
    if (heldBackByImport([=] { SlotDelFavoriteName(index); }))
        return;
    // deleteChosenFavoriteList takes no argument and works from these two members, so both must be
    // set before the prompt opens or the deletion starts.
    m_chosenFavorite = index;
    m_shownFavoriteName = m_favoriteNames.at(index);
    // Asked of the list itself: a list with songs is never deleted unasked.
    QList<MB::MusicInfor> songs;
    m_listCtrl->GetFavSongList(songs, m_shownFavoriteName);
    // An empty list is deleted at once through the same path that handles the prompt's answer.
    if (songs.isEmpty())
        SlotConflictOption(DeleteChosenList);
    else
        m_warnWindow->OpenFavoriteDeleteWindow();
}

// ---- the service's copy of the lists --------------------------------------------

void MainLabelBE::SlotUploadList()
{
    m_listCtrl->UploadList();
}

void MainLabelBE::SlotDownloadList()
{
    m_listCtrl->DownldList();
}

void MainLabelBE::SlotBEUploadListSuc(const QString &)
{
    m_warnWindow->OpenFavoriteUploadSuccessWindow();
}

void MainLabelBE::SlotBEUploadListFail(const QString &)
{
    m_warnWindow->OpenFavoriteUploadFailWindow();
}

void MainLabelBE::SlotBEDownloadListFail(const QString &)
{
    m_warnWindow->OpenFavoriteDownloadFailWindow();
}

void MainLabelBE::SlotBEDownloadNoData(const QString &)
{
    m_warnWindow->OpenFavoriteNoHistoryWindow();
}

void MainLabelBE::SlotBEDiffList(const QString &, const QDateTime &serverTime)
{
    // The choice made here is one of the merge, overwrite and keep codes that SlotConflictOption
    // handles.
    m_warnWindow->OpenFavoriteMergeWindow(serverTime);
}

void MainLabelBE::SlotBENetErr(const QString &)
{
    emit SignalNetStatus(401);
}

void MainLabelBE::SlotBEDownloadListSuc(const QString &)
{
    emit SignalOpenFrame(FavoriteFrame);
    m_favoriteNames = m_listCtrl->GetCollectionListName();
    emit SignalFavoriteList(m_favoriteNames);
    m_warnWindow->OpenFavoriteDownloadSuccessWindow();
    // Without any list there is nothing to load, and the rows shown stay as they are.
    if (!m_favoriteNames.isEmpty()) {
        m_shownFavoriteName = m_favoriteNames.first();
        UpdateCurList(m_shownFavoriteName);
    }
}

void MainLabelBE::SlotConflictOption(int code)
{
    // Keeping the lists changes nothing, so that answer need not wait for an import. The others
    // replace or delete lists and are run again later with the same code.
    if (code != KeepLists && heldBackByImport([=] { SlotConflictOption(code); }))
        return;
    switch (code) {
    case MergeLists:
        m_listCtrl->ListCMD(1);
        m_favoriteNames = m_listCtrl->GetCollectionListName();
        // Must be set before UpdateCurList in either branch, since that call hands the list to the
        // queue only when a push is pending.
        m_queuePushPending = true;
        if (m_playingFrame == FavoriteFrame) {
            // The merged list that plays goes to the queue.
            m_shownFrame = FavoriteFrame;
            UpdateCurList(m_playingListName);
        } else {
            m_currentListName = kLocalList;
            m_shownFrame = LocalFrame;
            UpdateCurList(kLocalList);
        }
        emit SignalOpenFrame(LocalFrame);
        break;
    case OverwriteLists:
        m_listCtrl->ListCMD(2);
        m_favoriteNames = m_listCtrl->GetCollectionListName();
        emit SignalFavoriteList(m_favoriteNames);
        // The lists have been replaced, so the old row and play state no longer apply. The queue
        // is given an empty list with row -1, which leaves it nothing to go on with.
        m_currentRow = -1;
        m_playState = MarkStopped;
        emit SignalBEUpdateList(m_currentListName, QList<MB::MusicInfor>(), -1);
        emit SignalOpenFrame(LocalFrame);
        break;
    case DeleteChosenList:
        deleteChosenFavoriteList();
        break;
    // KeepLists ends here, as does any unknown code.
    default:
        break;
    }
}

void MainLabelBE::deleteChosenFavoriteList()
{
    // Once the name is gone, the same index points at the list that followed. Deleting index 1 of
    // A, B, C leaves A, C with index 1 now meaning C.
    if (m_chosenFavorite >= 0 && m_chosenFavorite < m_favoriteNames.size())
        m_favoriteNames.removeAt(m_chosenFavorite);
    if (m_playingListName == m_shownFavoriteName) {
        // Deleting every row stops the queue when the list plays.
        QList<int> all;
        for (int i = 0; i < m_rows.size(); ++i)
            all << i;
        SlotDelete(all, DeleteRows);
        // Whatever list UpdateCurList shows next goes to the queue in place of the deleted one.
        m_queuePushPending = true;
    }
    m_listCtrl->DelCollectList(m_shownFavoriteName);
    // Carries the index the list had before deletion, so it must be sent before the index is
    // corrected below.
    emit SignalDelFavoriteName(m_chosenFavorite);
    // Only deleting the last entry leaves the index past the end. With A, B, C and index 2, two
    // names remain and the index becomes 1.
    if (!m_favoriteNames.isEmpty() && m_chosenFavorite >= m_favoriteNames.size()) {
        m_chosenFavorite = m_favoriteNames.size() - 1;
        emit SignalFavItemSelected(m_chosenFavorite);
    }
    // No list is left to read, so the rows and songs are cleared here and the table gets an empty
    // list.
    if (m_favoriteNames.isEmpty() || m_chosenFavorite < 0) {
        m_rows.clear();
        m_songs.clear();
        emit SignalMainLabelUpdateList(m_rows);
    } else {
        m_shownFavoriteName = m_favoriteNames.at(m_chosenFavorite);
        UpdateCurList(m_shownFavoriteName);
    }
}

// ---- free listening -------------------------------------------------------------

void MainLabelBE::SlotFreeListenType(int type)
{
    m_settings->setValue(kKeyFreeListenType, type);
    m_freeListenType = type;
    SlotRefreshFreeListenList();
}

void MainLabelBE::SlotBERefreshFreeListenList()
{
    // A request that comes after playing has moved to another frame is ignored, so that frame's
    // play state is not overwritten.
    if (m_playingFrame != FreeListenFrame)
        return;
    // The new list starts playing when it arrives.
    m_playState = MarkPlaying;
    SlotRefreshFreeListenList();
}

void MainLabelBE::SlotUpdateRandomSongList(const QList<MB::MusicInfor> &songs)
{
    // The same songs as those shown need no reload and would only restart playing. An empty list
    // passes this test, so that its arrival is still reported.
    if (!songs.isEmpty() && songs == m_songs)
        return;
    // Taken before the list is reloaded. Paused counts as playing here, so a new list starts at
    // its first row even when the old one was paused.
    const bool playing = m_playState == MarkPlaying || m_playState == MarkPaused;
    if (m_shownFrame == FreeListenFrame) {
        if (m_playingFrame == FreeListenFrame) {
            m_queuePushPending = true;
            UpdateCurList(m_currentListName);
            if (!m_rows.isEmpty() && playing) {
                emit SignalPlay(0, MarkPlaying);
                SlotPlay(0, QueuePlayRow);
            }
        } else {
            // Another frame's list is in the queue. It is replaced only when playing has stopped;
            // a playing or paused song keeps its list.
            m_queuePushPending = m_playState == MarkStopped;
            UpdateCurList(kFreeListenList);
        }
        emit SignalFreeListFinished();
    } else if (m_playingFrame == FreeListenFrame) {
        // The queue plays free listening behind another frame. The list is read straight from the
        // controller, so the rows of the shown frame stay untouched.
        QList<MB::MusicInfor> web;
        m_listCtrl->GetSongList(web, kFreeListenList);
        emit SignalBEUpdateList(kFreeListenList, web, -1);
        if (!web.isEmpty() && playing)
            emit SignalBEPlay(0, QueuePlayRow, FreeListenFrame);
        emit SignalFreeListFinished();
    }
}

// ---- going on to the next favourite list ------------------------------------------

bool MainLabelBE::IsAllFavListEmpty()
{
    // Stops at the first list that holds a song, so all lists are read only when every one before
    // the last is empty.
    for (const QString &name : qAsConst(m_favoriteNames)) {
        QList<MB::MusicInfor> songs;
        m_listCtrl->GetFavSongList(songs, name);
        if (!songs.isEmpty())
            return false;
    }
    return true;
}

void MainLabelBE::SlotBESwapMusicList()
{
    if (m_playingFrame != FavoriteFrame || m_favoriteNames.isEmpty() || !m_autoSwapList)
        return;
    const bool shown = m_shownFrame == FavoriteFrame;
    // Each round tries the next list; an empty one passes the turn on, and
    // one round per list reaches every list once.
    for (int round = 0; round < m_favoriteNames.size(); ++round) {
        // Wraps round at the end and starts at 0 when nothing was chosen. With three lists and
        // index 1, the rounds try 2, 0 and then 1 itself.
        m_chosenFavorite = m_chosenFavorite < 0 ? 0 : (m_chosenFavorite + 1) % m_favoriteNames.size();
        if (shown) {
            emit SignalFavItemSelected(m_chosenFavorite);
            m_queuePushPending = true;
            // The click loads the rows that the next call plays from, so the two can't change
            // places.
            SlotClickFavoriteName(m_chosenFavorite);
            SlotPlayFavoriteName(m_chosenFavorite);
            if (m_playState != MarkStopped)
                return;
        } else {
            // The shown rows stay those of the frame that is shown.
            m_shownFavoriteName = m_favoriteNames.at(m_chosenFavorite);
            QList<MB::MusicInfor> songs;
            m_listCtrl->GetFavSongList(songs, m_shownFavoriteName);
            if (!songs.isEmpty() || m_playState != MarkStopped) {
                m_playingListName = m_shownFavoriteName;
                m_playingFrame = FavoriteFrame;
                emit SignalBEUpdateList(m_playingListName, songs, -1);
                m_playState = MarkPlaying;
                emit SignalBEPlay(0, QueuePlayRow, FavoriteFrame);
                return;
            }
        }
        // Ends the search early when no list has a song, instead of going through the remaining
        // rounds.
        if (IsAllFavListEmpty())
            return;
    }
}

// ---- finished downloads -------------------------------------------------------------

void MainLabelBE::SlotPlayDownloadTaskToDefList(const QList<DownloadMusicTask> &tasks)
{
    if (tasks.isEmpty())
        return;
    if (m_shownFrame != LocalFrame) {
        m_shownFrame = LocalFrame;
        m_currentListName = kLocalList;
        emit SignalOpenFrame(LocalFrame);
    }
    // Read before the insertion, because its size is the row where the first added song will land.
    // With 12 songs before, that is row 12.
    QList<MB::MusicInfor> before;
    m_listCtrl->GetSongList(before, kLocalList);
    m_listCtrl->InsertList(kLocalList, DownloadTaskTool::DownloadTaskListToMusicInforList(tasks), -1);
    // The queue needs the longer list before it is told to play a row that its old list didn't
    // have.
    m_queuePushPending = true;
    UpdateCurList(kLocalList);
    // The first added song; a task the list refused (no title) adds no row.
    const int first = before.size();
    // When every task was refused the list has not grown, so the row doesn't exist and nothing is
    // played.
    if (first >= m_rows.size())
        return;
    m_playState = MarkPlaying;
    m_playingFrame = LocalFrame;
    emit SignalPlay(first, MarkPlaying);
    emit SignalBEPlay(first, QueuePlayRow, LocalFrame);
}

void MainLabelBE::SlotAddDownloadTaskToNewList(const QList<DownloadMusicTask> &tasks)
{
    m_favoriteNames = m_listCtrl->GetCollectionListName();
    addToNewFavoriteList(DownloadTaskTool::DownloadTaskListToMusicInforList(tasks), false);
}

void MainLabelBE::SlotAddDownloadTaskToFavList(const QList<DownloadMusicTask> &tasks, const QString &listName)
{
    if (tasks.isEmpty())
        return;
    const QList<MB::MusicInfor> songs = DownloadTaskTool::DownloadTaskListToMusicInforList(tasks);
    const ListTarget target{true, listName};
    insertSongs(target, songs, -1);
    // Must follow the insertion, since it reads the shown list again and would otherwise show it
    // without the new songs.
    songsAdded(target, songs);
}

void MainLabelBE::SlotAddDownloadTaskToDefList(const QList<DownloadMusicTask> &tasks)
{
    if (tasks.isEmpty())
        return;
    const QList<MB::MusicInfor> songs = DownloadTaskTool::DownloadTaskListToMusicInforList(tasks);
    const ListTarget target{false, kLocalList};
    insertSongs(target, songs, -1);
    // Also while another frame is shown, the queue that plays "def" gets
    // the songs, as it does for a favourite list.
    songsAdded(target, songs);
}

// ---- login and logout -----------------------------------------------------------------

void MainLabelBE::SetAutoLogin(bool autoLogin)
{
    m_autoLogin = autoLogin;
}

void MainLabelBE::SetLogin(bool login)
{
    m_loggedIn = login;
    if (!login) {
        // Cleared so that a later login by hand isn't taken for an automatic one and cut short
        // below.
        m_autoLogin = false;
        return;
    }
    // Sent before the early return, so the panel learns of an automatic login even when the
    // favourites are not opened.
    emit SignalLogin(true);
    // Logged in automatically while another frame is shown: the favourites
    // appear when their tab is opened.
    if (m_autoLogin && m_shownFrame != FavoriteFrame)
        return;

    m_favoriteNames = m_listCtrl->GetCollectionListName();
    if (m_favoriteNames.isEmpty()) {
        SlotAddFavoriteName(kFirstListName);
        m_favoriteNames = m_listCtrl->GetCollectionListName();
        emit SignalOpenFrame(FavoriteFrame);
        emit SignalFavoriteList(m_favoriteNames);
        m_shownFavoriteName = kFirstListName;
    } else {
        m_shownFavoriteName = m_favoriteNames.first();
        if (nothingPlaying())
            m_queuePushPending = true;
        // The tab's switch may choose the list at the chosen index instead.
        emit SignalOpenFrame(FavoriteFrame);
        emit SignalFavoriteList(m_favoriteNames);
    }
    m_shownFrame = FavoriteFrame;
    // The member is read only now, so a list chosen during the frame switch is the one loaded.
    UpdateCurList(m_shownFavoriteName);
}

void MainLabelBE::SetLogout(bool logout)
{
    m_loggedIn = !logout;
    if (logout)
        m_autoLogin = false;
    emit SignalLogout(logout);
    // A local or free-listen song plays on through a logout, and the rest is skipped. The reset
    // below runs when favourites were playing or nothing was.
    if (m_playingFrame != FavoriteFrame && !nothingPlaying())
        return;
    m_currentRow = -1;
    m_playState = MarkStopped;
    m_shownFavoriteName.clear();
    m_favoriteNames.clear();
    // Empties the queue first, then UpdateBEList gives it the shown list.
    emit SignalBEUpdateList(m_currentListName, QList<MB::MusicInfor>(), -1);
    UpdateBEList();
}

bool MainLabelBE::IsLogin() const
{
    return m_listCtrl->IsLogin();
}

bool MainLabelBE::IsShowAddSongMenu() const
{
    // Songs can be added to the local list at any time and to favourites only while logged in. The
    // free-listen frame never offers the menu.
    return m_shownFrame == LocalFrame || (m_shownFrame == FavoriteFrame && IsLogin());
}

void MainLabelBE::SlotLogin()
{
    emit SignalOpenLoginWindow();
}
