// Takes a picture of sample menu panels skinned from the staged bundle: a
// panel with a check mark, a row that opens a further panel, shortcut
// texts, separators and one hovered row, and beside it a panel taller than
// the desktop with its scroll buttons.
//
//   harmovo-menushot --contents build/stage/Contents --out menus.png
//
// With --toolbars: the three list tool bars (local, favourites logged in,
// free listen) with the local bar's Add drop-down open and the add-URL
// dialog.

#include "app/core/BundlePaths.h"
#include "app/dialogs/AddUrl.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/CMyLoveMenus.h"
#include "app/menus/FourButtonMenu.h"
#include "app/menus/ThreeButtonMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEnterEvent>
#include <QPainter>

#include <cstdio>

using MenuRows::node;

MenuItemNode line(const QString &name, const QString &folder)
{
    return MenuRows::separator(name, folder);
}

bool saveSheet(const QImage &sheet, const QString &out)
{
    if (sheet.save(out))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return false;
}

int toolBars(QApplication &app, const QString &folder, const QString &out)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background-color:rgb(251,248,245);"));
    window.setGeometry(40, 40, 330, 110);
    FourButtonMenu local(QStringLiteral("pottery"), &window);
    local.move(4, 6);
    local.respChangePic(folder);
    local.setAutoSwitchVisible(false);
    CMyLoveMenus favourites(QStringLiteral("pottery"), &window);
    favourites.move(4, 40);
    favourites.respChangePic(folder);
    favourites.setLogState(true);
    ThreeButtonMenu free(QStringLiteral("pottery"), &window);
    free.move(4, 74);
    free.respChangePic(folder);
    window.show();
    local.addButton()->respClicked();
    AddUrl dialog(nullptr);
    dialog.setCHPic(folder);
    dialog.setWindowFlags(Qt::FramelessWindowHint);
    dialog.show();
    for (int i = 0; i < 10; ++i)
        app.processEvents();

    SecondLevel *add = local.addPanel();
    QImage sheet(QSize(330 + 20 + qMax(add->width(), dialog.width()) + 40, 110 + add->height() + 60),
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter painter(&sheet);
    painter.drawPixmap(20, 20, window.grab());
    // The drop-down below the bars, so that all three stay in view.
    painter.drawPixmap(24, 20 + 110 + 10, add->grab());
    painter.drawPixmap(330 + 40, 20, dialog.grab());
    painter.end();
    return saveSheet(sheet, out) ? 0 : 1;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("contents"), QStringLiteral("The staged Contents folder."), QStringLiteral("dir")});
    options.addOption({QStringLiteral("out"), QStringLiteral("The picture to write."), QStringLiteral("png")});
    options.addOption({QStringLiteral("toolbars"), QStringLiteral("The list tool bars instead of the sample panels.")});
    options.process(app);
    if (options.isSet(QStringLiteral("contents")))
        BundlePaths::setContentsDirForTesting(options.value(QStringLiteral("contents")));
    const QString folder = BundlePaths::thirdPartyDir();
    if (options.isSet(QStringLiteral("toolbars")))
        return toolBars(app, folder, options.value(QStringLiteral("out")));

    QList<MenuItemNode> nodes{
        node(QStringLiteral("play"), QStringLiteral("播放"), QString(), QString(), QStringLiteral("Ctrl+Alt+P")),
        line(QStringLiteral("line1"), folder),
        node(QStringLiteral("preSong"), QStringLiteral("上一首"), QString(), QString(), QStringLiteral("Ctrl+Alt+Left")),
        node(QStringLiteral("nextSong"), QStringLiteral("下一首"), QString(), QString(), QStringLiteral("Ctrl+Alt+Right")),
        line(QStringLiteral("line2"), folder),
        node(QStringLiteral("silence"), QStringLiteral("静音")),
        line(QStringLiteral("line3"), folder),
        node(QStringLiteral("playmodel"), QStringLiteral("播放模式"), QString(), QStringLiteral("out")),
    };
    SecondLevel panel(nodes, nullptr);
    panel.setBGPic(folder);
    GlobalMenuItem *silence = panel.getItem(QStringLiteral("silence"));
    silence->setPreIcon(folder + QStringLiteral("/Playlist/menu/current_flag.png"));
    silence->setShowHidePreIcon(true);
    panel.move(40, 40);
    panel.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(45, 45));
    QApplication::sendEvent(panel.getItem(QStringLiteral("nextSong")), &enter);

    // A desktop of ten rows makes the second panel scroll.
    qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,800,280");
    QList<MenuItemNode> many;
    for (int i = 1; i <= 14; ++i)
        many << node(QStringLiteral("list%1").arg(i), QStringLiteral("新建列表%1").arg(i));
    SecondLevel tall(many, nullptr);
    tall.setBGPic(folder);
    tall.move(300, 40);
    tall.show();

    for (int i = 0; i < 10; ++i)
        app.processEvents();

    QImage sheet(QSize(panel.width() + tall.width() + 60, qMax(panel.height(), tall.height()) + 40),
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter painter(&sheet);
    painter.drawPixmap(20, 20, panel.grab());
    painter.drawPixmap(40 + panel.width(), 20, tall.grab());
    painter.end();
    return saveSheet(sheet, options.value(QStringLiteral("out"))) ? 0 : 1;
}
