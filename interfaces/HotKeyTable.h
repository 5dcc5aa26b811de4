#pragma once

// The five application-wide shortcuts: where their keys are stored and what
// they are when nothing is stored. The program builds its shortcuts from
// this table and the settings window's hot-key page edits the same keys, so
// the two can never disagree on a default.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QKeySequence>
#include <QString>
#include <QVariant>
#include <QVector>

class QSettings;

namespace HotKeys {

// In the order of the hot-key page's edits.
enum Shortcut { PlayPause, PreviousSong, NextSong, VolumeUp, VolumeDown, ShortcutCount };

// The settings key, e.g. "MusicPlayerSettingBe/PlayPause".
HARMOVO_INTERFACES_EXPORT QString settingsKey(Shortcut which);
HARMOVO_INTERFACES_EXPORT QKeySequence defaultKeys(Shortcut which);

// A stored value as a key sequence: a stored sequence as it is, a text in
// the portable form converted, anything that names no key the empty
// sequence.
HARMOVO_INTERFACES_EXPORT QKeySequence fromStored(const QVariant &value);

// The five chords in effect, in the order of Shortcut: each stored value
// (or its default) as fromStored reads it. Two shortcuts on one chord would
// both stay silent, so a chord that an earlier shortcut already has is left
// empty.
HARMOVO_INTERFACES_EXPORT QVector<QKeySequence> inEffect(const QSettings &store);

} // namespace HotKeys
