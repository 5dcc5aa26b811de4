#pragma once

// The files that the service client writes: where a song's lyrics and a
// singer's picture live (one naming rule for the writers here and every
// later lookup), and the one way they are written.

#include <QByteArray>
#include <QString>

class OnlineFiles
{
public:
    // Writes data to path through a temporary file and a rename, so a
    // failure never leaves a cut file; a private file is readable and
    // writable by its owner only. False when anything failed.
    static bool write(const QString &path, const QByteArray &data, bool privateFile = false);

    // <data>/LRC/<singer>-<title>.lrc, the whole name made safe.
    static QString lyricsPath(const QString &singer, const QString &title);

    // <data>/PIC/<singer>; empty when the singer names no file of its own
    // ("", "." or ".." would name the folder itself or its parent).
    static QString picturePath(const QString &singer);

    // <data>/PIC/1.jpg, the advert picture.
    static QString advertPicturePath();
};
