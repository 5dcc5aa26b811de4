// Takes a picture of one playlist view as the program builds it, with its
// pictures from the staged bundle, over a light list background.
//
//   harmovo-viewshot --contents build/stage/Contents --view row-playing --out shot.png
//
// Views: row-compact, row-playing, row-playing-free, table.

#include "app/core/BundlePaths.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/CPlayListTableView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHeaderView>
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

QList<MainLabelNode> sampleSongs(int count)
{
    const QStringList titles{QStringLiteral("晴天"), QStringLiteral("Morning Light"), QStringLiteral("稻香"),
                             QStringLiteral("Harbour Lights (Acoustic Version)"), QStringLiteral("七里香")};
    const QStringList artists{QStringLiteral("周杰伦"), QStringLiteral("The Harbour"), QStringLiteral("周杰伦"),
                              QStringLiteral("Ana Ferreira"), QStringLiteral("周杰伦")};
    QList<MainLabelNode> rows;
    for (int i = 0; i < count; ++i) {
        MainLabelNode node;
        node.title = titles.at(i % titles.size());
        node.artist = artists.at(i % artists.size());
        node.duration = QStringLiteral("0%1:%2").arg(3 + i % 3).arg(10 + (i * 7) % 50);
        rows << node;
    }
    return rows;
}

// A local-list table as the panel sets it up: 30 songs, row 5 playing,
// row 7 unplayable.
std::unique_ptr<QWidget> songTable()
{
    auto view = std::make_unique<CPlayListTableView>(nullptr, sampleSongs(30), CPlayListTableView::LocalList);
    view->resize(312, 304);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setStyleSheet(QStringLiteral("QTableView{border:1px solid transparent;color:rgb(51,51,51);"
                                       "selection-background-color:rgba(41,164,228,100);}"));
    view->setBGPic(BundlePaths::thirdPartyDir());
    view->initModel(sampleSongs(30), CPlayListTableView::LocalList);
    view->setPlayState(7, CPlayListTableView::Unplayable);
    view->setPlayState(5, CPlayListTableView::Playing);
    return view;
}

using Maker = std::function<std::unique_ptr<QWidget>()>;

const std::map<QString, Maker> &views()
{
    static const std::map<QString, Maker> table{
        {QStringLiteral("row-compact"), [] { return rowWidget(false, 1); }},
        {QStringLiteral("row-playing"), [] { return rowWidget(true, 1); }},
        {QStringLiteral("row-playing-free"), [] { return rowWidget(true, 3); }},
        {QStringLiteral("table"), songTable},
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
