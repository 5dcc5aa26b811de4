/*
 * Keeps the queue of songs being played and decides which entry plays next. Requests come in as
 * signals from the playlist, player and lyrics back-ends and from the compact list; most end in a
 * new m_index and a call to PlayCurSong, which hands the entry to the player and passes the row's
 * state to the views. The queue is held twice, as m_records and m_entries, and the two must stay
 * equal in length and order because one index serves both. The back-end pointers have to be set
 * before InitSignalSlots, which joins them up.
 */
#include "app/shell/UIControlShare.h"

#include "app/core/ListReorder.h"
#include "app/core/TypeConvert.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/housekeeping/LogManager.h"
#include "app/lyrics/LyricsBE.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "interfaces/MiniPortBaseClass.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// "def" and "web" are the lists of the list controller; any other name is
// a favourite list.
bool isOwnList(const QString &name)
{
    // The answer chooses between two sets of list controller calls: SetErrorMusic and CurrentPlay
    // for these two names, SetErrorFavMusic and CurrentFavPlay for the rest.
    return name == QLatin1String("def") || name == QLatin1String("web");
}

} // namespace

UIControlShare::UIControlShare(QObject *parent)
    : QObject(parent)
    , m_listCtrl(CListControler::GetCtrlInstance())
    , m_logMgr(LogManager::getInstnce())
{
    m_logMgr->OptionStart();
    // The queue holds the local list from the start; it is read when first
    // needed, which at start is mostly never: the playlist back-end hands
    // over the list it shows before anything plays.
}

void UIControlShare::loadPendingLocalList() const
{
    if (!m_localListPending)
        return;
    // Cleared before the read, so the list is fetched once. Methods that use the queue's rows call
    // this first; one that did not could take a list still unread for an empty queue.
    m_localListPending = false;
    m_listCtrl->GetSongList(m_records, QStringLiteral("def"));
    m_entries = TypeConvert::MusicInforList2MusicInfoNodeList(m_records);
}

UIControlShare::~UIControlShare()
{
    // The compact list is created without a parent, so it has to be deleted here. By the time the
    // event loop deletes it, this object's connections are gone and SlotMenuDelet is not called on
    // a dead object.
    if (m_miniList)
        m_miniList->deleteLater();
}

// ---- set-up

void UIControlShare::SetMusicPlayBEPointer(MusicPlayBE *backEnd)
{
    // The objects handed to these setters are kept as plain references for later calls; the
    // destructor does not delete them.
    m_playBE = backEnd;
}

void UIControlShare::SetMainLabelBEPointer(MainLabelBE *backEnd)
{
    m_mainLabel = backEnd;
}

void UIControlShare::SetLyricsBEPointer(LyricsBE *backEnd)
{
    m_lyrics = backEnd;
}

void UIControlShare::SetWebWindowPointer(MiniPortBaseClass *portal)
{
    m_webWindow = portal;
}

void UIControlShare::SetMiniWindowPointer(QWidget *compactSkin)
{
    m_compactSkin = compactSkin;
}

void UIControlShare::SetMainMenuPointer(GlobalMainMenu *menu)
{
    m_mainMenu = menu;
}

bool UIControlShare::IsWebWindowShown() const
{
    return m_webWindow && !m_webWindow->isHidden();
}

// The player and playlist back-ends are used without a null check and must be set; the lyrics
// back-end may be absent. Call this once, since a second call would double the connections and
// each song end would then advance the queue twice.
void UIControlShare::InitSignalSlots()
{
    using BE = MusicPlayBE;
    using Lists = MainLabelBE;
    if (m_lyrics) {
        connect(m_lyrics, &LyricsBE::SignalBERateMsecs, m_playBE, &BE::SlotBERateMsecs);
        connect(m_lyrics, &LyricsBE::SignalLrcContent, m_playBE, &BE::SignalLrcContent);
        connect(m_lyrics, &LyricsBE::SignalBEEmitRateSecs, m_playBE, &BE::SlotBERateMsecsNeed);
        // This joins a signal to a signal: the player back-end emits it again as its own, and the
        // SignalVolume connection further down brings it back to LyricsBE::SlotVolume.
        connect(m_lyrics, &LyricsBE::SignalVolume, m_playBE, &BE::SignalVolume);
        connect(m_lyrics, &LyricsBE::SignalNext, m_playBE, &BE::SlotNext);
        connect(m_lyrics, &LyricsBE::SignalPre, m_playBE, &BE::SlotPre);
        // This click goes through this class instead of straight to the player, because m_status
        // is needed to tell whether it means play or pause.
        connect(m_lyrics, &LyricsBE::SignalClickPlayBtn, this, &UIControlShare::SlotlDeskLabelClickPlayBtn);
        connect(m_lyrics, &LyricsBE::SignalVolumeSilent, m_playBE, &BE::SlotVolumeSilence);
        connect(m_lyrics, &LyricsBE::SignalInitMiniWidgetLyrics, m_playBE, &BE::SignalInitMiniWidgetLyrics);
        connect(m_lyrics, &LyricsBE::SignalMiniWidgetLyricsStatus, m_playBE, &BE::SignalMiniWidgetLyricsStatus);
        connect(m_playBE, &BE::SignalVolume, m_lyrics, &LyricsBE::SlotVolume);
        connect(m_playBE, &BE::SignalVolumeSilent, m_lyrics, &LyricsBE::SlotVolumeSilent);
        connect(m_playBE, &BE::SignalBECloseOrOpenLyricsWindow, m_lyrics, &LyricsBE::SlotCloseOrOpenLyricsWindow);
        connect(m_playBE, &BE::SignalBELyricsPlayStatus, m_lyrics, &LyricsBE::SlotBEPlayStatus);
    }

    connect(m_mainLabel, &Lists::SignalBEPlay, this, &UIControlShare::SlotBEPlay);
    connect(m_mainLabel, &Lists::SignalBEUpdateList, this, &UIControlShare::SlotUpdateSongList);
    connect(m_mainLabel, &Lists::SignalBEAddSongList, this, &UIControlShare::SlotBEAddSongList);
    connect(m_mainLabel, &Lists::SignalPlayModel, this, &UIControlShare::SlotPlayModel);
    connect(m_mainLabel, &Lists::SignalBESelectedItems, this, &UIControlShare::SlotBESelectedList);
    connect(m_mainLabel, &Lists::SignalBEModifyName, this, &UIControlShare::SlotBEModifyName);

    connect(m_playBE, &BE::SignalBENext, this, &UIControlShare::SlotNext);
    connect(m_playBE, &BE::SignalBEPre, this, &UIControlShare::SlotPre);
    connect(m_playBE, &BE::SignalBEPlayErr, this, &UIControlShare::SlotPlayErr);
    connect(m_playBE, &BE::SignalBESongEnd, this, &UIControlShare::SlotSongEnd);
    connect(m_playBE, &BE::SignalBEPlayStatus, this, &UIControlShare::SlotPlayStatus);
    connect(m_playBE, &BE::SignalBEFixSongDuration, m_mainLabel, &Lists::SlotBEFixSongDuration);
}

// ---- the play step

void UIControlShare::PlayCurSong()
{
    if (m_inPlayStep) {
        // Asked again from inside the running step (a failed song, or a
        // song end handled while the events were processed): the running
        // step starts over at the current index.
        m_stepAgain = true;
        return;
    }
    // Resets the flag on every way out, including the early return below. Were it left set, later
    // play requests would only set m_stepAgain and no song would start.
    QScopedValueRollback<bool> inStep(m_inPlayStep, true);
    do {
        m_stepAgain = false;
        m_stepFailed = false;

        clearLyrics();
        // An index outside the queue, such as -1 for an empty one, gives an empty node, which is
        // still handed to the player below.
        m_curEntry = inQueue(m_index) ? m_entries.at(m_index) : MusicInfoNode();
        m_status = RowPlaying;
        m_mainLabel->SlotBEPlay(m_index, RowPlaying);
        // The list views show the new row before the song loads.
        QCoreApplication::processEvents();
        // In this loop continue jumps to the test of m_stepAgain, so it repeats the step only if a
        // new request came in.
        if (m_stepAgain)
            continue;
        if (m_status != RowPlaying)
            return;  // stopped meanwhile

        // Loads and starts the song, or reports it unplayable: SlotPlayErr
        // then runs inside this call and names the entry to try next.
        m_playBE->SetCurSongNode(m_curEntry, 1);
        // If row 1 of 3 fails, SlotPlayErr has already moved m_index to 2 and its nested
        // PlayCurSong has set m_stepAgain, so the loop runs again for row 2. If nothing playable
        // is left, m_stepAgain stays false and the loop ends without logging a song.
        if (m_stepFailed || m_stepAgain)
            continue;

        if (m_lyrics) {
            m_lyrics->SetCurSongNode(m_curEntry);
            m_lyrics->QueryCurLrc(false);
        }
        if (inQueue(m_index)) {
            const MB::MusicInfor &record = m_records.at(m_index);
            // SlotBEPlay clears this flag for a row that was asked for. The first song logged
            // after that counts as the user's choice and sets the flag again, so the songs that
            // follow are logged as automatic.
            if (m_autoPlay) {
                m_logMgr->OptionAutonPlaySong(record);
            } else {
                m_logMgr->OptionUserPlaySong(record);
                m_autoPlay = true;
            }
        }
        tellMiniList(m_index, RowPlaying);
    } while (m_stepAgain);
}

// ---- requests of the playlist back-end

void UIControlShare::SlotBEPlay(int row, int kind, int)
{
    loadPendingLocalList();
    if (kind == PlayRow) {
        m_autoPlay = false;
        if (row < 0 || m_entries.isEmpty())
            return;
        m_index = row;
        PlayCurSong();
        // Drawn after the play step because failed songs may have moved m_index: if row 2 was
        // asked for but row 3 is the one that plays, the order is drawn for 3.
        m_shuffle = RandomList(m_entries.size(), m_index);
    } else if (kind == StopAndClear) {
        m_status = RowStopped;
        m_playBE->CleanPlayLabel();
        clearLyrics();
    }
}

void UIControlShare::SlotUpdateSongList(const QString &name, const QList<MB::MusicInfor> &songs, int index)
{
    // The list handed over replaces the queue, so the local list must no longer be loaded; a later
    // loadPendingLocalList would overwrite the new one.
    m_localListPending = false;
    if (m_playMode == Random)
        m_shuffle = RandomList(songs.size(), index);
    // A list handed again unchanged (shared with what the queue holds, or
    // held before the last switch of tabs) keeps its entries.
    const auto holds = [&](const QString &heldName, const QList<MB::MusicInfor> &records,
                           const QList<MusicInfoNode> &entries) {
        // isSharedWith compares the storage, not the songs, so it is quick even for long lists.
        // Editing m_records separates it from the list it was shared with, so an edited queue is
        // not mistaken for that list. Kept entries also keep the error marks set by SlotPlayErr.
        return name == heldName && songs.isSharedWith(records) && entries.size() == songs.size();
    };
    const bool unchanged = holds(m_listName, m_records, m_entries);
    // One earlier list is remembered. Going from A to B and back to A reuses A's entries; going
    // from A through B and C to A converts them again.
    const bool previous = !unchanged && holds(m_previous.name, m_previous.records, m_previous.entries);
    QList<MusicInfoNode> entries = m_entries;
    if (previous) {
        entries = m_previous.entries;
    } else if (!unchanged) {
        using Reorder = Harmovo::ListReorder<MB::MusicInfor>;
        // Has to run while m_records still holds the old order. The name and length checks make
        // sure the order found fits m_entries; otherwise the entries are converted afresh.
        const QVector<int> *order = Reorder::find(m_records, songs);
        if (order && m_listName == name && m_entries.size() == order->size())
            entries = Reorder::apply(*order, m_entries);  // the same list sorted
        else
            entries = TypeConvert::MusicInforList2MusicInfoNodeList(songs);
    }
    // Kept only after the entries were taken from it: a switch back takes
    // the entries of the list it returns to, not of the one it leaves.
    if (!unchanged && !m_records.isEmpty())
        m_previous = {m_listName, m_records, m_entries};
    m_listName = name;
    m_records = songs;
    m_entries = entries;
    // Nothing is started here. Unless the new list is empty, m_status stays as it is and the index
    // simply points into the new queue.
    m_index = index;
    if (m_entries.isEmpty()) {
        m_index = -1;
        m_status = RowStopped;
        m_playBE->CleanPlayLabel();
        clearLyrics();
    }
}

void UIControlShare::SlotBEAddSongList(const QList<MB::MusicInfor> &songs, bool play)
{
    loadPendingLocalList();
    if (songs.isEmpty())
        return;
    // The size before appending is the row of the first new song: with 5 songs queued and 3 added,
    // play starts at row 5.
    const int first = m_entries.size();
    m_records += songs;
    m_entries += TypeConvert::MusicInforList2MusicInfoNodeList(songs);
    if (play) {
        m_index = first;
        PlayCurSong();
    }
    if (m_playMode == Random)
        newShuffleOrder(0);
}

// One code carries three independent settings: the play mode, the refresh flag and the list switch
// flag. A flag code leaves the mode alone, and unknown codes are ignored. The two flags take
// effect in SlotSongEnd, once playing has stopped.
void UIControlShare::SlotPlayModel(int code)
{
    loadPendingLocalList();
    switch (code) {
    case SingleLoop:
    case ListLoop:
    case InOrder:
        m_playMode = code;
        break;
    case Random:
        m_playMode = code;
        newShuffleOrder(0);
        break;
    case RefreshOn:
    case RefreshOff:
        m_refreshFlag = code == RefreshOn;
        break;
    case ListSwitchOn:
    case ListSwitchOff:
        m_listSwitchFlag = code == ListSwitchOn;
        break;
    default:
        break;
    }
}

void UIControlShare::SlotBESelectedList(const QList<int> &rows)
{
    m_selectedRows = rows;
    // Sorted so that first() is the topmost selected row whatever the order of selection: 7, 2, 5
    // gives 2.
    std::sort(m_selectedRows.begin(), m_selectedRows.end());
}

void UIControlShare::SlotBEModifyName(const QString &name)
{
    // The songs stay as they are, but the name must follow, since it tells the list controller
    // which list to mark and lets SlotUpdateSongList recognise the list.
    m_listName = name;
}

// ---- next, previous and the end of a song

void UIControlShare::SlotNext()
{
    loadPendingLocalList();
    // With no current song, the row after the topmost selected one is taken: row 4 selected out of
    // 5 gives (4 + 1) % 5 = 0. Without a selection, -1 + 1 gives row 0 in the ordered modes.
    // Single loop moves on here too; it repeats a song only when the song ends by itself.
    const int n = m_entries.size();
    if (n == 0)
        m_index = -1;
    else if (m_index == -1 && !m_selectedRows.isEmpty())
        m_index = (m_selectedRows.first() + 1) % n;
    else if (m_playMode == SingleLoop || m_playMode == ListLoop || m_playMode == InOrder)
        m_index = m_index + 1 < n ? m_index + 1 : 0;
    else if (m_playMode == Random)
        m_index = m_shuffle.NextIndexOfRandomList();
    PlayCurSong();
}

void UIControlShare::SlotPre()
{
    loadPendingLocalList();
    const int n = m_entries.size();
    if (n == 0) {
        m_index = -1;
    } else if (m_index == -1 && !m_selectedRows.isEmpty()) {
        // The same start as in SlotNext, but one row up: row 0 selected out of 5 wraps to row 4.
        const int previous = m_selectedRows.first() - 1;
        m_index = previous < 0 ? n - 1 : previous;
    } else if (m_playMode == SingleLoop || m_playMode == ListLoop || m_playMode == InOrder) {
        m_index = m_index > 0 ? m_index - 1 : n - 1;
    } else if (m_playMode == Random) {
        m_index = m_shuffle.NextIndexOfRandomList();
    }
    PlayCurSong();
}

void UIControlShare::SlotSongEnd()
{
    loadPendingLocalList();
    m_playBE->CleanPlayLabel();
    clearLyrics();
    clearPlayingMarkInList();

    const int n = m_entries.size();
    switch (m_playMode) {
    case InOrder:
        // With 3 songs the index goes 0, 1, 2 and then playing stops. The playlist is told about
        // the stopped row before m_index becomes -1, as the row number would be lost afterwards.
        if (m_index < n - 1) {
            ++m_index;
        } else {
            m_status = RowStopped;
            m_playBE->SetCurSongNode(MusicInfoNode(), 0);
            m_mainLabel->SlotBEPlay(m_index, RowStopped);
            if (m_lyrics)
                m_lyrics->SlotBEPlayStatus(0, 0);
            m_index = -1;
        }
        break;
    case Random:
        m_index = m_shuffle.NextIndexOfRandomList();
        break;
    case ListLoop:
        m_index = m_index + 1 < n ? m_index + 1 : 0;
        break;
    default:  // single loop: the song starts again
        break;
    }

    // The last song of the in-order mode has set RowStopped above, so it skips this and reaches
    // the refresh and list switch below.
    if (m_status == RowPlaying) {
        PlayCurSong();
        return;
    }
    if (m_refreshFlag)
        m_mainLabel->SlotBERefreshFreeListenList();
    if (m_listSwitchFlag)
        m_mainLabel->SlotBESwapMusicList();
}

// ---- failures and status reports

void UIControlShare::SlotPlayErr(int)
{
    loadPendingLocalList();
    if (inQueue(m_index)) {
        m_mainLabel->SlotBEPlay(m_index, RowFailed);
        tellMiniList(m_index, RowFailed);
        // This mark makes nextPlayableIndex pass over the song, so a run of bad songs comes to an
        // end instead of being tried for ever.
        m_entries[m_index].error = true;
        markFailedInList(m_index);
    }
    m_status = RowStopped;
    m_playBE->SetCurSongNode(MusicInfoNode(), 0);
    tellMiniList(m_index, RowStopped);
    clearLyrics();

    if (m_inPlayStep)
        m_stepFailed = true;
    m_index = nextPlayableIndex(m_index);
    // Inside a running step this call just asks for another round; for a failure reported later it
    // starts a step of its own. With -1 nothing is started and the status stays RowStopped.
    if (m_index != -1)
        PlayCurSong();
}

int UIControlShare::nextPlayableIndex(int failed) const
{
    const int n = m_entries.size();
    if (n == 0 || (m_playMode == InOrder && failed == n - 1))
        return -1;
    // The walk is sequential in every mode and wraps past the end; it comes
    // back to the failed entry at the latest.
    const int start = failed < 0 ? 0 : (failed + 1) % n;
    for (int step = 0; step < n; ++step) {
        const int row = (start + step) % n;
        if (row == failed)
            return -1;
        if (!m_entries.at(row).error)
            return row;
    }
    return -1;
}

void UIControlShare::SlotPlayStatus(int status, int)
{
    loadPendingLocalList();
    if (m_entries.isEmpty()) {
        m_playBE->SetCurSongNode(MusicInfoNode(), 0);
        return;
    }
    if (m_index < 0) {
        // No song is current, so the status report starts one. PlayCurSong tells the views about
        // the row itself, which is why this branch returns without passing the status on.
        m_index = firstSelectedOr(0);
        PlayCurSong();
        m_shuffle = RandomList(m_entries.size(), m_index);
        return;
    }
    // After a stop, playing begins at the topmost selected row, or row 0, and not at the old
    // index. The reported status is then stored and passed on as usual.
    if (m_status == RowStopped) {
        m_index = firstSelectedOr(0);
        PlayCurSong();
        m_shuffle = RandomList(m_entries.size(), m_index);
        // Nothing in the queue could be played: it stays stopped.
        if (m_index < 0)
            return;
    }
    m_status = status;
    m_mainLabel->SlotBEPlay(m_index, status);
    tellMiniList(m_index, status);
}

void UIControlShare::SlotlDeskLabelClickPlayBtn()
{
    // True is sent when the song is paused as well as when it is stopped.
    m_playBE->TellPlayerClickPlayBtn(m_status != RowPlaying);
}

// ---- the compact list

void UIControlShare::SlotShowMiniListMenu()
{
    loadPendingLocalList();
    // The widget and its connections are made once and reused until the widget is destroyed;
    // connecting on each showing would make one click remove several rows.
    if (!m_miniList) {
        m_miniList = new CMiniControl(nullptr, QList<QString>());
        connect(m_miniList, &QObject::destroyed, this, &UIControlShare::SlotMenuDelet);
        connect(m_miniList, &CMiniControl::sigPlayRow, this, &UIControlShare::SlotPlayCur);
        connect(m_miniList, &CMiniControl::sigRemoveRow, this, &UIControlShare::SlotDeleteCur);
        m_playBE->SendMiniPlayListWidget(m_miniList);
    }
    // The rows are handed over on each call; in between, tellMiniList sends just the state of a
    // row.
    m_miniList->setModelList(m_entries);
    m_miniList->setPlayPauseState(m_index, m_status);
}

void UIControlShare::SlotPlayCur(int row)
{
    loadPendingLocalList();
    m_index = row;
    PlayCurSong();
}

void UIControlShare::SlotDeleteCur(int row)
{
    loadPendingLocalList();
    if (row == m_index) {
        m_status = RowStopped;
        m_playBE->CleanPlayLabel();
        clearLyrics();
        if (inQueue(row)) {
            removeEntry(row);
            // The size is already the reduced one. Removing row 3 of 4 leaves 3 songs, so the
            // index moves back to 2; removing the only song gives -1. Removing row 1 of 4 keeps
            // index 1, now the former row 2.
            if (row == m_entries.size())
                m_index = row - 1;
        }
        // The song that moved into the row starts.
        PlayCurSong();
    } else if (inQueue(row)) {
        removeEntry(row);
        // The index follows the playing song, so that a later failure or
        // song end does not take the song after it for the current one.
        if (row < m_index)
            --m_index;
    }
    m_mainLabel->RefreshMainLabel();
    // The old order was drawn for a queue one song longer, so a new one is needed.
    if (m_playMode == Random)
        newShuffleOrder(row);
}

void UIControlShare::SlotMenuDelet()
{
    // Keeps tellMiniList and the destructor from using a deleted widget, and lets the next
    // SlotShowMiniListMenu create a new one.
    m_miniList = nullptr;
}

// ---- helpers

int UIControlShare::firstSelectedOr(int fallback) const
{
    return m_selectedRows.isEmpty() ? fallback : m_selectedRows.first();
}

void UIControlShare::newShuffleOrder(int first)
{
    m_shuffle = RandomList(m_entries.size(), first);
}

void UIControlShare::clearLyrics()
{
    if (m_lyrics)
        m_lyrics->ClearLyricContent();
}

void UIControlShare::markFailedInList(int row)
{
    // The queue row is passed on as the row in the named list, so the mark lands on the right song
    // only while both have the same order.
    if (isOwnList(m_listName))
        m_listCtrl->SetErrorMusic(m_listName, row);
    else
        m_listCtrl->SetErrorFavMusic(m_listName, row);
}

void UIControlShare::clearPlayingMarkInList()
{
    if (isOwnList(m_listName))
        m_listCtrl->CurrentPlay(m_listName, -1);
    else
        m_listCtrl->CurrentFavPlay(m_listName, -1);
}

void UIControlShare::tellMiniList(int row, int state)
{
    if (m_miniList)
        m_miniList->setPlayPauseState(row, state);
}

void UIControlShare::removeEntry(int row)
{
    // The caller must have checked the row and must adjust m_index itself. Both lists lose the row
    // before the playlist back-end is told, so the queue is consistent by then.
    m_entries.removeAt(row);
    m_records.removeAt(row);
    m_mainLabel->SlotBEDeleteCur(row);
}
