// Takes a picture of one playlist view as the program builds it, with its
// pictures from the staged bundle, over a light list background.
//
//   harmovo-viewshot --contents build/stage/Contents --view row-playing --out shot.png
//
// Views: row-compact, row-playing, row-playing-free, list-names.

#include "app/core/BundlePaths.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/ExpandBtn.h"
#include "app/views/MyFavorList.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

const int kRowWidth = 298;

std::unique_ptr<QWidget> rowWidget(bool playing, int listType)
{
    auto row = std::make_unique<CPlayListDelegateUi>(4, BundlePaths::thirdPartyDir(), nullptr);
    row->resize(kRowWidth, CPlayListDelegateUi::CompactHeight);
    row->setSongInfo(QStringLiteral("5"), QStringLiteral("晴天 (Live at the Harbour Hall, 2004)"),
                     QStringLiteral("周杰伦"), QStringLiteral("04:29"));
    row->setBGPic(BundlePaths::thirdPartyDir());
    row->slotSetList(listType);
    if (playing)
        row->setPlayPauseState(false);
    return row;
}

// The favourite list names with the drag handle beside them, and their menu
// as a right-click on a name opens it, "重命名" under the pointer.
std::unique_ptr<QWidget> listNames()
{
    const QList<QString> names{QStringLiteral("我最爱听"), QStringLiteral("晨间"), QStringLiteral("Jazz"),
                               QStringLiteral("摇滚-2"), QStringLiteral("新建列表1")};
    auto holder = std::make_unique<QWidget>();
    holder->resize(290, 240);
    auto *column = new MyFavorList(nullptr, holder.get());
    column->setGeometry(0, 0, 110, 240);
    column->setBGPic(BundlePaths::thirdPartyDir());
    column->respSetModel(names);
    auto *handle = new ExpandBtn(holder.get());
    handle->setCHPic(BundlePaths::thirdPartyDir());
    handle->setGeometry(110, 0, 2, 240);

    SecondLevel *menu = column->menu();
    menu->respSetItemEnable(QStringLiteral("play"), true);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(menu->getItem(QStringLiteral("rename")), &enter);
    auto *shown = new QLabel(holder.get());
    shown->setPixmap(menu->grab());
    shown->move(70, 40);
    return holder;
}

using Maker = std::function<std::unique_ptr<QWidget>()>;

const std::map<QString, Maker> &views()
{
    static const std::map<QString, Maker> table{
        {QStringLiteral("row-compact"), [] { return rowWidget(false, 1); }},
        {QStringLiteral("row-playing"), [] { return rowWidget(true, 1); }},
        {QStringLiteral("row-playing-free"), [] { return rowWidget(true, 3); }},
        {QStringLiteral("list-names"), [] { return listNames(); }},
    };
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption contents("contents", "The staged bundle's Contents folder.", "folder");
    const QCommandLineOption view("view", "The view to picture.", "name");
    const QCommandLineOption out("out", "PNG file to write.", "file");
    const QCommandLineOption background("background", "Colour behind the view.", "colour", "#fbf1e7");
    parser.addOptions({contents, view, out, background});
    parser.process(app);
    const auto maker = views().find(parser.value(view));
    if (!parser.isSet(contents) || !parser.isSet(out) || maker == views().end()) {
        std::fprintf(stderr, "--contents, --out and a known --view are required\n");
        return 2;
    }
    BundlePaths::setContentsDirForTesting(QDir(parser.value(contents)).absolutePath());

    std::unique_ptr<QWidget> widget = maker->second();
    widget->setWindowFlags(Qt::FramelessWindowHint);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(parser.value(background)));
    widget->setPalette(palette);
    widget->show();

    // Let the first layout and paint settle.
    QTimer::singleShot(300, &app, [&] {
        const bool saved = widget->grab().save(parser.value(out));
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                     qPrintable(parser.value(out)));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
