#pragma once

// Decodes one song descriptor of a service page:
//   src:libID:title:artist:album:length:lrcUrl:libUrl:<unused>
// with at least the first two parts. Text parts are percent-encoded and
// may carry a "MURL:" cipher text (its colon travels as %3A).

#include "app/online/WebMusicInfor.h"

class CParseMusic
{
public:
    // The empty record (playNow aside) for fewer than 2 or more than 9 parts.
    WEBBASE::MusicInfor GetMusicInfor(const QString &descriptor) const;

    // The page asks for the song to play at once: a part after the first
    // is exactly "T".
    static bool isPlayNow(const QStringList &parts);
};
