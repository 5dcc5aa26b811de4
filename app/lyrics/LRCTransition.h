#pragma once

// Reads an LRC lyrics file into the timed lines that the lyrics views show.
// The grammar is fixed-position and forgiving: a line is split at "]", and
// a tag's time is read from fixed characters (mm:ss.xx), not by pattern.

#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QString>

class LRCTransition
{
public:
    // The lines of the file, in time order, each lasting until the next one
    // starts, shifted by the song's saved offset; the last tag only closes
    // the line before it. Empty when the file yields no lyrics (a file over
    // 1 MiB included).
    QList<LRCSentenceNode> GetLRC(const QString &path, const QString &songId);

    // The lines of the file as GetLRC reads them, before any offset.
    static QList<LRCSentenceNode> readFile(const QString &path);

    // The lines of an LRC text, as GetLRC reads them from a file.
    static QList<LRCSentenceNode> parse(const QString &text);

    // Shifts every line by offsetMs, no start or end below 0.
    static void CheckOffset(QList<LRCSentenceNode> &lines, int offsetMs);

    // A tag's text ("mm:ss.xx" without the brackets) in milliseconds.
    static int MSecString2MSecInt(const QString &tag);
};
