#pragma once

// Songs that reach the lists from the service or from its pages must play
// from the web: a local path or a file: URL in such a song would make the
// player open a file that someone else chose.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>

class StreamSource
{
public:
    // An http or https URL with a host.
    static bool IsStreamSource(const QString &src);
    // The songs whose src is a stream source, in their order.
    static QList<MB::MusicInfor> StreamSongsOnly(const QList<MB::MusicInfor> &songs);
};
