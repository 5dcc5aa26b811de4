/*
 * Holds the songs of one list together with its current row and its selection, and writes the
 * whole list out again after an edit. The playing and selected states are kept twice, as flags in
 * the songs and as row numbers in m_current and m_selection, so edits that shift rows often
 * rebuild the numbers from the flags. Most edits finish in saveEdit(), which hands a snapshot to
 * the list writer or saves at once. Songs are loaded lazily, on the first GetMusicList() call that
 * finds the list empty.
 */
#include "app/playlists/ListModel.h"

#include "app/core/ListReorder.h"
#include "app/playlists/ListFileWriter.h"
#include "app/playlists/ListPreload.h"
#include "app/playlists/MusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/SortList.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Sorted, without repeats.
QList<int> ascendingUnique(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Counts of live rows over positions that only ever die: row of a position,
// and position of a row, in O(log n).
class LiveRows
{
public:
    // A binary indexed tree with slots counted from 1: slot i holds the number of live positions
    // among the i & -i positions that end at it. Slot i is complete when the loop reaches it, so
    // passing it on to its parent builds the tree in linear time.
    explicit LiveRows(int size)
        : m_tree(size + 1, 0)
    {
        for (int i = 1; i <= size; ++i) {
            m_tree[i] += 1;
            const int parent = i + (i & -i);
            if (parent <= size)
                m_tree[parent] += m_tree[i];
        }
        m_live = size;
    }
    // Live positions before position p: its current row.
    int rowOf(int p) const
    {
        int sum = 0;
        for (int i = p; i > 0; i -= i & -i)
            sum += m_tree[i];
        return sum;
    }
    // The position now at row.
    int positionAt(int row) const
    {
        // Walks down from the largest power of two, skipping a block while it holds fewer live
        // positions than are still wanted. With four positions and position 1 dead, row 1 wants
        // two live ones: the block of four holds 3 and is not skipped, the block of two holds 1
        // and is, and slot 3 has the last one, so the answer is position 2. The row must be below
        // live().
        int pos = 0;
        int remaining = row + 1;
        int step = 1;
        while (step * 2 < int(m_tree.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < int(m_tree.size()) && m_tree[pos + step] < remaining) {
                pos += step;
                remaining -= m_tree[pos];
            }
        }
        return pos;
    }
    // Nothing checks whether p is already dead; killing a position twice would spoil the counts,
    // so callers do it once per position.
    void kill(int p)
    {
        for (int i = p + 1; i < int(m_tree.size()); i += i & -i)
            m_tree[i] -= 1;
        --m_live;
    }
    int live() const { return m_live; }

private:
    std::vector<int> m_tree;
    int m_live = 0;
};

} // namespace

// The model has no parent object, so its owner deletes it. No song is read here; only the base
// folder is created when it is missing.
ListModel::ListModel(const QString &name, const QString &path, int index, bool isDefault)
    : QObject(nullptr)
    , m_name(name)
    , m_path(path)
    , m_default(isDefault)
    , m_index(index)
    , m_parser(new MusicXmlParse)
{
    const QString folder = PlayListPaths::folder();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
}

ListModel::~ListModel()
{
    delete m_parser;
}

void ListModel::SetPlayList(const QList<MB::MusicInfor> &songs)
{
    // Only the songs are replaced. The current row, the selection and the file stay as they are.
    m_songs = songs;
}

QList<MB::MusicInfor> &ListModel::GetMusicList()
{
    // An empty list counts as not loaded yet, so the file is read again on each call while the
    // list stays empty. GetServerMusicList() gives the songs without that read.
    if (m_songs.isEmpty())
        ReadPlayList();
    return m_songs;
}

QList<MB::MusicInfor> &ListModel::GetServerMusicList()
{
    return m_songs;
}

const QList<MB::MusicInfor> &ListModel::InsOneSong(const MB::MusicInfor &song, int position)
{
    if (song.Title.isEmpty())
        return m_songs;
    for (MB::MusicInfor &s : m_songs) {
        s.selected = false;
        // Only a new song that is itself playing takes the playing flag from the others; otherwise
        // the song now playing keeps it.
        if (song.playing)
            s.playing = false;
    }
    m_selection.clear();
    MB::MusicInfor copy = song;
    copy.selected = true;
    // A position equal to the size is valid and also ends up at the end; a negative or larger one
    // appends.
    if (position < 0 || position > m_songs.size()) {
        m_songs.append(copy);
        m_selection.append(m_songs.size() - 1);
        if (copy.playing)
            m_current = m_songs.size() - 1;
    } else {
        m_songs.insert(position, copy);
        if (copy.playing)
            m_current = position;
        m_selection.append(position);
        // The insertion may have pushed the playing song down: playing at row 3, an insert at row
        // 1 moves it to row 4, and m_current follows.
        const int playing = firstPlayingRow();
        if (playing >= 0)
            m_current = playing;
    }
    saveEdit();
    return m_songs;
}

const QList<MB::MusicInfor> &ListModel::InsMulSong(const QList<MB::MusicInfor> &songs, int position,
                                                   InsertSelection selection)
{
    if (songs.isEmpty())
        return m_songs;
    // A single song takes the other path, where position 0 inserts at the top. With several songs,
    // position 0 appends.
    if (songs.size() == 1)
        return InsOneSong(songs.first(), position);

    for (int row : qAsConst(m_selection)) {
        if (inList(row))
            m_songs[row].selected = false;
    }
    // Only the first new song is asked whether it is playing; if so, the song that was playing
    // gives up its flag.
    if (songs.first().playing) {
        const int playing = firstPlayingRow();
        if (playing >= 0)
            m_songs[playing].playing = false;
    }
    m_selection.clear();
    const bool append = position < 1 || position > m_songs.size();
    // The songs after position move once, not once per song inserted.
    const QList<MB::MusicInfor> after = append ? QList<MB::MusicInfor>() : m_songs.mid(position);
    if (!append)
        m_songs.erase(m_songs.begin() + position, m_songs.end());
    m_songs.reserve(m_songs.size() + songs.size() + after.size());
    for (const MB::MusicInfor &song : songs) {
        // Songs without a title are left out, so fewer rows may be added than were passed in.
        if (song.Title.isEmpty())
            continue;
        m_songs.append(song);
        m_songs.last().selected = true;
        // The songs that follow the insertion are appended later, so the row noted here is already
        // final.
        m_selection.append(m_songs.size() - 1);
    }
    // Marked before the list is handed to its writer: a mark made after
    // would copy the whole list while the writer holds it.
    if (selection == InsertSelection::LastAdded && m_selection.size() > 1) {
        const int last = m_selection.last();
        for (int row : qAsConst(m_selection))
            m_songs[row].selected = row == last;
        m_selection = {last};
    }
    m_songs.append(after);
    const int playing = firstPlayingRow();
    if (playing >= 0)
        m_current = playing;
    saveEdit();
    return m_songs;
}

// Mode 1 removes the given row, 2 repeated songs, 3 songs marked with an error, and 4 empties the
// list; another mode changes no song. The row matters to mode 1 only. The file is written only
// when a mode really removed something.
const QList<MB::MusicInfor> &ListModel::DelOneSong(int mode, int row)
{
    if (row >= m_songs.size())
        row = -1;
    if (m_sortSelectionOnDelete)
        std::sort(m_selection.begin(), m_selection.end());
    // Taken before the removal, because followOnRow() needs the old selection and size to choose
    // the row to select afterwards.
    const int selectedBefore = m_selection.size();
    const int lastSelected = m_selection.isEmpty() ? -1 : m_selection.last();
    const int countBefore = m_songs.size();

    switch (mode) {
    case 1:
        if (!inList(row))
            break;
        // With row 5 current, removing row 2 moves the current song to row 4.
        if (row < m_current)
            --m_current;
        if (m_selection.size() == 1 && m_selection.first() == row)
            m_selection.clear();
        m_songs.removeAt(row);
        saveEdit();
        break;
    case 2:
        // The conditions run from cheap to costly, and the last one does the removal. When it
        // answers false, nothing is saved.
        if (m_songs.size() < 2 || !hasSameMusic() || !removeDuplicates())
            break;
        // Row numbers from before the removal no longer fit, so the selection is read back from
        // the flags that moved with the songs.
        m_selection = selectedRows();
        followOnRow(selectedBefore, lastSelected, countBefore);
        saveEdit();
        break;
    case 3: {
        if (!hasErrorMusic())
            break;
        QList<int> failed;
        for (int i = 0; i < m_songs.size(); ++i) {
            if (m_songs.at(i).error) {
                failed.append(i);
                // The current song is about to go, so no row is current unless another song still
                // carries the playing flag.
                if (m_songs.at(i).playing)
                    m_current = -1;
            }
        }
        // Removed from the last row to the first, so the rows still to be removed keep their
        // numbers.
        for (int i = failed.size() - 1; i >= 0; --i)
            m_songs.removeAt(failed.at(i));
        const int playing = firstPlayingRow();
        if (playing >= 0)
            m_current = playing;
        m_selection = selectedRows();
        followOnRow(selectedBefore, lastSelected, countBefore);
        saveEdit();
        break;
    }
    case 4:
        if (m_songs.isEmpty())
            break;
        m_songs.clear();
        m_current = -1;
        m_selection.clear();
        saveEdit();
        break;
    default:
        break;
    }
    return m_songs;
}

// Keeps one song of every src. The copy that played last stays where it
// plays; of other repeated songs the first copy stays, except that a
// selected last copy hands its place in the selection to the first copy.
// Steps and row numbers are those of a plain scan over the rows; live rows
// are counted in a tree and each src's copies form a run that only loses its
// ends, so the work is O(n log n). Answers whether anything was removed.
bool ListModel::removeDuplicates()
{
    const int size = m_songs.size();
    QHash<QString, int> groupOf;
    groupOf.reserve(size);
    std::vector<int> group(size);
    std::vector<std::vector<int>> positions;
    // Gives each different src a group number and notes the positions of its copies in ascending
    // order. These positions never change; only the live tree tells at which row a position stands
    // now.
    for (int p = 0; p < size; ++p) {
        auto it = groupOf.find(m_songs.at(p).src);
        if (it == groupOf.end()) {
            it = groupOf.insert(m_songs.at(p).src, int(positions.size()));
            positions.emplace_back();
        }
        group[p] = *it;
        positions[*it].push_back(p);
    }
    // The copies still left in group g are positions[g] from first[g] up to, but not including,
    // end[g].
    std::vector<int> first(positions.size(), 0);
    std::vector<int> end(positions.size());
    for (size_t g = 0; g < positions.size(); ++g)
        end[g] = int(positions[g].size());

    // The selection as a multiset of row numbers; its rows are not renumbered
    // while songs go, exactly as a list of numbers would not be.
    QHash<int, int> selection;
    for (int row : qAsConst(m_selection))
        ++selection[row];
    const auto holds = [&](int row) { return selection.value(row) > 0; };
    const auto takeOut = [&](int row) {
        auto it = selection.find(row);
        if (it != selection.end() && --*it == 0)
            selection.erase(it);
    };

    LiveRows live(size);
    std::vector<bool> removed(size, false);
    const auto copies = [&](int g) { return end[g] - first[g]; };
    const auto removeFirst = [&](int g) {
        const int p = positions[g][first[g]++];
        removed[p] = true;
        live.kill(p);
    };
    const auto removeLast = [&](int g) {
        const int p = positions[g][--end[g]];
        removed[p] = true;
        live.kill(p);
    };

    const auto played = groupOf.constFind(m_lastPlayed.src);
    if (played != groupOf.constEnd()) {
        const int g = *played;
        // With copies at rows 1, 4 and 7 and row 4 current, 7 goes here, the loop stops at 4, and
        // the next loop removes 1. If no copy is at the current row, this loop runs down to the
        // first copy and the next one has nothing to do.
        while (copies(g) > 1) {
            const int row = live.rowOf(positions[g][end[g] - 1]);
            if (row == m_current)
                break;
            takeOut(row);
            removeLast(g);
        }
        while (copies(g) > 1) {
            takeOut(live.rowOf(positions[g][first[g]]));
            removeFirst(g);
        }
    }

    for (int j = 0; j < live.live(); ++j) {
        const int g = group[live.positionAt(j)];
        while (copies(g) > 1) {
            const int lastRow = live.rowOf(positions[g][end[g] - 1]);
            // With copies at rows 0 and 3 and row 3 selected, the copy at 0 is removed and the one
            // at 3 stays; were row 3 not selected, it would be the one to go.
            if (holds(lastRow)) {
                takeOut(lastRow);
                const int firstRow = live.rowOf(positions[g][first[g]]);
                if (!holds(firstRow))
                    ++selection[firstRow];
                removeFirst(g);
            } else {
                removeLast(g);
            }
        }
    }

    if (live.live() == size) {
        const int playing = firstPlayingRow();
        if (playing >= 0)
            m_current = playing;
        return false;
    }
    // The survivors are copied once into a new list, which avoids shifting the tail for each
    // removed song.
    QList<MB::MusicInfor> kept;
    kept.reserve(live.live());
    for (int p = 0; p < size; ++p) {
        if (!removed[p])
            kept.append(m_songs.at(p));
    }
    m_songs.swap(kept);
    const int playing = firstPlayingRow();
    if (playing >= 0)
        m_current = playing;
    return true;
}

const QList<MB::MusicInfor> &ListModel::DelMulSong(const QList<int> &rows)
{
    // One negative row cancels the whole call before anything changes. Rows past the end are
    // merely ignored further down, and repeated rows count once.
    for (int row : rows) {
        if (row < 0)
            return m_songs;
    }
    QList<int> victims = ascendingUnique(rows);
    while (!victims.isEmpty() && victims.last() >= m_songs.size())
        victims.removeLast();
    if (victims.isEmpty())
        return m_songs;
    // Removing the whole list is left to mode 4, which also resets the current row and the
    // selection.
    if (victims.size() == m_songs.size())
        return DelOneSong(4, -1);

    const int selectedBefore = m_selection.size();
    const int lastSelected = m_selection.isEmpty() ? -1 : m_selection.last();
    const int countBefore = m_songs.size();
    const QSet<int> selected(m_selection.cbegin(), m_selection.cend());
    // Rows go from the last to the first; the current row follows a removed
    // selected row, and becomes the new last row when the last one goes.
    int size = countBefore;
    for (int i = victims.size() - 1; i >= 0; --i, --size) {
        const int row = victims.at(i);
        // With ten songs, row 7 current and the selected rows 2 and 3 going, the current row
        // becomes 6 and then 5. With row 9 current and going, it becomes 8, the new last row.
        if (selected.contains(row)) {
            if (m_current > row)
                --m_current;
            if (m_current == size - 1)
                m_current = size - 2;
        }
    }
    QList<MB::MusicInfor> kept;
    kept.reserve(countBefore - victims.size());
    // The victims are ascending, so a single index v walks along with the rows and no lookup is
    // needed.
    for (int row = 0, v = 0; row < countBefore; ++row) {
        if (v < victims.size() && victims.at(v) == row)
            ++v;
        else
            kept.append(m_songs.at(row));
    }
    m_songs.swap(kept);
    m_selection.clear();
    followOnRow(selectedBefore, lastSelected, countBefore);
    saveEdit();
    return m_songs;
}

const QList<MB::MusicInfor> &ListModel::SortMusic(int mode)
{
    if (m_songs.size() < 2)
        return m_songs;
    return sortAndSave(mode);
}

const QList<MB::MusicInfor> &ListModel::sortAndSave(int mode)
{
    // The rows and queue entries made from the list before the sort move
    // with its songs.
    const QList<MB::MusicInfor> before = m_songs;
    QVector<int> order;
    SortList::GetSortList(m_songs, mode, &order);
    if (!order.isEmpty())
        Harmovo::ListReorder<MB::MusicInfor>::note(before, m_songs, order);
    // The flags moved with their songs, so the selection and the current row are found again from
    // them; the old numbers mean nothing after a sort.
    m_selection = selectedRows();
    const int playing = lastPlayingRow();
    if (playing >= 0)
        m_current = playing;
    saveEdit();
    return m_songs;
}

const QList<MB::MusicInfor> &ListModel::MoveItem(int from, int to)
{
    if (!inList(from))
        return m_songs;
    // The target is clamped to the rows that exist: in a list of five songs, a move to row 9 ends
    // at row 4.
    to = qBound(0, to, m_songs.size() - 1);
    m_songs.move(from, to);
    if (m_songs.at(to).playing) {
        m_current = to;
        m_selection = {to};
    }
    saveEdit();
    return m_songs;
}

const QList<MB::MusicInfor> &ListModel::MoveMulItem(const QList<int> &rows, int target)
{
    QList<int> moving = ascendingUnique(rows);
    // Rows outside the list are dropped first, so the check for a move of the whole list compares
    // valid rows only.
    moving.erase(std::remove_if(moving.begin(), moving.end(), [&](int row) { return !inList(row); }),
                 moving.end());
    if (moving.isEmpty() || moving.size() == m_songs.size())
        return m_songs;
    // The target is a gap in the list as it stands before the move, so the size itself is allowed
    // and means the end.
    target = qBound(0, target, m_songs.size());
    // Dropping an unbroken block onto one of its own rows would change nothing, so nothing is
    // written either.
    if (IsSequence(moving) && moving.contains(target))
        return m_songs;

    QList<MB::MusicInfor> moved;
    // Taking rows from the last to the first keeps the remaining numbers valid, and prepending
    // restores the order. Each row taken from before the target moves it down by one: from A B C D
    // E with rows 0 and 2 and target 4, the target becomes 3 and then 2, which gives B D A C E.
    for (int i = moving.size() - 1; i >= 0; --i) {
        const int row = moving.at(i);
        moved.prepend(m_songs.takeAt(row));
        if (target > 0 && row < target)
            --target;
    }
    m_selection.clear();
    for (const MB::MusicInfor &song : qAsConst(moved)) {
        if (song.playing)
            m_current = target;
        m_songs.insert(target, song);
        m_selection.append(target++);
    }
    const int playing = lastPlayingRow();
    if (playing >= 0)
        m_current = playing;
    saveEdit();
    return m_songs;
}

void ListModel::SetCurrentIndex(int row)
{
    // Sets the number alone, without a range check: no song's playing flag changes and nothing is
    // saved.
    m_current = row;
}

void ListModel::CurrentPlay(int row)
{
    markPlaying(row, true);
}

void ListModel::markPlaying(int row, bool numberSong)
{
    // The old song gives up its flag before the new one takes it, which also works when both are
    // the same row. A row outside the list, such as -1, therefore only ends the playing state.
    if (inList(m_current))
        m_songs[m_current].playing = false;
    if (inList(row)) {
        MB::MusicInfor copy = m_songs.at(row);
        if (numberSong)
            copy.index = row;
        // A new start clears an earlier error mark, so mode 3 of DelOneSong() no longer removes
        // the song.
        copy.error = false;
        copy.playing = true;
        UpdatePlayNum(copy);
        m_songs[row] = copy;
        // removeDuplicates() looks up this song's src to decide which copy survives.
        m_lastPlayed = copy;
    }
    m_current = row;
    saveEdit();
}

int ListModel::GetCurrentIndex() const
{
    return m_current;
}

void ListModel::SetErrorMusic(int row)
{
    // Marks the song in memory only. The file is not written here, but the next save hands the
    // flag over with the song.
    if (inList(row))
        m_songs[row].error = true;
}

void ListModel::UpdateMusicLength(int row, int length)
{
    if (inList(row)) {
        // An unchanged length returns early, which spares a rewrite of the whole file.
        if (m_songs.at(row).length == length)
            return;
        m_songs[row].length = length;
    }
    saveEdit();
}

void ListModel::SetSelectedList(const QList<int> &rows)
{
    // Only flags that change are written: a write to a list that others
    // hold copies it.
    const QSet<int> chosen(rows.cbegin(), rows.cend());
    for (int row : qAsConst(m_selection)) {
        if (inList(row) && m_songs.at(row).selected && !chosen.contains(row))
            m_songs[row].selected = false;
    }
    for (int row : rows) {
        if (inList(row) && !m_songs.at(row).selected)
            m_songs[row].selected = true;
    }
    // The rows are kept as given, in the caller's order and even when outside the list, so code
    // that uses them as indices checks them with inList() first. The selection is not saved here.
    m_selection = rows;
}

QList<int> &ListModel::GetSelectedList()
{
    return m_selection;
}

void ListModel::SetModelPath(const QString &path) { m_path = path; }
void ListModel::SetIndex(int index) { m_index = index; }
void ListModel::SetDefault(bool isDefault) { m_default = isDefault; }
QString ListModel::GetModelName() const { return m_name; }
QString ListModel::GetModelPath() const { return m_path; }
int ListModel::GetModelIndex() const { return m_index; }
bool ListModel::GetDefault() const { return m_default; }

bool ListModel::isLocalList() const
{
    return m_path == PlayListPaths::localListPath();
}

QString ListModel::fileListName() const
{
    // The local list is written with an empty name, because a playlist element without a name is
    // what gets read back as the local list. The name of its model stays in memory.
    return isLocalList() ? QString(QLatin1String("")) : m_name;
}

bool ListModel::Save()
{
    // This write holds everything a pending one would.
    ListFileWriter::instance().discard(m_path);
    // Always written in the caller's thread, so the result is that of the write itself, unlike
    // with saveEdit().
    return m_parser->SaveListMode(m_songs, m_path, fileListName(), m_index, m_default, QDateTime::currentDateTime());
}

void ListModel::saveEdit()
{
    ListFileWriter &writer = ListFileWriter::instance();
    if (!writer.isDeferred()) {
        Save();
        return;
    }
    // The job takes its own copy of the list. Qt shares the data until one side changes it, so a
    // later edit here does not reach the job but may cost a full copy.
    writer.write({m_songs, m_path, fileListName(), m_index, m_default, QDateTime::currentDateTime()});
}

void ListModel::SetModelName(const QString &name)
{
    // Changes the name inside the file while the path stays. ChangedListModelName() is the call
    // that also moves the model to a new path.
    m_name = name;
    saveEdit();
}

bool ListModel::ChangedListModelName(const QString &name)
{
    QString newPath;
    // Name and path change together and only after the parser has succeeded; on failure the model
    // keeps both old values.
    if (!m_parser->ChangeModelName(m_path, name, &newPath))
        return false;
    m_name = name;
    m_path = newPath;
    return true;
}

bool ListModel::DelFile()
{
    return m_parser->DelFile(m_path);
}

QList<MB::MusicInfor> ListModel::ReadPlayList()
{
    // A preloaded copy is used when there is one for this path; otherwise the file is parsed now.
    // In both cases m_songs is replaced.
    if (!ListPreload::take(m_path, &m_songs))
        m_songs = m_parser->GetMusicList(m_path);
    return m_songs;
}

bool ListModel::hasSameMusic()
{
    QSet<QString> seen;
    seen.reserve(m_songs.size());
    for (const MB::MusicInfor &song : qAsConst(m_songs)) {
        if (seen.contains(song.src))
            return true;
        seen.insert(song.src);
    }
    return false;
}

bool ListModel::hasErrorMusic()
{
    return std::any_of(m_songs.cbegin(), m_songs.cend(), [](const MB::MusicInfor &s) { return s.error; });
}

bool ListModel::IsSequence(const QList<int> &rows)
{
    // Expects ascending rows without repeats. An empty list or a single row counts as a sequence.
    for (int i = 1; i < rows.size(); ++i) {
        if (rows.at(i) != rows.at(i - 1) + 1)
            return false;
    }
    return true;
}

void ListModel::UpdataSelectedStatus(MB::MusicInfor &song, bool on) { song.selected = on; }
void ListModel::UpdataPlayStatus(MB::MusicInfor &song, bool on) { song.playing = on; }
void ListModel::UpdataErrorStatus(MB::MusicInfor &song, bool on) { song.error = on; }
void ListModel::UpdatePlayNum(MB::MusicInfor &song) { ++song.playNumber; }

QString ListModel::TakeBrokenFilePath()
{
    // A write made at once leaves the path in this model's parser, a deferred one leaves it with
    // the writer, so both are asked.
    const QString path = m_parser->TakeBrokenFilePath();
    return path.isEmpty() ? ListFileWriter::instance().takeBrokenFile(m_path) : path;
}

int ListModel::firstPlayingRow() const
{
    for (int i = 0; i < m_songs.size(); ++i) {
        if (m_songs.at(i).playing)
            return i;
    }
    return -1;
}

int ListModel::lastPlayingRow() const
{
    for (int i = m_songs.size() - 1; i >= 0; --i) {
        if (m_songs.at(i).playing)
            return i;
    }
    return -1;
}

QList<int> ListModel::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_songs.size(); ++i) {
        if (m_songs.at(i).selected)
            rows.append(i);
    }
    return rows;
}

void ListModel::followOnRow(int selectedBefore, int lastSelectedBefore, int countBefore)
{
    // Acts only when something was selected before and nothing is now. After a selected block at
    // rows 2 to 4 went from ten songs, 4 - 3 + 1 gives row 2, where the next song now stands. If
    // the last selected row was also the last of the list, the new last row is taken.
    if (selectedBefore > 0 && m_selection.isEmpty() && !m_songs.isEmpty())
        m_selection.append(lastSelectedBefore == countBefore - 1 ? m_songs.size() - 1
                                                                 : lastSelectedBefore - selectedBefore + 1);
}
