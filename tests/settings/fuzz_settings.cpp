// Puts arbitrary bytes where the settings file lives, takes out what the
// program's start takes out, and reads it as the shortcuts and the two lyric
// pages do. Reading never writes (the file stays byte for byte), and what
// the pages then apply lies in the ranges the lyric windows take.
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"
#include "app/core/SettingsRepair.h"
#include "app/core/SettingsStore.h"
#include "interfaces/HotKeyTable.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QFont>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "harmovo-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace

// The font and window-system caches of the platform live until exit.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libqoffscreen\nleak:libQt5Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    static const QString path = SettingsStore::open().fileName();
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // As at the program's start; the kept original is not needed here.
    if (!SettingsRepair::setAsideUnreadable(path).isEmpty())
        QFile::remove(path + QStringLiteral(".broken"));
    const QByteArray bytes = readAll(path);

    // No chord twice among the shortcuts in effect.
    const QVector<QKeySequence> chords = HotKeys::inEffect(SettingsStore::open());
    for (const QKeySequence &chord : chords)
        check(chord.isEmpty() || chords.count(chord) == 1);

    DeskLRCPage desk;
    desk.setSettingsForUi();
    LyricPanePage panel;
    check(readAll(path) == bytes);

    desk.saveSettings();
    panel.saveSettings();
    const QSettings store = SettingsStore::open();
    const int alignment = store.value(QStringLiteral("UI_DeskLyrics/Alignment")).toInt();
    const int style = store.value(QStringLiteral("UI_DeskLyrics/color")).toInt();
    const int height = store.value(QStringLiteral("UI_DeskLyrics/size")).toSize().height();
    const int points = store.value(QStringLiteral("LyricsWidget/font")).value<QFont>().pointSize();
    check(alignment >= 101 && alignment <= 104);
    check(style >= 1 && style <= 5);
    check(height >= 90 + 28);
    check(points >= 12 && points <= 24);
    return 0;
}
