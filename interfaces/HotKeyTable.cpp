/*
 * Turns stored settings into the key sequences of the five shortcuts. A fixed table gives each
 * shortcut its settings key and default; inEffect() looks up each one, reads it through
 * fromStored() and drops repeats.
 */
#include "interfaces/HotKeyTable.h"

#include <QSettings>
#include <QStringList>

namespace HotKeys {

namespace {

struct Entry
{
    const char *key;
    const char *defaultKeys; // portable text; "Ctrl" is the Command key on a Mac
};

// Indexed by Shortcut, so the rows must keep the order of that enumeration.
constexpr Entry kTable[ShortcutCount] = {
    {"MusicPlayerSettingBe/PlayPause", "Ctrl+F5"},
    {"MusicPlayerSettingBe/PreMusic", "Ctrl+Left"},
    {"MusicPlayerSettingBe/NextMusic", "Ctrl+Right"},
    {"MusicPlayerSettingBe/VolumPlus", "Ctrl+Up"},
    {"MusicPlayerSettingBe/VolumMinus", "Ctrl+Down"},
};

} // namespace

QString settingsKey(Shortcut which)
{
    return QLatin1String(kTable[which].key);
}

QKeySequence defaultKeys(Shortcut which)
{
    return QKeySequence::fromString(QLatin1String(kTable[which].defaultKeys), QKeySequence::PortableText);
}

QKeySequence fromStored(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QKeySequence>())
        return value.value<QKeySequence>();
    // The INI store splits a text at its commas into a list of texts.
    const QString text = value.userType() == QMetaType::QStringList
        ? value.toStringList().join(QStringLiteral(", "))
        : value.toString();
    const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
    for (int i = 0; i < keys.count(); ++i) {
        // The modifiers are masked off first, so an unknown key is found even under Ctrl. One such
        // key empties the whole sequence.
        if ((keys[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return QKeySequence();
    }
    return keys;
}

QVector<QKeySequence> inEffect(const QSettings &store)
{
    QVector<QKeySequence> chords;
    for (int i = 0; i < ShortcutCount; ++i) {
        const auto which = static_cast<Shortcut>(i);
        const QKeySequence keys = fromStored(store.value(settingsKey(which), defaultKeys(which)));
        // If NextSong is stored as "Ctrl+Left" while PreviousSong has its default, NextSong
        // becomes empty. The empty entry keeps later indexes in step with Shortcut.
        chords << (chords.contains(keys) ? QKeySequence() : keys);
    }
    return chords;
}

} // namespace HotKeys
