#pragma once

// The timed lyric lines that cross the skin interface. The lyrics back-end
// makes them and the compact skins' lyric strips read them, so the records
// have this one definition on both sides of the seam.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One word of a lyric line; times in milliseconds from the song's start.
struct LRCWordNode
{
    int index = 0;
    QString text;
    int startMs = 0;
    int endMs = 0;
    int durationMs = 0;
};

// One lyric line. In the list that reaches the skins the lines are in time
// order and each lasts exactly until the next one starts.
struct LRCSentenceNode
{
    int index = 0;            // place in the list
    QString text;             // trimmed
    int startMs = 0;
    int endMs = 0;
    int durationMs = 0;       // endMs - startMs
    QList<LRCWordNode> words; // left empty by the lyrics parser
};

Q_DECLARE_METATYPE(LRCWordNode)
Q_DECLARE_METATYPE(LRCSentenceNode)
Q_DECLARE_METATYPE(QList<LRCSentenceNode>)

namespace Harmovo {
// Registers the records and enumerations of the plug-in interfaces for
// queued delivery and QSignalSpy, under the type names that string
// connections spell. Safe to call more than once.
HARMOVO_INTERFACES_EXPORT void registerInterfaceMetaTypes();
}
