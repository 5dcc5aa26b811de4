#pragma once

#include <QString>

// The product's own texts that several windows show.
namespace ProductTexts {

// Shown where no song (or no lyrics) is there yet: on the skins, the lyrics
// panel and the desktop lyrics.
inline QString slogan()
{
    return QStringLiteral("苇音音乐，好音乐随心听");
}

} // namespace ProductTexts
