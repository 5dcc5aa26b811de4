#pragma once

#include <QByteArray>
#include <QString>

// QDomDocument recurses once per nesting level while it builds its tree, so a
// deeply nested reply or file overflows the stack. Every document from the
// service or from disk passes this iterative check before a tree is built.
namespace XmlLimits {

// Far deeper than any document the program reads or writes (lists nest four
// levels), far shallower than what exhausts an 8 MiB stack.
constexpr int kMaxDepth = 256;
// Larger than any list, task file or reply the program meets; reading more
// than this on the GUI thread would hang the window.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

enum class Verdict { Ok, TooLarge, TooDeep, Malformed };

// Streams over the bytes without building anything.
Verdict check(const QByteArray &bytes, int maxDepth = kMaxDepth, qint64 maxBytes = kMaxBytes);

inline bool acceptable(const QByteArray &bytes, int maxDepth = kMaxDepth, qint64 maxBytes = kMaxBytes)
{
    return check(bytes, maxDepth, maxBytes) == Verdict::Ok;
}

// Reads a whole file of at most maxBytes. False when it cannot be opened or is
// larger, without reading it.
bool readCapped(const QString &path, QByteArray *bytes, qint64 maxBytes = kMaxBytes);

} // namespace XmlLimits
