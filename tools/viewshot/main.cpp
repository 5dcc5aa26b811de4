// Takes a picture of one playlist view as the program builds it, with its
// pictures from the staged bundle, over a light list background.
//
//   harmovo-viewshot --contents build/stage/Contents --view row-playing --out shot.png
//
// Views: row-compact, row-playing, row-playing-free, table, table-card,
// login-prompt, no-song-prompt, login-warning, new-list.

#include "app/core/BundlePaths.h"
#include "app/dialogs/CLoginWarningPrompt.h"
#include "app/dialogs/TipInfo.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/LoginMyFavorite.h"
#include "app/views/NewPlayList.h"
#include "app/views/NoSongPromptUI.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Width of the single-row pictures; their height comes from CPlayListDelegateUi::CompactHeight.
const int kRowWidth = 298;

// Builds one row with no parent, so the caller owns it. The views table passes list type 1 for
// row-compact and row-playing, and 3 for row-playing-free.
std::unique_ptr<QWidget> rowWidget(bool playing, int listType)
{
    auto row = std::make_unique<CPlayListDelegateUi>(4, BundlePaths::thirdPartyDir(), nullptr);
    row->resize(kRowWidth, CPlayListDelegateUi::CompactHeight);
    row->setSongInfo(QStringLiteral("5"), QStringLiteral("晴天 (Live at the Harbour Hall, 2004)"),
                     QStringLiteral("周杰伦"), QStringLiteral("04:29"));
    row->setBGPic(BundlePaths::thirdPartyDir());
    row->slotSetList(listType);
    // A playing row is requested by passing false. Otherwise the call is skipped and the row keeps
    // the state it has after the set-up above.
    if (playing)
        row->setPlayPauseState(false);
    return row;
}

// Makes the same rows on every run, so pictures can be compared. Titles and artists are paired by
// index and repeat after five songs; the two lists must stay equally long to keep the pairs
// together.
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
        // Minutes run from 3 to 5 and seconds from 10 to 59, so two digits come out without
        // padding the seconds. Row 0 gives 03:10, row 5 gives 05:45 and row 8 gives 05:16.
        node.duration = QStringLiteral("0%1:%2").arg(3 + i % 3).arg(10 + (i * 7) % 50);
        rows << node;
    }
    return rows;
}

// A local-list table as the panel sets it up: 30 songs, row 5 playing,
// row 7 unplayable.
std::unique_ptr<CPlayListTableView> playingTable(QWidget *parent = nullptr)
{
    // With a parent, the table belongs to both the parent and this unique_ptr, so a caller that
    // passes one must release the pointer. Without a parent the unique_ptr is the only owner.
    auto view = std::make_unique<CPlayListTableView>(parent, sampleSongs(30), CPlayListTableView::LocalList);
    view->resize(312, 304);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setStyleSheet(QStringLiteral("QTableView{border:1px solid transparent;color:rgb(51,51,51);"
                                       "selection-background-color:rgba(41,164,228,100);}"));
    view->setBGPic(BundlePaths::thirdPartyDir());
    // The rows are loaded before the states are set, because the states refer to rows 7 and 5 of
    // this list.
    view->initModel(sampleSongs(30), CPlayListTableView::LocalList);
    view->setPlayState(7, CPlayListTableView::Unplayable);
    view->setPlayState(5, CPlayListTableView::Playing);
    return view;
}

// A Maker is called without arguments, and a default argument is lost when a function is stored in
// one. This wrapper therefore makes the parentless call and converts the result to a QWidget
// pointer.
std::unique_ptr<QWidget> songTable()
{
    return playingTable();
}

// The table with the card of the song under the pointer beside it, where
// the card stands left of the panel.
std::unique_ptr<QWidget> tableWithCard()
{
    auto area = std::make_unique<QWidget>();
    // The left 210 pixels are for the card and the remaining 312 for the table, which is moved to
    // x 210 below; together they make 522.
    area->resize(210 + 312, 304);
    // The area deletes the table as its child, so the unique_ptr gives it up. Otherwise the table
    // would be destroyed when this function returns, before the picture is taken.
    CPlayListTableView *table = playingTable(area.get()).release();
    table->move(210, 0);
    MainLabelNode node;
    node.title = QStringLiteral("Harbour Lights (Acoustic Version)");
    node.artist = QStringLiteral("Ana Ferreira");
    node.album = QStringLiteral("Songs from the Quay");
    node.addTime = QStringLiteral("3天前添加");
    node.sourceLabel = QStringLiteral("本地歌曲");
    node.sourceCode = MainLabelNode::LocalSong;
    table->respSetTipInfo(node);
    auto *card = new QLabel(area.get());
    // main grabs only the returned area and its children. The card is therefore copied as a
    // picture into a label inside the area, after respSetTipInfo has received the song and before
    // the tip is hidden.
    card->setPixmap(table->tipInfo()->grab());
    card->move(0, 40);
    table->tipInfo()->hide();
    return area;
}

std::unique_ptr<QWidget> loginPrompt()
{
    auto prompt = std::make_unique<LoginMyFavorite>(nullptr);
    prompt->resize(312, 304);
    // This prompt takes its pictures from bin under Contents, while the rows, the tables and the
    // no-song prompt use the third-party folder.
    prompt->setCHPic(BundlePaths::contentsDir() + QStringLiteral("/bin"));
    return prompt;
}

std::unique_ptr<QWidget> noSongPrompt()
{
    auto prompt = std::make_unique<NoSongPromptUI>(nullptr);
    prompt->resize(312, 304);
    prompt->setBGPic(BundlePaths::thirdPartyDir());
    return prompt;
}

std::unique_ptr<QWidget> loginWarning()
{
    auto prompt = std::make_unique<CLoginWarningPrompt>(nullptr);
    // Set before main shows the prompt, because Qt applies a change of modality only the next time
    // a window is shown. The prompt is not resized here and keeps its own size.
    prompt->setWindowModality(Qt::NonModal);
    return prompt;
}

// The table-widget list in the pottery skin: row 2 playing, row 4 paused,
// row 6 unplayable, with the tail row after the songs.
std::unique_ptr<QWidget> newList()
{
    // The list starts empty and gets its nine songs from initList, so the states must be set after
    // that call. State 1 is playing, 2 paused and 4 unplayable.
    auto list = std::make_unique<NewPlayList>(QList<QString>(), nullptr);
    list->resize(300, 260);
    list->setStyleSheet(QStringLiteral("QTableWidget{color:rgb(51,51,51);"
                                       "selection-background-color:rgba(41,164,228,100);}"));
    list->setBGPic(QStringLiteral("Resource/pottery"));
    list->initList(sampleSongs(9));
    list->setPlayState(2, 1);
    list->setPlayState(4, 2);
    list->setPlayState(6, 4);
    list->respTimeEnd();
    return list;
}

using Maker = std::function<std::unique_ptr<QWidget>()>;

// The map is built on the first call and the same one is returned afterwards, so main can compare
// an iterator from one call with end() from another. It holds functions, not widgets: only the
// chosen view is built, once the application and bundle folder are ready. A new view needs an
// entry here.
const std::map<QString, Maker> &views()
{
    static const std::map<QString, Maker> table{
        {QStringLiteral("row-compact"), [] { return rowWidget(false, 1); }},
        {QStringLiteral("row-playing"), [] { return rowWidget(true, 1); }},
        {QStringLiteral("row-playing-free"), [] { return rowWidget(true, 3); }},
        {QStringLiteral("table"), songTable},
        {QStringLiteral("table-card"), tableWithCard},
        {QStringLiteral("login-prompt"), loginPrompt},
        {QStringLiteral("no-song-prompt"), noSongPrompt},
        {QStringLiteral("login-warning"), loginWarning},
        {QStringLiteral("new-list"), newList},
    };
    return table;
}

} // namespace

// Builds the chosen view, shows it and leaves the picture to a timer inside the event loop. Status
// is 0 for a written file, 1 for a failed write and 2 for missing options or an unknown view.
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
    // The iterator is checked here because it is dereferenced below; a missing or unknown --view
    // finds no entry and stops with status 2.
    if (!parser.isSet(contents) || !parser.isSet(out) || maker == views().end()) {
        std::fprintf(stderr, "--contents, --out and a known --view are required\n");
        return 2;
    }
    // Must come before the maker runs, since the makers read the third-party and contents folders
    // while building their widgets.
    BundlePaths::setContentsDirForTesting(QDir(parser.value(contents)).absolutePath());

    std::unique_ptr<QWidget> widget = maker->second();
    // Changing window flags hides a widget, so this comes before show().
    widget->setWindowFlags(Qt::FramelessWindowHint);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(parser.value(background)));
    widget->setPalette(palette);
    widget->show();

    // Let the first layout and paint settle.
    QTimer::singleShot(300, &app, [&] {
        // The lambda's references stay valid because main remains in app.exec() until the exit
        // call below. The result line goes to stdout on success and to stderr on failure.
        const bool saved = widget->grab().save(parser.value(out));
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                     qPrintable(parser.value(out)));
        app.exit(saved ? 0 : 1);
    });
    // Returns the status the timer's lambda passes to exit().
    return app.exec();
}
