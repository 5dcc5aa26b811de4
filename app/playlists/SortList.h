#pragma once

// Sorts song lists by title, artist or add time, and favourite lists by
// their stored order. A repeated request for the same column reverses the
// direction; the three direction flags are shared by every list of the
// process and start ascending.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QVector>

#include <algorithm>

class SortList
{
public:
    enum SortType { ByTitle = 1, ByArtist = 2, ByCreateTime = 3 };

    static bool directSong;
    static bool directAuthor;
    static bool directCreateTime;

    // Sorts stably in place; any other type changes neither the songs nor
    // the flags. With `order`, row i's song is the one that was at order[i].
    static void GetSortList(QList<MB::MusicInfor> &songs, int type, QVector<int> *order = nullptr);

    // Favourite-list records (anything with an int index), stably by
    // ascending index.
    template <typename ListRecord>
    static void GetSortMusicList(QList<ListRecord> &lists)
    {
        std::stable_sort(lists.begin(), lists.end(), MusicOrder<ListRecord>);
    }
    template <typename ListRecord>
    static bool MusicOrder(const ListRecord &a, const ListRecord &b)
    {
        return a.index < b.index;
    }

    // Lower-cased titles (artists) in pinyin order; the creation time as text.
    static bool SongLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
    static bool SongBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
    static bool AuthorLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
    static bool AuthorBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
    static bool CreateTimeLessThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
    static bool CreateTimeBigThan(const MB::MusicInfor &a, const MB::MusicInfor &b);
};
