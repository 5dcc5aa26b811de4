#include "app/playlists/StreamSource.h"

#include <QUrl>

bool StreamSource::IsStreamSource(const QString &src)
{
    const QUrl url(src);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QList<MB::MusicInfor> StreamSource::StreamSongsOnly(const QList<MB::MusicInfor> &songs)
{
    QList<MB::MusicInfor> kept;
    kept.reserve(songs.size());
    for (const MB::MusicInfor &song : songs) {
        if (IsStreamSource(song.src))
            kept.append(song);
    }
    return kept;
}
