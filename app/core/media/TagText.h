#pragma once

// Decoding of the texts that tags store. Every function reads at most
// `length` bytes and stops at the first zero character.

#include <QString>

namespace Harmovo {
namespace TagText {

// 8-bit tag text. Tags declared Latin-1 often hold a Chinese 8-bit code page
// (GBK), so the bytes are read as GB18030; ASCII comes back unchanged.
QString fromGb18030(const char *bytes, qint64 length);

// UTF-16 in the given byte order, without a byte-order mark; an odd last
// byte is ignored.
QString fromUtf16(const char *bytes, qint64 length, bool bigEndian);

QString fromUtf8(const char *bytes, qint64 length);

} // namespace TagText
} // namespace Harmovo
