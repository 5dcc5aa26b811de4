// Takes a picture of the settings window of the staged bundle at one page.
//
//   harmovo-settingsshot --contents build/stage/Contents --page hotkeys --out hotkeys.png
//
// Pages: general, update, hotkeys, system, desklyrics, lyricpanel, folder.

#include "app/core/BundlePaths.h"
#include "tools/common/WindowShot.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/settinginterface.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <memory>

// The bundle folder is set before the loader is asked for the window, because the plug-in comes
// from the staged bundle. Exit status is 0 for a saved picture, 1 when saving fails and 2 when the
// window or the page is not found.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("contents"), QStringLiteral("Contents/ of the bundle"), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("page"), QStringLiteral("the page"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("file")});
    parser.process(app);
    BundlePaths::setContentsDirForTesting(parser.value(QStringLiteral("contents")));

    // The window has no parent, so the unique_ptr owns it. Being declared after app, it is
    // destroyed first, while the QApplication that widgets need still exists.
    std::unique_ptr<settinginterface> window(QuzoUiLoader::create<settinginterface>(QStringLiteral("SettingsWindow1"), nullptr));
    if (!window) {
        std::fprintf(stderr, "no settings window plug-in\n");
        return 2;
    }
    const QString page = parser.value(QStringLiteral("page"));
    static const struct { const char *name; int flag; } pages[] = {
        {"general", EGeneralPage}, {"update", EUpdatePage}, {"hotkeys", EHotKeyPage}, {"system", ESystemPage},
        {"desklyrics", EDeskLyricsPage}, {"lyricpanel", ELyricPanelPage},
    };
    // Stays false when --page is missing or misspelt, which ends in status 2 instead of a picture
    // of whatever page the window opened with.
    bool known = false;
    for (const auto &entry : pages) {
        if (page == QLatin1String(entry.name)) {
            window->showPage(static_cast<EWidgetFlag>(entry.flag));
            known = true;
        }
    }
    // This page has no flag in the table and is reached through its button. click() emits its
    // signal before returning, so directly connected slots have run by the time of the shot.
    if (page == QLatin1String("folder")) {
        window->findChild<QPushButton *>(QStringLiteral("favButton"))->click();
        known = true;
    }
    if (!known) {
        std::fprintf(stderr, "unknown page %s\n", qPrintable(page));
        return 2;
    }
    return saveWindowShot(window.get(), parser.value(QStringLiteral("out"))) ? 0 : 1;
}
