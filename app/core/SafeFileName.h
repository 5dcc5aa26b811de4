#pragma once

// The one way a name from outside (a list or login name, a title or artist
// from a page or a tag) becomes a file name.

#include <QString>

class SafeFileName
{
public:
    // "/", "\\", NUL and control characters become "_", "." and ".." become
    // "_" and "__", and the result is cut to 255 bytes of UTF-8 on a
    // character boundary (or maxBytes, to leave room for what a caller
    // appends). Empty names give "_".
    static QString component(const QString &name, int maxBytes = kMaxBytes);
    // The same for a name with an ending of the program's own (".lrc"): the
    // name is cut so that the ending always stays whole.
    static QString component(const QString &name, const QString &extension);

    // A reversible form for names that must be recovered from the file name
    // (login and list names): the unsafe characters above and "%" are
    // percent-encoded, as is a leading ".". Empty when the name is empty or
    // its encoded form exceeds 255 bytes.
    static QString encodeComponent(const QString &name);
    static QString decodeComponent(const QString &fileName);

    // folder + "/" + fileName when the result lies directly or deeper inside
    // folder; an empty text otherwise.
    static QString pathInside(const QString &folder, const QString &fileName);
    static bool isInside(const QString &folder, const QString &path);

    static constexpr int kMaxBytes = 255;
};
