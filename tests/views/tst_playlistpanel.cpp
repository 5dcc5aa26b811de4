// The playlist panel with the real back-end over a private home: tabs and
// their flip, table contents and prompts, notices on an injected clock, the
// layout and the handle, the commands it turns into back-end requests, and
// the login through the local service.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/dialogs/AddUrl.h"
#include "app/dialogs/PromptProvider.h"
#include "app/dialogs/SpeciallyEffective.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/CMyLoveMenus.h"
#include "app/menus/FourButtonMenu.h"
#include "app/menus/SecondLevel.h"
#include "app/menus/ThreeButtonMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/ListRightMenu.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/ExpandBtn.h"
#include "app/views/MyFavorList.h"
#include "app/views/PlayListDelegate.h"
#include "app/views/PlayList.h"
#include "tests/addmove/AddMoveTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/views/SignalLog.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

using namespace AddMoveTest;
using HarmovoTest::SignalLog;

namespace {

// The time that notices see once a test has handed testClock to
// PlayList::setNoticeClockForTesting. It stands still until a test moves it, so set it before the
// first notice; otherwise the test starts from a null time or from what an earlier test left here.
QTime g_now;
QTime testClock() { return g_now; }

// Leaves the list "def" with exactly count songs titled S0, S1 and so on, so a row's index is also
// the number in its title. With a count of 0 the list stays empty and nothing is inserted. Call it
// before building a Window, which reads the list when it starts.
void fillLocal(int count)
{
    // Empties the list first; songs left by the test before would shift the row numbers the tests
    // rely on.
    ctl()->DelNode(QStringLiteral("def"), 4, -1);
    QList<MB::MusicInfor> songs;
    for (int i = 0; i < count; ++i)
        songs << localSong(QStringLiteral("S%1").arg(i));
    if (!songs.isEmpty())
        ctl()->InsertList(QStringLiteral("def"), songs, -1);
}

// The rows of an add-to or move-to panel in order, a greyed one in brackets.
QStringList listRows(SecondLevel *panel)
{
    QStringList rows;
    // The ids are numbered without a gap from rmplay-1, the local list, so the first id that is
    // not found ends the panel. With one favourite list the loop finds rmplay-1, rmplay0 and
    // rmplay1 (the new-list row) and stops at rmplay2.
    for (int i = -1;; ++i) {
        GlobalMenuItem *item = panel->getItem(QStringLiteral("rmplay%1").arg(i));
        if (!item)
            return rows;
        rows << (item->getItemEnable() ? item->itemText() : QLatin1Char('[') + item->itemText() + QLatin1Char(']'));
    }
}

void rightClickRow(CPlayListTableView *table, int row)
{
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the table. The row has to be in view, or the point falls outside the widget.
    const QRect rect = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier, rect.center());
}

// The back-end and a panel of 321 x 365, wired as the controller window
// wires them, started on the local list.
struct Window
{
    Window()
    {
        // The size is set and the panel shown before InitStatus, which makes the panel switch to
        // the local list and starts its flip. The constructor returns after settle(), so a test
        // begins with the table visible and no flip running.
        panel.resize(321, 365);
        panel.setCHPic(QStringLiteral("pottery"));
        panel.show();
        be.InitStatus();
        settle();
    }
    // Waits out a flip. The first processEvents delivers queued signals that may start one, the
    // wait covers its duration plus a margin of 100 ms, and the last call delivers what its end
    // has queued. Without it a check made after a tab switch would meet a table that is still
    // hidden.
    static void settle()
    {
        QCoreApplication::processEvents();
        QTest::qWait(SpeciallyEffective::DurationMs + 100);
        QCoreApplication::processEvents();
    }
    // Declared before the panel, which takes its address while being constructed. Members are
    // destroyed in reverse order, so the back-end also outlives the panel.
    MainLabelBE be;
    PlayList panel{&be, QStringLiteral("pottery"), nullptr};
};

} // namespace

// Takes the addresses the program hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by name through the meta-object, so the slot's name and its
    // single QUrl parameter have to match the "open" given to setUrlHandler.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots in the order they are declared, initTestCase() once and init()
// before each test and each data row. The tests share the list "def", the stored settings and the
// service, so a test that needs another starting state has to set it up itself.
class PlayListPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Lets QList<int> travel through queued connections and be read back from a QSignalSpy's
        // recorded arguments.
        qRegisterMetaType<QList<int>>();
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.start());
        // Follows start() because the song pool is built on the base URL of the running server.
        m_service.protocol.setSongs(BackendTest::webSongPool(m_service.server.baseUrl(), 200000));
    }

    void init()
    {
        // Drops the state saved by the test before, so that a panel does not start from it.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).remove(QStringLiteral("BE_UICTR"));
        fillLocal(5);
        // A null clock takes away the test clock that a notice test has left set.
        PlayList::setNoticeClockForTesting(nullptr);
    }

    // Tabs.

    void theFirstSwitchFlipsFromNothing()
    {
        // Built by hand and not as a Window, whose constructor waits until the flip is over. Here
        // the state during the flip is what gets checked.
        MainLabelBE be;
        PlayList panel(&be, QStringLiteral("pottery"), nullptr);
        panel.resize(321, 365);
        panel.show();
        SignalLog log;
        // Watching has to begin before InitStatus, since the first switch sends its signals during
        // that call.
        log.watch(&panel);
        be.InitStatus();
        QCOMPARE(panel.currentFrame(), 20);
        QVERIFY(panel.flip()->isVisible());
        QVERIFY(!panel.localTable()->isVisible());
        // The order matters: the selection is cleared before the new frame is announced. The
        // filter leaves out other signals, about which this test makes no claim.
        QCOMPARE(log.take().filter(QRegularExpression("sendSelectedItems|sendCurrendList")),
                 (QStringList{"sendSelectedItems([])", "sendCurrendList(20)"}));
        // Polls until the flip has hidden itself; the table takes its place and holds the five
        // songs from init().
        QTRY_VERIFY(!panel.flip()->isVisible());
        QVERIFY(panel.localTable()->isVisible());
        QCOMPARE(panel.localTable()->rowCount(), 5);
    }

    void clickingTheShownTabOnlyMovesTheMarker()
    {
        Window w;
        SignalLog log;
        log.watch(&w.panel);
        // Frame 20 is already shown, so the click must start no flip, clear no selection and
        // announce no frame.
        w.panel.tabButton(20)->click();
        QVERIFY(log.take().filter(QRegularExpression("sendSelectedItems|sendCurrendList")).isEmpty());
        QVERIFY(w.panel.localTable()->isVisible());
        QVERIFY(!w.panel.flip()->isVisible());

        // respInit with the shown frame switches again.
        w.panel.respInit(20);
        QCOMPARE(log.take().filter(QRegularExpression("sendSelectedItems|sendCurrendList")),
                 (QStringList{"sendSelectedItems([])", "sendCurrendList(20)"}));
    }

    // Back to the local tab: an unchanged list keeps the table's model; a
    // list changed meanwhile gets a new one.
    void aTabSwitchRefreshesOnlyAChangedList()
    {
        Window w;
        CPlayListTableView *local = w.panel.localTable();
        // Kept as an address to compare with. It must not be dereferenced later, because the panel
        // replaces the model once the list has changed.
        const QAbstractItemModel *first = local->model();
        w.panel.tabButton(22)->click();
        Window::settle();
        w.panel.tabButton(20)->click();
        Window::settle();
        QCOMPARE(local->model(), first);
        QCOMPARE(local->rowCount(), 5);

        // Changes the list through the back-end, so the next return to tab 20 has to rebuild the
        // table: 5 - 1 = 4 rows, in a model at another address.
        w.be.SlotDelete({1}, 40);
        w.panel.tabButton(22)->click();
        Window::settle();
        w.panel.tabButton(20)->click();
        Window::settle();
        QCOMPARE(local->rowCount(), 4);
        QVERIFY(local->model() != first);
    }

    void appendedRowsGoToTheLocalTable()
    {
        Window w;
        // Leaves the local tab first, to show that appended rows go to the local table and not to
        // the one on view. One row and then two more make 5 + 1 + 2 = 8, and the table stays
        // hidden.
        w.panel.tabButton(22)->click();
        Window::settle();
        QCOMPARE(w.panel.currentFrame(), 22);
        MainLabelNode row;
        row.title = QStringLiteral("New");
        w.panel.respAddOneNode(row);
        w.panel.respAddNodeList({row, row});
        QCOMPARE(w.panel.localTable()->rowCount(), 8);
        QVERIFY(!w.panel.localTable()->isVisible());
    }

    void theEmptyListPromptShowsAfterAFlipAndAWholeDelete()
    {
        // Replaces the five songs from init(), before the Window reads the list.
        fillLocal(0);
        Window w;
        QVERIFY(w.panel.noSongPrompt()->isVisible());  // the first flip, to an empty list

        // Hides the prompt so that the next check can tell whether updateList brings it back.
        w.panel.respHideNoSongPromptUI();
        w.panel.updateList({});  // an empty list does not show it
        QVERIFY(!w.panel.noSongPrompt()->isVisible());

        // Code 43 shows it before the back-end answers, in frame 20 only.
        QSignalSpy deleted(&w.panel, &PlayList::sendDelete);
        // The check runs inside the emission of sendDelete, so it sees the prompt as it stands
        // before a deletion has been answered. A check after respMenuCommand could not tell the
        // two moments apart.
        connect(&w.panel, &PlayList::sendDelete, this,
                [&w] { QVERIFY(w.panel.noSongPrompt()->isVisible()); });
        w.panel.respMenuCommand(43);
        QCOMPARE(deleted.count(), 1);
        w.panel.respHideNoSongPromptUI();
        w.panel.tabButton(22)->click();
        Window::settle();
        // The second command runs in frame 22, where the prompt stays hidden, so the check
        // connected above would fail there.
        disconnect(&w.panel, &PlayList::sendDelete, this, nullptr);
        w.panel.respMenuCommand(43);
        QVERIFY(!w.panel.noSongPrompt()->isVisible());
        // The deletion is asked for in frame 22 as well; it is just the prompt that depends on the
        // frame.
        QCOMPARE(deleted.count(), 2);
    }

    void anUnknownFrameOnlyWarns()
    {
        Window w;
        // The number is taken as it is. The warning comes later, when updateList finds no table
        // for frame 30, and the local table keeps its five rows.
        w.panel.respInit(30);
        // Has to be set before the call that warns. It also fails the test if the message does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "ERROR! The m_currentFrame = 30 is not existing!");
        w.panel.updateList({});
        QCOMPARE(w.panel.localTable()->rowCount(), 5);
    }

    // Notices.

    void noticesHideOnTheirOwnOnlyAfterASecond()
    {
        Window w;
        PlayList::setNoticeClockForTesting(testClock);
        QLabel *notice = w.panel.noticeLabel();
        g_now = QTime(10, 0, 0);
        w.panel.respShowUpdate();
        // A minute passes and the timer slot runs, yet the updating notice stays: it has no time
        // limit and waits for the update to end.
        g_now = g_now.addSecs(60);
        w.panel.respUpdateTimer();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("正在更新，请稍后..."));

        // Starts the one-second limit. At 999 ms the notice is still there; one more millisecond
        // makes 1000 and hides it.
        w.panel.respUpdateOk();
        g_now = g_now.addMSecs(999);
        w.panel.respUpdateTimer();
        QVERIFY(notice->isVisible());
        g_now = g_now.addMSecs(1);
        w.panel.respUpdateTimer();
        QVERIFY(!notice->isVisible());

        w.panel.respNetWorkState(401);
        QCOMPARE(notice->text(), QStringLiteral("对不起，网络不正常，请检查..."));
        // A state with no message of its own takes the notice away at once, without waiting for
        // the second to pass.
        w.panel.respNetWorkState(7);
        QVERIFY(!notice->isVisible());

        // The updating notice outlives the timer of a notice before it.
        w.panel.respNetWorkState(400);
        w.panel.respShowUpdate();
        // The test clock jumps well past the limit and the real wait lets a timer started by the
        // notice for 400 fire. That timer would hide the label if the updating notice had not
        // taken over.
        g_now = g_now.addSecs(5);
        QTest::qWait(1100);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("正在更新，请稍后..."));
    }

    // The notice is drawn over the bottom edge of the free-listen table, in
    // every frame it shows in, and is hidden when it has nothing to say.
    void theNoticeLiesOverTheTable()
    {
        Window w;
        PlayList::setNoticeClockForTesting(testClock);
        g_now = QTime(10, 0, 0);
        QLabel *notice = w.panel.noticeLabel();
        QVERIFY(!notice->isVisible());
        // childAt returns the topmost visible child at a point, so a table stacked over the label
        // would be found in its place. The bottom edge is probed as well as the centre, because a
        // table could cover just part of the label.
        const auto onTop = [&] {
            const QRect shown = notice->geometry();
            QWidget *atCentre = w.panel.childAt(shown.center());
            QWidget *atBottom = w.panel.childAt(QPoint(shown.center().x(), shown.bottom()));
            return notice->isVisible() && atCentre == notice && atBottom == notice;
        };
        w.panel.respNetWorkState(401);
        QVERIFY(onTop());
        w.panel.tabButton(22)->click();
        Window::settle();
        w.panel.respShowUpdate();
        QVERIFY(onTop());
        // Both bottoms are QRect bottoms in the panel's coordinates, so equal values mean the
        // label ends on the table's last pixel row.
        QCOMPARE(notice->geometry().bottom(), w.panel.freeTable()->geometry().bottom());
        // A resize lays the children out again, and the notice must still be on top afterwards.
        w.panel.resize(340, 400);
        QVERIFY(onTop());
        w.panel.tabButton(20)->click();
        Window::settle();
        QVERIFY(onTop());
        w.panel.respNetWorkState(7);
        QVERIFY(!notice->isVisible());
    }

    // Layout.

    void theLayoutAt321By365()
    {
        Window w;
        // At this size a table is 365 - 61 = 304 high and covers rows 35 to 338, while the tool
        // bar starts at 365 - 25 = 340.
        QCOMPARE(w.panel.localTable()->geometry(), QRect(3, 35, 312, 304));
        QCOMPARE(w.panel.freeTable()->geometry(), QRect(3, 35, 312, 304));
        QCOMPARE(w.panel.expandBtn()->x(), 85);
        // The favourites table starts two pixels right of the handle's x of 85. Its y of 2 counts
        // from the area it lies in, not from the panel.
        QCOMPARE(w.panel.favoriteTable()->geometry(), QRect(87, 2, 224, 304));
    }

    // The advert banner lies beneath the panel's bottom; nothing of it shows
    // through between a table and its tool bar, in any frame.
    void nothingBeneathShowsThroughAtTheBottom()
    {
        QWidget host;
        host.resize(321, 365);
        // Created before the panel, so it lies below it among the host's children. It spans the
        // height where tables end and tool bars begin, so a red pixel in the picture means a gap
        // in the panel.
        auto *beneath = new QWidget(&host);
        beneath->setGeometry(8, 365 - 61, 300, 60);
        // Without this the widget would not paint its palette's window colour and the test would
        // find no red whatever the panel did.
        beneath->setAutoFillBackground(true);
        QPalette red = beneath->palette();
        red.setColor(QPalette::Window, Qt::red);
        beneath->setPalette(red);
        MainLabelBE be;
        auto *panel = new PlayList(&be, QStringLiteral("pottery"), &host);
        panel->resize(321, 365);
        panel->setCHPic(QStringLiteral("pottery"));
        host.show();
        be.InitStatus();
        Window::settle();
        for (int frame : {20, 22, 21}) {
            panel->tabButton(frame)->click();
            Window::settle();
            // Grabs the host, not the panel, so that the picture holds what lies beneath wherever
            // the panel leaves a pixel unpainted.
            const QImage shot = host.grab().toImage();
            for (int y = beneath->y(); y < 365; ++y)
                for (int x = beneath->x(); x < beneath->x() + beneath->width(); ++x)
                    QVERIFY2(shot.pixelColor(x, y) != QColor(Qt::red),
                             qPrintable(QStringLiteral("frame %1 at %2,%3").arg(frame).arg(x).arg(y)));
        }
    }

    void theHandleStopsAtBothEnds()
    {
        Window w;
        ExpandBtn *handle = w.panel.expandBtn();
        QCursor::setPos(w.panel.favouritesArea()->mapToGlobal(QPoint(100, 100)));
        // The right stop leaves 200 pixels beside the handle: 321 - 200 = 121, however far the
        // drag goes.
        w.panel.respDrag(500);
        QCOMPARE(handle->x(), 321 - 200);
        w.panel.respDrag(-1000);  // one large step from beyond 5
        QCOMPARE(handle->x(), 5);
        // Already at the left stop, a further small step must not move it below 5.
        w.panel.respDrag(-3);
        QCOMPARE(handle->x(), 5);
        // The handle's x is also the width of the list names, and the table begins where the
        // handle ends, so the three have to move together.
        QCOMPARE(w.panel.favorList()->width(), 5);
        QCOMPARE(w.panel.favoriteTable()->x(), 5 + handle->width());
    }

    // Commands and wiring.

    void rowCommandsActOnTheSmallestSelectedRow()
    {
        fillLocal(10);
        Window w;
        SignalLog log;
        log.watch(&w.panel);
        // No row has been selected or reported yet, so the command carries -1.
        w.panel.respMenuCommand(QStringLiteral("定制彩铃"));  // before any row
        // Rows 7, 3 and 5 are selected and row 4 is reported after them. The commands still carry
        // 3, the smallest selected row, which shows that a selection goes before the reported row.
        w.panel.localTable()->setSelectedRows({7, 3, 5});
        emit w.panel.localTable()->sendCurrentRow(4);
        w.panel.respMenuCommand(QStringLiteral("按歌手"));
        w.panel.respMenuCommand(QStringLiteral("按专辑"));
        w.panel.respMenuCommand(QStringLiteral("打开文件所在目录"));
        // An unknown caption must send nothing, so the log below has four entries for five
        // commands.
        w.panel.respMenuCommand(QStringLiteral("no such caption"));
        QCOMPARE(log.take().filter(QRegularExpression("^send(OrderRing|Search|OpenFileDir)")),
                 (QStringList{"sendOrderRing(-1)", "sendSearch(3,31)", "sendSearch(3,32)", "sendOpenFileDir(3)"}));

        w.panel.localTable()->setSelectedRows({});
        // With nothing selected the reported row itself becomes the current one.
        emit w.panel.localTable()->sendCurrentRow(4);
        QCOMPARE(w.panel.currentRow(), 4);
    }

    // A right-click on a row reports it once the selection is settled: the
    // menu's commands act on the smallest selected row of the shown table.
    void aRightClickedRowIsWhatTheCommandsActOn_data()
    {
        // A row of data gives the selection before the click, the row clicked, the menu ("main" or
        // "search") and the item pressed, and the single request expected. In the search requests
        // the second number tells the item: 30 for song, 31 for singer, 32 for album.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("sent");
        const QList<int> none;
        QTest::newRow("ring tone") << none << 2 << "main" << "rmorderring" << "sendOrderRing(2)";
        QTest::newRow("folder") << none << 2 << "main" << "rmopendirectory" << "sendOpenFileDir(2)";
        QTest::newRow("by song") << none << 2 << "search" << "rmsearchsong" << "sendSearch(2,30)";
        QTest::newRow("by singer") << none << 2 << "search" << "rmsearchsinger" << "sendSearch(2,31)";
        QTest::newRow("by album") << none << 2 << "search" << "rmsearchalbum" << "sendSearch(2,32)";
        // Another row selected before: the clicked one replaces it.
        QTest::newRow("folder, another selected") << QList<int>{4} << 1 << "main" << "rmopendirectory"
                                                  << "sendOpenFileDir(1)";
        QTest::newRow("ring tone, another selected") << QList<int>{4} << 3 << "main" << "rmorderring"
                                                     << "sendOrderRing(3)";
        // Clicked among several selected rows: the smallest of them.
        QTest::newRow("by singer, among selected") << QList<int>{1, 3} << 3 << "search" << "rmsearchsinger"
                                                   << "sendSearch(1,31)";
        // Clicked outside them: that row alone.
        QTest::newRow("by album, outside selected") << QList<int>{0, 1} << 4 << "search" << "rmsearchalbum"
                                                    << "sendSearch(4,32)";
    }

    void aRightClickedRowIsWhatTheCommandsActOn()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, clicked);
        QFETCH(QString, panel);
        QFETCH(QString, item);
        QFETCH(QString, sent);
        Window w;
        CPlayListTableView *local = w.panel.localTable();
        // A search button pressed on another row before does not count.
        local->playListDelegate()->sendSearch(0);
        // Closes the menus, so that the main panel being visible further down is the work of the
        // right-click.
        local->rowMenu()->hideAllMenu();
        local->setSelectedRows(selected);
        // Starts after the preparation, which may send signals of its own.
        SignalLog log;
        log.watch(&w.panel);
        const QRect row = local->visualRect(local->model()->index(clicked, 1));
        QTest::mouseClick(local->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
        QVERIFY(local->rowMenu()->mainPanel()->isVisible());
        if (panel == QLatin1String("main"))
            local->rowMenu()->respClickedMainMenu(item);
        else
            local->rowMenu()->respClickedSearch(item);
        // Compared with a list of one, so a second request or a wrong row fails too.
        QCOMPARE(log.take().filter(QRegularExpression("^send(OrderRing|Search|OpenFileDir)")), QStringList{sent});
        QVERIFY(!local->rowMenu()->mainPanel()->isVisible());
    }

    // Two songs in different folders: a right-click on one, then the folder
    // command, opens that song's folder.
    void theFolderOfTheClickedSongOpens()
    {
        const QString home = QDir::homePath();
        QList<MB::MusicInfor> songs;
        for (const QString &folder : {QStringLiteral("first"), QStringLiteral("second")}) {
            // The folders are made on disk but the song files are not: the command opens a folder,
            // and the folder is what gets compared.
            QVERIFY(QDir().mkpath(home + QLatin1Char('/') + folder));
            MB::MusicInfor song = localSong(folder);
            song.src = home + QLatin1Char('/') + folder + QStringLiteral("/song.mp3");
            songs << song;
        }
        ctl()->DelNode(QStringLiteral("def"), 4, -1);
        ctl()->InsertList(QStringLiteral("def"), songs, -1);
        UrlRecorder opened;
        // Sends file addresses to the recorder in place of the desktop, so no file manager opens
        // while the test runs.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        Window w;
        CPlayListTableView *local = w.panel.localTable();
        // Going from row 0 to 1 and back to 0 shows that a new click replaces the row in both
        // directions.
        for (int row : {0, 1, 0}) {
            const QRect cell = local->visualRect(local->model()->index(row, 1));
            QTest::mouseClick(local->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
            local->rowMenu()->respClickedMainMenu(QStringLiteral("rmopendirectory"));
        }
        // Below the rows no row is reported: the command keeps the last one.
        QTest::mouseClick(local->viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint(40, local->viewport()->height() - 5));
        QCOMPARE(w.panel.currentRow(), 0);
        // Ends the redirection, since the recorder is a local object of this test.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(home + QStringLiteral("/first")),
                                           QUrl::fromLocalFile(home + QStringLiteral("/second")),
                                           QUrl::fromLocalFile(home + QStringLiteral("/first"))}));
    }

    // Songs added through the local bar's file chooser while a song plays:
    // the rows are built anew and the playing row gets its widget back.
    void thePlayingRowKeepsItsWidgetWhenFilesAreAdded()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/added");
        QVERIFY(QDir().mkpath(folder));
        QStringList files;
        for (const QString &name : {QStringLiteral("Added one"), QStringLiteral("Added two")}) {
            QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".mp3"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The bytes are no valid audio; the files are there to exist under names ending in
            // .mp3.
            file.write(QByteArray(512, '\0'));
            files << file.fileName();
        }
        // Takes the place of the file chooser and answers with the paths prepared above, so no
        // dialog blocks the test.
        struct Prompts : PromptProvider
        {
            QStringList files;
            QStringList openFiles(QWidget *, const QString &, const QString &, const QString &) override
            {
                return files;
            }
        } prompts;
        prompts.files = files;

        Window w;
        CPlayListTableView *local = w.panel.localTable();
        // Asks for row 2 as a double-click does. The report that follows is sent by hand, and
        // processEvents is needed because the play signal reaches the table through a queued
        // connection.
        emit local->sendPlayPause(2, 1);
        w.be.SlotBEPlay(2, 1);  // the queue's report
        QCoreApplication::processEvents();
        QCOMPARE(local->playingRow(), 2);

        PromptProvider::setCurrent(&prompts);
        w.panel.respMenuCommand(QStringLiteral("添加本地歌曲..."));
        // The provider is a local object, so it is taken away as soon as the command has used it.
        PromptProvider::setCurrent(nullptr);
        QCoreApplication::processEvents();
        // 5 + 2 = 7 rows. The new files go behind the old ones, so the playing song is still at
        // row 2, and its row must have the playing height and the full widget again, showing S2.
        QCOMPARE(local->rowCount(), 7);
        QCOMPARE(local->playingRow(), 2);
        QCOMPARE(local->rowHeight(2), CPlayListTableView::PlayingRowHeight);
        CPlayListDelegateUi *widget = local->rowWidget(2);
        QVERIFY(widget);
        QVERIFY(!widget->isCompact());
        QCOMPARE(widget->getSongName(), QStringLiteral("S2"));
    }

    void sortCodesDependOnTheFrame()
    {
        Window w;
        SignalLog log;
        log.watch(&w.panel);
        // In the local frame the code is passed on alone. In frame 21 the selection goes first, so
        // the back-end knows the rows before the command comes. In frame 22 no command is sent.
        w.panel.respSortMenuCommand(50);
        QCOMPARE(log.take(), QStringList{"sendMenuCommand(50)"});
        w.panel.respInit(21);
        Window::settle();
        // Throws away what the switch itself has sent, so the next comparison sees the sort
        // command alone.
        log.take();
        // Nobody is logged in here, so the table gets two rows by hand to make the selection of
        // row 1 valid.
        w.panel.favoriteTable()->initModel({MainLabelNode(), MainLabelNode()}, 2);
        w.panel.favoriteTable()->setSelectedRows({1});
        w.panel.respSortMenuCommand(51);
        QCOMPARE(log.take(), (QStringList{"sendSelectedItems([1])", "sendMenuCommand(51)"}));
        w.panel.respInit(22);
        Window::settle();
        log.take();
        w.panel.respSortMenuCommand(52);
        QVERIFY(log.take().filter(QStringLiteral("sendMenuCommand")).isEmpty());
    }

    void aPlayModeReachesTheBackEndOnce()
    {
        Window w;
        QSignalSpy modes(&w.be, &MainLabelBE::SignalMenuModel);
        // The mode reaches the back-end within this call; the check below does not run the event
        // loop first.
        w.panel.respPlayModelMenuCommand(60);
        QCOMPARE(w.be.playMode(), 60);
        QVERIFY(modes.count() >= 1);
    }

    void aFavouriteListNeverOffersItself()
    {
        Window w;
        CPlayListTableView *favourites = w.panel.favoriteTable();
        // Three names give the entries rmplay0 to rmplay2, numbered like the favourite lists.
        favourites->respMyFavoriteList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        w.panel.respInit(21);
        Window::settle();
        // The table's request to grey the list on view, sent by hand in place of opening the menu.
        // The panel starts on list 0, so rmplay0 is greyed.
        emit favourites->sendUnableItem();
        SecondLevel *addTo = favourites->rowMenu()->addToPanel();
        QVERIFY(!addTo->getItem(QStringLiteral("rmplay0"))->getItemEnable());  // entry 1: list 0
        // Switching the list enables the entry greyed before at once. The new one, rmplay2, is
        // greyed at the next request, so the order of these checks matters.
        w.panel.respFavoriteListSwitch(2);
        QVERIFY(addTo->getItem(QStringLiteral("rmplay0"))->getItemEnable());
        emit favourites->sendUnableItem();
        QVERIFY(!addTo->getItem(QStringLiteral("rmplay2"))->getItemEnable());
    }

    void theBackEndsAnswersReachTheShownTable()
    {
        Window w;
        CPlayListTableView *local = w.panel.localTable();
        emit w.be.SignalPlay(2, 1);  // queued
        // Still -1: the connection is queued, and the row changes when the event loop runs.
        QCOMPARE(local->playingRow(), -1);
        QCoreApplication::processEvents();
        QCOMPARE(local->playingRow(), 2);
        emit w.be.SignalSelectedItems({3, 4});
        QCOMPARE(local->getSelectedRows(), (QList<int>{3, 4}));
        // The other fields stay empty; the test reads column 3, which shows the duration.
        MainLabelNode longer;
        longer.duration = QStringLiteral("09:09");
        emit w.be.SignalMainLabelUpdateOne(longer, 1);
        QCOMPARE(local->model()->index(1, 3).data().toString(), QStringLiteral("09:09"));

        // A double-click on a row asks the back-end to play it.
        QSignalSpy handed(&w.be, &MainLabelBE::SignalBEUpdateList);
        emit local->sendPlayPause(4, 1);
        QCOMPARE(handed.count(), 1);
        // Selections reach the back-end.
        QSignalSpy selected(&w.be, &MainLabelBE::SignalBESelectedItems);
        emit local->sendSelectedItems({0, 1});
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<QList<int>>(), (QList<int>{0, 1}));
    }

    void theBackEndsSignalsReachThePanel()
    {
        Window w;
        emit w.be.SignalNetStatus(401);
        QVERIFY(w.panel.noticeLabel()->isVisible());
        // The finished update replaces the network notice, as both use the same label.
        emit w.be.SignalFreeListFinished();
        QCOMPARE(w.panel.noticeLabel()->text(), QStringLiteral("更新成功，请您欣赏 ..."));
        MainLabelNode row;
        row.title = QStringLiteral("Added");
        emit w.be.SignalMainLabelAddList({row});
        // The list and the single node add one row each: 5 + 1 + 1 = 7. These rows reach the table
        // by signal and are not stored in "def".
        emit w.be.SignalMainLabelAddOneNode(row);
        QCOMPARE(w.panel.localTable()->rowCount(), 7);
        emit w.be.SignalFavoriteList({QStringLiteral("A"), QStringLiteral("B")});
        QCOMPARE(w.panel.favorList()->rowCount(), 2);

        // The panel's requests reach the back-end: a frame, a deletion.
        emit w.be.SignalOpenFrame(22);
        QCOMPARE(w.panel.currentFrame(), 22);
        QCOMPARE(w.be.shownFrame(), 22);
        emit w.be.SignalOpenFrame(20);
        Window::settle();
        emit w.panel.localTable()->sendDelete({0, 1}, 40);
        // "def" still held five songs, as the two rows added above came by signal alone, so 5 - 2
        // = 3 are left. The table is filled from the list again and has three rows too.
        QCOMPARE(listSongs(QStringLiteral("def")).size(), 3);
        QCOMPARE(w.panel.localTable()->rowCount(), 3);
    }

    // The tool bars.

    void eachTabShowsItsToolBar()
    {
        Window w;
        PlayList &panel = w.panel;
        // The order is local, favourites, free-listen, which is not the order of the frame numbers
        // 20, 21 and 22.
        const auto shown = [&panel] {
            return QList<bool>{panel.localBar()->isVisible(), panel.favouritesBar()->isVisible(),
                               panel.freeListenBar()->isVisible()};
        };
        QCOMPARE(shown(), QList<bool>({true, false, false}));
        QCOMPARE(panel.localBar()->pos(), QPoint(3, 365 - 25));
        panel.tabButton(22)->click();
        // Checked without settling: the tool bar changes with the click and does not wait for the
        // flip.
        QCOMPARE(shown(), QList<bool>({false, false, true}));
        panel.tabButton(21)->click();
        QCOMPARE(shown(), QList<bool>({false, true, false}));
        // Logged out: the favourites bar has the local bar's layout.
        QCOMPARE(panel.favouritesBar()->addButton()->geometry(), QRect(0, 0, 82, 25));
        // Presses the add button of the local bar while another tab is shown. Switching to the
        // local tab must leave that panel closed.
        panel.localBar()->addButton()->respClicked();
        panel.tabButton(20)->click();
        QVERIFY(!panel.localBar()->addPanel()->isVisible());
        QCOMPARE(shown(), QList<bool>({true, false, false}));
    }

    void theLocalBarAsksThePanelForTheListState_data()
    {
        // The column "rows" follows the order of the ids in the test below: delete selected,
        // delete repeated, delete unplayable, clear the list. The first needs a selection and the
        // last needs at least one song.
        QTest::addColumn<int>("songs");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<bool>>("rows");
        QTest::newRow("empty") << 0 << QList<int>() << QList<bool>{false, false, false, false};
        QTest::newRow("five, none selected") << 5 << QList<int>() << QList<bool>{false, false, false, true};
        QTest::newRow("five, two selected") << 5 << QList<int>{1, 2} << QList<bool>{true, false, false, true};
    }

    void theLocalBarAsksThePanelForTheListState()
    {
        // The duplicate and unplayable rows follow the back-end: none here.
        QFETCH(int, songs);
        QFETCH(QList<int>, selected);
        QFETCH(QList<bool>, rows);
        fillLocal(songs);
        Window w;
        w.panel.localTable()->setSelectedRows(selected);
        FourButtonMenu *bar = w.panel.localBar();
        // The bar asks the panel for the list's state when the button is pressed, so the list and
        // the selection have to be in place before.
        bar->delButton()->respClicked();
        QList<bool> enabled;
        for (const char *id : {"deleteselectionsong", "deleterepeatsong", "deleteerrorsong", "clearcurrentlist"})
            enabled << bar->delPanel()->getItem(QString::fromLatin1(id))->getItemEnable();
        QCOMPARE(enabled, rows);
        // Closes the open menu so that it does not stay over the next data row's window.
        bar->hideFourMenu();
    }

    void theMenusAddCaptionsRunTheLocalBar()
    {
        struct Prompts : PromptProvider
        {
            QStringList asked;
            QStringList openFiles(QWidget *, const QString &title, const QString &, const QString &) override
            {
                // Records the title and returns no files, as a cancelled chooser would, so the
                // list stays as it is.
                asked << title;
                return {};
            }
        } prompts;
        PromptProvider::setCurrent(&prompts);
        Window w;
        w.panel.respMenuCommand(QStringLiteral("添加本地歌曲..."));
        w.panel.respMenuCommand(QStringLiteral("添加网络URL..."));
        PromptProvider::setCurrent(nullptr);
        // One title for two captions: the local caption asks for files, and the URL caption opens
        // the bar's own dialog without going through the provider.
        QCOMPARE(prompts.asked, QStringList({QStringLiteral("添加本地歌曲")}));
        QVERIFY(w.panel.localBar()->addUrlDialog()->isVisible());
    }

    void aPlayModeFromABarReachesEveryBar()
    {
        Window w;
        w.panel.tabButton(22)->click();
        // The mode is chosen on the free-listen bar, and the other two bars are checked for the
        // mark, so the choice must have travelled through the panel.
        w.panel.freeListenBar()->respPlayModelMenuClicked(QStringLiteral("randomplay"));
        // The cast gives both entries of the braced list the same type, which a range-for over
        // such a list needs.
        for (FourButtonMenu *bar : {w.panel.localBar(), static_cast<FourButtonMenu *>(w.panel.favouritesBar())})
            QVERIFY(bar->playModelPanel()->getItem(QStringLiteral("randomplay"))->hasPreIcon());
    }

    // Login, against the local service.

    void loggingInShowsTheListNames()
    {
        Window w;
        // Opens the favourites while logged out: the login prompt stands where the area would be.
        // Logging in and out then swaps the two with the frame unchanged.
        w.panel.respInit(21);
        Window::settle();
        QVERIFY(w.panel.loginPrompt()->isVisible());
        QVERIFY(!w.panel.favouritesArea()->isVisible());

        Accounts accounts(m_service);
        QVERIFY(Accounts::logIn(w.be, accounts.fresh()));
        QVERIFY(!w.panel.loginPrompt()->isVisible());
        QVERIFY(w.panel.favouritesArea()->isVisible());
        // The expected count is taken from the back-end, so it holds whatever lists a fresh
        // account starts with.
        QCOMPARE(w.panel.favorList()->rowCount(), w.be.ListNameList().size());

        Accounts::logOut(w.be);
        QVERIFY(w.panel.loginPrompt()->isVisible());
        QCOMPARE(w.panel.favorList()->rowCount(), 0);
    }

    // From the first right-click after logging in, the row menus offer
    // every favourite list, also one made since, and grey the list shown.
    void theRowMenusOfferTheListsFromTheFirstRightClick()
    {
        Window w;
        // A fresh account keeps lists made by other tests out of the menus, whose rows are
        // compared as a whole.
        Accounts accounts(m_service);
        QVERIFY(Accounts::logIn(w.be, accounts.fresh()));
        QCOMPARE(w.be.ListNameList(), QStringList{QStringLiteral("我最爱听")});
        w.panel.respInit(20);
        Window::settle();
        CPlayListTableView *local = w.panel.localTable();
        // This is the first right-click after the login, so the names must already be in the menu.
        // The local list is on view and is the one greyed.
        rightClickRow(local, 1);
        QVERIFY(local->rowMenu()->mainPanel()->isVisible());
        QCOMPARE(listRows(local->rowMenu()->addToPanel()),
                 (QStringList{"[播放列表]", "我最爱听", "添加到新列表"}));
        local->rowMenu()->hideAllMenu();

        // A list made in the list names reaches the menus too.
        emit w.panel.favorList()->sendAddNewList(QStringLiteral("新建列表1"));
        // Fills the first favourite list, so that frame 21 has rows to click on.
        ctl()->InsertFavList(QStringLiteral("我最爱听"), {localSong("F1"), localSong("F2")}, -1);
        w.panel.respInit(21);
        Window::settle();
        CPlayListTableView *favourites = w.panel.favoriteTable();
        QCOMPARE(favourites->rowCount(), 2);
        rightClickRow(favourites, 0);
        // Now the favourite list on view is greyed and the local list is open again. The new list
        // stands before the last row, and both panels must agree.
        const QStringList expected{"播放列表", "[我最爱听]", "新建列表1", "添加到新列表"};
        QCOMPARE(listRows(favourites->rowMenu()->addToPanel()), expected);
        QCOMPARE(listRows(favourites->rowMenu()->moveToPanel()), expected);
        favourites->rowMenu()->hideAllMenu();
        // Leaves the next test with nobody logged in.
        Accounts::logOut(w.be);
    }

private:
    // Started in initTestCase() and shared by the tests, so accounts and songs it holds last for
    // the whole run.
    OnlineTest::Service m_service;
};

// The moc output is included below because classes with Q_OBJECT are defined in this source file;
// without it their meta-objects would be missing at link time.
HARMOVO_TEST_MAIN(PlayListPanelTest)
#include "tst_playlistpanel.moc"
