#include "app/playlists/SortList.h"

#include "app/core/ListReorder.h"
#include "app/core/pinyin/PinyinCollation.h"

#include <vector>

bool SortList::directSong = true;
bool SortList::directAuthor = true;
bool SortList::directCreateTime = true;

namespace {

int collate(const QString &a, const QString &b)
{
    return pinyin_strcmp(a.utf16(), b.utf16());
}

// Row i takes the song that was at order[i]. A list shared with others
// would be copied whole by its first swap: it is copied in order instead, on
// a few threads. One of its own is put in place by swapping, so no record is
// copied; each cycle is followed once.
void applyOrder(QList<MB::MusicInfor> &songs, const std::vector<int> &order)
{
    if (!songs.isDetached()) {
        songs = Harmovo::ListReorder<MB::MusicInfor>::apply(order, songs);
        return;
    }
    const int count = songs.size();
    std::vector<bool> placed(count, false);
    for (int start = 0; start < count; ++start) {
        if (placed[start])
            continue;
        int row = start;
        placed[row] = true;
        while (!placed[order[row]]) {
            songs.swapItemsAt(row, order[row]);
            row = order[row];
            placed[row] = true;
        }
    }
}

// The stable order by a text key that is lowered once per song rather than
// twice per comparison; the same order the comparators give.
std::vector<int> orderByLoweredKey(const QList<MB::MusicInfor> &songs, QString MB::MusicInfor::*field,
                                   bool ascending)
{
    const int count = songs.size();
    std::vector<QString> keys;
    keys.reserve(count);
    std::vector<const ushort *> units;
    units.reserve(count);
    for (const MB::MusicInfor &song : songs) {
        keys.push_back((song.*field).toLower());
        units.push_back(keys.back().utf16());
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = pinyin_strcmp(units[a], units[b]);
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

std::vector<int> orderByCreateTime(const QList<MB::MusicInfor> &songs, bool ascending)
{
    std::vector<int> order(songs.size());
    for (int i = 0; i < songs.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? SortList::CreateTimeLessThan(songs.at(a), songs.at(b))
                         : SortList::CreateTimeBigThan(songs.at(a), songs.at(b));
    });
    return order;
}

} // namespace

void SortList::GetSortList(QList<MB::MusicInfor> &songs, int type, QVector<int> *order)
{
    bool *column = type == ByTitle ? &directSong
        : type == ByArtist         ? &directAuthor
        : type == ByCreateTime     ? &directCreateTime
                                   : nullptr;
    if (!column)
        return;
    const bool ascending = *column;
    const std::vector<int> rows = type == ByCreateTime
        ? orderByCreateTime(songs, ascending)
        : orderByLoweredKey(songs, type == ByTitle ? &MB::MusicInfor::Title : &MB::MusicInfor::Artist, ascending);
    applyOrder(songs, rows);
    if (order)
        *order = QVector<int>(rows.begin(), rows.end());
    // An ascending sort makes the next request for any other column
    // ascending; a repeat of the same column reverses it.
    if (ascending)
        directSong = directAuthor = directCreateTime = true;
    *column = !ascending;
}

bool SortList::SongLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return collate(a.Title.toLower(), b.Title.toLower()) < 0;
}

bool SortList::SongBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return collate(a.Title.toLower(), b.Title.toLower()) > 0;
}

bool SortList::AuthorLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return collate(a.Artist.toLower(), b.Artist.toLower()) < 0;
}

bool SortList::AuthorBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return collate(a.Artist.toLower(), b.Artist.toLower()) > 0;
}

bool SortList::CreateTimeLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return a.createTime < b.createTime;
}

bool SortList::CreateTimeBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b)
{
    return a.createTime > b.createTime;
}
