// The playlist back-end's ways of putting songs into lists: local files and
// folders, files from outside, song URLs, songs from the service's pages,
// dragging rows and copying or moving them to another list.

#include "app/playlists/backend/MainLabelBE.h"
#include "app/playlists/backend/MainLabelBEKeys.h"

#include "app/core/media/LocalSongTool.h"
#include "app/core/media/SongConversion.h"
#include "app/housekeeping/LogManager.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/StreamSource.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

using namespace MainLabelKeys;

namespace {

// How often a held-back command looks whether the import has ended.
const int kImportPollMs = 50;

// Files count only as existing regular files with an accepted extension:
// a file from outside (the desktop, another instance, a drop) may name
// anything.
QStringList acceptedLocalFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (!path.isEmpty() && file.isFile() && IsValidMusicFormat(path))
            files << file.absoluteFilePath();
    }
    return files;
}

} // namespace

// ---- the lists songs go into ------------------------------------------------

MainLabelBE::ListTarget MainLabelBE::shownTarget() const
{
    return {isFavoriteShown(), shownListName()};
}

bool MainLabelBE::isShownList(const ListTarget &target) const
{
    return target.favorite == isFavoriteShown() && target.name == shownListName();
}

bool MainLabelBE::isPlayingList(const ListTarget &target) const
{
    if (target.favorite)
        return m_playingFrame == FavoriteFrame && m_playingListName == target.name;
    if (target.name == kLocalList)
        return m_playingFrame == LocalFrame;
    return target.name == kFreeListenList && m_playingFrame == FreeListenFrame;
}

void MainLabelBE::insertSongs(const ListTarget &target, const QList<MB::MusicInfor> &songs, int row)
{
    if (target.favorite)
        m_listCtrl->InsertFavList(target.name, songs, row);
    else
        m_listCtrl->InsertList(target.name, songs, row);
}

void MainLabelBE::songsAdded(const ListTarget &target, const QList<MB::MusicInfor> &songs)
{
    if (isShownList(target)) {
        m_queuePushPending = shownListIsPlaying();
        UpdateCurList(target.name);
    } else if (isPlayingList(target) && !songs.isEmpty()) {
        emit SignalBEAddSongList(songs, false);
    }
}

QList<MB::MusicInfor> MainLabelBE::shownSongsAt(const QList<int> &rows, bool keepPlaying) const
{
    QList<MB::MusicInfor> songs;
    for (int row : rows) {
        if (row < 0 || row >= m_songs.size())
            continue;
        MB::MusicInfor song = m_songs.at(row);
        if (!keepPlaying)
            song.playing = false;
        songs << song;
    }
    return songs;
}

// ---- waiting for a folder import ------------------------------------------------

bool MainLabelBE::heldBackByImport(const std::function<void()> &command)
{
    // Commands that came while an import ran keep their order behind it;
    // the one being run from the queue goes ahead.
    if (!LocalSongTool::IsImportRunning() && (m_runningHeldBack || m_heldBack.isEmpty()))
        return false;
    m_heldBack.append(command);
    if (!m_heldBackTimer) {
        m_heldBackTimer = new QTimer(this);
        m_heldBackTimer->setInterval(kImportPollMs);
        connect(m_heldBackTimer, &QTimer::timeout, this, &MainLabelBE::runHeldBack);
    }
    m_heldBackTimer->start();
    return true;
}

void MainLabelBE::runHeldBack()
{
    // A held-back import lets events run, this timer's among them.
    if (m_runningHeldBack)
        return;
    while (!m_heldBack.isEmpty()) {
        if (LocalSongTool::IsImportRunning())
            return;
        const std::function<void()> command = m_heldBack.takeFirst();
        m_runningHeldBack = true;
        command();
        m_runningHeldBack = false;
    }
    m_heldBackTimer->stop();
}

// ---- local files and folders ---------------------------------------------------

void MainLabelBE::SlotAddLocalSong(const QStringList &paths)
{
    const QList<MB::MusicInfor> songs = LocalSongTool::CovertPathListToMusicNodeList(acceptedLocalFiles(paths));
    if (songs.isEmpty())
        return;
    const ListTarget target = shownTarget();
    insertSongs(target, songs, -1);
    songsAdded(target, songs);
}

void MainLabelBE::SlotAddLocalDir(const QString &folder)
{
    if (heldBackByImport([=] { SlotAddLocalDir(folder); }))
        return;
    // The songs go where the user chose them for, also when the scan, which
    // lets events run, sees the shown frame change.
    const ListTarget target = shownTarget();
    const QList<MB::MusicInfor> songs = LocalSongTool::CovertDirToMusicNodeList(folder);
    if (songs.isEmpty())
        return;
    insertSongs(target, songs, -1);
    songsAdded(target, songs);
}

void MainLabelBE::OpenNewFile(const QString &path)
{
    OpenNewFiles({path});
}

void MainLabelBE::OpenNewFiles(const QStringList &paths)
{
    m_filesToOpen += paths;
    convertFilesToOpen();
}

bool MainLabelBE::isOpeningFiles() const
{
    return m_fileConversion->isRunning() || !m_filesToOpen.isEmpty()
        || (m_openedPlayTimer && m_openedPlayTimer->isActive());
}

void MainLabelBE::convertFilesToOpen()
{
    if (m_fileConversion->isRunning() || m_filesToOpen.isEmpty())
        return;
    QStringList paths;
    paths.swap(m_filesToOpen);
    m_fileConversion->start(
        [paths] { return LocalSongTool::CovertPathListToMusicNodeList(acceptedLocalFiles(paths)); });
}

void MainLabelBE::filesConverted(const QList<MB::MusicInfor> &songs)
{
    if (!heldBackByImport([=] { addOpenedFiles(songs); }))
        addOpenedFiles(songs);
    convertFilesToOpen();
}

void MainLabelBE::addOpenedFiles(const QList<MB::MusicInfor> &songs)
{
    if (songs.isEmpty())
        return;
    QList<MB::MusicInfor> local;
    m_listCtrl->GetSongList(local, kLocalList);
    const int before = local.size();
    // As one file at a time leaves it: the last song added is the one
    // selected, marked as the songs go in.
    m_listCtrl->InsertList(kLocalList, songs, -1, ListModel::InsertSelection::LastAdded);
    m_listCtrl->GetSongList(local, kLocalList);
    const int after = local.size();
    local.clear();
    // Only a song that was added plays: its row is the last one.
    if (after == before)
        return;

    showOpenedFiles();
    m_openedPlaySrc = m_rows.isEmpty() ? QString() : m_rows.last().src;
    m_openedShownAt = m_refreshes;
    m_openedPlayHops = 0;
    if (!m_openedPlayTimer) {
        m_openedPlayTimer = new QTimer(this);
        m_openedPlayTimer->setSingleShot(true);
        m_openedPlayTimer->setInterval(0);
        connect(m_openedPlayTimer, &QTimer::timeout, this, &MainLabelBE::playOpenedFile);
    }
    m_openedPlayTimer->start();
}

void MainLabelBE::showOpenedFiles()
{
    // The panel switches to the local list and calls back at once, which
    // shows the list; it reaches the play queue once, with the play request.
    const int refreshes = m_refreshes;
    m_holdQueuePush = true;
    emit SignalOpenFrame(LocalFrame);
    if (m_shownFrame != LocalFrame)
        SlotSwapWindowFrame(LocalFrame);
    else if (m_refreshes == refreshes)
        UpdateCurList(kLocalList);
    m_holdQueuePush = false;
}

void MainLabelBE::playOpenedFile()
{
    // The shown list's first paint and layout run on the same turn as this
    // timer's first expiry; started again, it comes after the window has
    // answered what waited meanwhile (timers that follow timers wait for idle).
    if (m_openedPlayHops++ == 0) {
        m_openedPlayTimer->start();
        return;
    }
    // Another list shown meanwhile: the local one comes back, as when the
    // files had come now.
    if (m_shownFrame != LocalFrame)
        showOpenedFiles();
    int row = m_rows.size() - 1;
    while (row >= 0 && m_rows.at(row).src != m_openedPlaySrc)
        --row;
    if (row < 0)
        return;
    // Shown unchanged since: its rows and songs go to the queue as they are.
    playRow(row, m_refreshes == m_openedShownAt && row == m_rows.size() - 1);
}

void MainLabelBE::SlotDragAddSong(const QList<QUrl> &urls, int row)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    const QList<MB::MusicInfor> songs = LocalSongTool::CovertPathListToMusicNodeList(acceptedLocalFiles(paths));
    if (songs.isEmpty())
        return;
    const ListTarget target = shownTarget();
    insertSongs(target, songs, row);
    songsAdded(target, songs);
}

void MainLabelBE::SlotDrag(const QList<int> &rows, int target)
{
    const QString name = shownListName();
    storeSelection(name, rows);
    if (isFavoriteShown())
        m_listCtrl->MoveFavListItem(name, rows, target);
    else
        m_listCtrl->MoveListItem(name, rows, target);
    m_queuePushPending = shownListIsPlaying();
    UpdateCurList(name);
}

// ---- songs from the web -----------------------------------------------------------

MB::MusicInfor MainLabelBE::WebSongRecord(const QString &url, const QString &songName, const QString &singer)
{
    MB::MusicInfor song;
    song.src = url;
    song.Title = songName;
    if (song.Title.isEmpty()) {
        const QString last = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
        const int dot = last.indexOf(QLatin1Char('.'));
        song.Title = dot < 0 ? last : last.left(dot);
    }
    song.Artist = singer;
    song.createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    song.type = QStringLiteral("WEB");
    return song;
}

void MainLabelBE::SlotAddWebSong(const QString &url, const QString &songName, const QString &singer)
{
    // A typed address plays from the web; a path or any other scheme would
    // make the player open what the address names.
    if (url.isEmpty() || !StreamSource::IsStreamSource(url))
        return;
    const MB::MusicInfor song = WebSongRecord(url, songName, singer);
    const ListTarget target = shownTarget();
    if (target.favorite)
        m_listCtrl->InsertFavNode(target.name, song, -1);
    else
        m_listCtrl->InsertNode(target.name, song, -1);
    songsAdded(target, {song});
}

void MainLabelBE::SlotAddLibSong()
{
    emit SignalOpenWebFrame();
}

void MainLabelBE::SlotAddSong(const MB::MusicInfor &song, bool play)
{
    m_logMgr->OptionAddSong(song);
    pageSongsAdded({song}, play);
}

void MainLabelBE::SlotAddSongList(const QList<MB::MusicInfor> &songs, bool play)
{
    m_logMgr->OptionAddSong(songs);
    pageSongsAdded(songs, play);
}

void MainLabelBE::pageSongsAdded(const QList<MB::MusicInfor> &added, bool play)
{
    // The list takes no song without a title; rows and queue follow it.
    QList<MB::MusicInfor> songs;
    for (const MB::MusicInfor &song : added) {
        if (!song.Title.isEmpty())
            songs << song;
    }
    if (songs.isEmpty())
        return;
    if (m_shownFrame == LocalFrame && m_playingFrame == LocalFrame) {
        const QList<MainLabelNode> rows = MusicInforList2MainLabelNodeList(songs);
        m_rows += rows;
        m_songs += songs;
        if (rows.size() == 1)
            emit SignalMainLabelAddOneNode(rows.first());
        else
            emit SignalMainLabelAddList(rows);
        if (play) {
            const int first = m_rows.size() - rows.size();
            m_currentSongSrc = m_rows.at(first).src;
            m_playState = MarkPlaying;
            emit SignalPlay(first, MarkPlaying);
        }
        emit SignalBEAddSongList(songs, play);
        return;
    }
    if (m_shownFrame != LocalFrame && m_shownFrame != FavoriteFrame && m_shownFrame != FreeListenFrame)
        return;
    if (!play) {
        // Songs for "def" go to the queue only while it plays "def"; another
        // list's queue would get rows its list does not have.
        if (m_playingFrame == LocalFrame)
            emit SignalBEAddSongList(songs, false);
        return;
    }
    if (m_currentListName == kFreeListenList || m_currentListName == kLocalList)
        m_listCtrl->CurrentPlay(m_currentListName, -1);
    else
        m_listCtrl->CurrentFavPlay(m_shownFavoriteName, -1);
    emit SignalOpenFrame(LocalFrame);
    m_shownFrame = LocalFrame;
    m_currentListName = kLocalList;
    m_playingFrame = LocalFrame;
    // The queue's next report names the list.
    m_playingListName.clear();
    m_queuePushPending = true;
    UpdateCurList(kLocalList);
    m_playState = MarkPlaying;
    const int first = m_rows.size() - songs.size();
    emit SignalPlay(first, MarkPlaying);
    emit SignalBEPlay(first, QueuePlayRow, LocalFrame);
}

// ---- copying and moving rows --------------------------------------------------------

void MainLabelBE::addToNewFavoriteList(const QList<MB::MusicInfor> &songs, bool switchAlways)
{
    const QString name = NextNewFavoriteListName(m_favoriteNames);
    m_listCtrl->CreateNewList(name);
    // Nobody logged in: there is no list to show.
    const QStringList names = m_listCtrl->GetCollectionListName();
    if (!names.contains(name))
        return;
    m_favoriteNames = names;
    m_chosenFavorite = names.indexOf(name);
    if (!songs.isEmpty())
        m_listCtrl->InsertFavList(name, songs, -1);
    // The favourites tab shows the list at the chosen index, the new one.
    if (switchAlways || m_shownFrame != FavoriteFrame) {
        m_shownFrame = FavoriteFrame;
        emit SignalOpenFrame(FavoriteFrame);
    }
    m_favoriteNames = m_listCtrl->GetCollectionListName();
    emit SignalFavoriteList(m_favoriteNames);
    m_shownFavoriteName = name;
    UpdateCurList(name);
    emit SignalFavNameEditStatus(m_favoriteNames.size() - 1);
}

void MainLabelBE::SlotAddSongToFavoriate(const QList<int> &rows, int target)
{
    const QList<MB::MusicInfor> songs = shownSongsAt(rows, false);
    const int lists = m_favoriteNames.size();
    if (target < 0) {
        const ListTarget local{false, kLocalList};
        insertSongs(local, songs, -1);
        songsAdded(local, songs);
    } else if (target == lists) {
        addToNewFavoriteList(songs, true);
    } else if (target < lists && !songs.isEmpty()) {
        const ListTarget favorite{true, m_favoriteNames.at(target)};
        insertSongs(favorite, songs, -1);
        songsAdded(favorite, songs);
    }
}

void MainLabelBE::SlotMoveSongToFavoriate(const QList<int> &rows, int target)
{
    const QList<MB::MusicInfor> songs = shownSongsAt(rows, true);
    // Stops the queue first when the song that plays is among the rows.
    SlotDelete(rows, DeleteRows);
    const int lists = m_favoriteNames.size();
    if (target >= lists) {
        addToNewFavoriteList(songs, true);
        return;
    }
    const ListTarget into = target < 0 ? ListTarget{false, kLocalList} : ListTarget{true, m_favoriteNames.at(target)};
    insertSongs(into, songs, -1);
    // Moved into the list that plays, the songs reach its queue as copied
    // ones do.
    songsAdded(into, songs);
}
