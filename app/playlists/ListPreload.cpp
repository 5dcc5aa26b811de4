/*
 * Runs one list read in the background and keeps it in a process-wide slot, which start fills and
 * take empties under one lock.
 */
#include "app/playlists/ListPreload.h"

#include "app/playlists/MusicXmlParse.h"

#include <future>
#include <mutex>

namespace ListPreload {

namespace {

struct Pending
{
    std::mutex lock;
    QString path;
    std::future<QList<MB::MusicInfor>> songs;
};

Pending &pending()
{
    static Pending p;
    return p;
}

} // namespace

void start(const QString &path)
{
    Pending &p = pending();
    std::lock_guard<std::mutex> guard(p.lock);
    // The path outlives the taken songs, so a non-empty one still blocks a second read.
    if (p.songs.valid() || !p.path.isEmpty())
        return;
    p.path = path;
    p.songs = std::async(std::launch::async, [path] { return MusicXmlParse().GetMusicList(path); });
}

bool take(const QString &path, QList<MB::MusicInfor> *songs)
{
    Pending &p = pending();
    std::lock_guard<std::mutex> guard(p.lock);
    // get() leaves the future invalid, so a repeated take fails here.
    if (!p.songs.valid() || p.path != path)
        return false;
    *songs = p.songs.get();
    return true;
}

} // namespace ListPreload
