// The song table's row menu, add-to and move-to requests, the log-in-first
// prompt and the hover card, with the real menu and the real back-end
// answering the card; and the login and empty-list prompts.

#include "app/core/BundlePaths.h"
#include "app/dialogs/CLoginWarningPrompt.h"
#include "app/dialogs/TipInfo.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/ListRightMenu.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "app/views/CPlayListDelegateUi.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/PlayListDelegate.h"
#include "app/views/LoginMyFavorite.h"
#include "app/views/NoSongPromptUI.h"
#include "tests/common/TestSupport.h"
#include "tests/views/SignalLog.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QStandardItemModel>

using HarmovoTest::SignalLog;

namespace {

// Titles count from zero, so the title names the row index: row 7 is "Song 7". Tests rely on this
// to tell which row a widget covers.
QList<MainLabelNode> rows(int count)
{
    QList<MainLabelNode> list;
    for (int i = 0; i < count; ++i) {
        MainLabelNode node;
        node.title = QStringLiteral("Song %1").arg(i);
        node.artist = QStringLiteral("Singer");
        node.duration = QStringLiteral("03:00");
        list << node;
    }
    return list;
}

// A table in a panel-like parent, as the playlist panel holds it.
struct Panel
{
    // parent is declared before table, so it exists when the table takes &parent, and it is
    // destroyed after the table. The table then leaves its parent by itself and is not deleted a
    // second time as a child. Keep the members in this order.
    explicit Panel(int type, int count = 12)
        : table(&parent, rows(count), type)
    {
        parent.resize(321, 365);
        // The distance from the desktop's left edge matters: theCardStandsBesideThePanel needs
        // room for the card there, and later moves the panel to x 0 to take that room away.
        parent.move(300, 100);
        table.setGeometry(3, 35, 312, 304);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setBGPic(BundlePaths::thirdPartyDir());
        table.initModel(rows(count), type);
        parent.show();
        // Lets the show and layout events run, so that row positions and global coordinates are
        // settled before a test reads them.
        QCoreApplication::processEvents();
    }
    QWidget parent;
    CPlayListTableView table;
};

// Viewport coordinates, 10 px under the row's top edge. The row must exist: for one past the end
// Qt reports -1, and the point would land at y 9, at the top of the viewport.
QPoint rowPoint(CPlayListTableView &table, int row)
{
    return QPoint(60, table.rowViewportPosition(row) + 10);
}

// The real cursor moves along with the synthetic events, so code that reads QCursor::pos() sees
// the same spot as code that reads the event.
void rightClick(CPlayListTableView &table, QPoint pos)
{
    QCursor::setPos(table.viewport()->mapToGlobal(pos));
    QTest::mousePress(table.viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(table.viewport(), Qt::RightButton, Qt::NoModifier, pos);
}

GlobalMenuItem *mainRow(CPlayListTableView &table, const char *id)
{
    return table.rowMenu()->mainPanel()->getItem(QString::fromLatin1(id));
}

// Emits the item's signal instead of sending mouse events, so it also works on a hidden panel or a
// disabled row. QVERIFY2 returns from this helper only: with an unknown id the test is marked as
// failed, but its calling function runs on.
void clickRow(SecondLevel *panel, const QString &id)
{
    GlobalMenuItem *item = panel->getItem(id);
    QVERIFY2(item, qPrintable(id));
    emit item->sendClicked(id);
}

// The pointer entering a row, as the view reports it: the card and the row
// widget follow once the queued events are behind them.
void hover(CPlayListTableView &table, const QModelIndex &index)
{
    emit table.entered(index);
    QCoreApplication::processEvents();
}

// The row widget of a hovered row, and one of its buttons.
QPushButton *rowButton(CPlayListTableView &table, int row, const char *name)
{
    // Column 1 only serves to build a valid index; the row decides where the widget goes. The
    // result is null when the row has no widget or no child of that object name, and the tests use
    // it unchecked.
    emit table.entered(table.model()->index(row, 1));
    QCoreApplication::processEvents();
    CPlayListDelegateUi *widget = table.rowWidget(row);
    return widget ? widget->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

MB::MusicInfor song(const QString &title, bool library, const QString &album)
{
    MB::MusicInfor s;
    s.Title = title;
    s.Artist = QStringLiteral("Singer");
    s.Album = album;
    s.src = library ? QStringLiteral("http://127.0.0.1:1/") + title + QStringLiteral(".mp3")
                    : QDir::homePath() + QStringLiteral("/Music/") + title + QStringLiteral(".mp3");
    s.type = library ? QStringLiteral("LIB") : QStringLiteral("LOC");
    s.libID = library ? QStringLiteral("lib-") + title : QString();
    s.createTime = QStringLiteral("20240102030405006");
    s.length = 180000;
    return s;
}

} // namespace

// Most slots build a Panel of their own, so selection and menu state do not pass from one test to
// the next. What does last is process-wide: the contents directory, the cursor position and the
// songs put into the list controller.
class TableMenusTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots. The contents directory must be set before the first Panel,
    // whose constructor asks BundlePaths for the third-party directory.
    void initTestCase()
    {
        qRegisterMetaType<QList<int>>();
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    }

    // The row menu.

    void aRightClickOnARowOpensTheRowMenu()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        SignalLog log;
        log.watch(&table);
        // The click goes to row 6, outside this selection, which separates what the menu is told
        // from what is selected afterwards.
        table.setSelectedRows({2, 3});
        rightClick(table, rowPoint(table, 6));
        QVERIFY(table.rowMenu()->mainPanel()->isVisible());
        // The ring tone row is off because two rows were selected when the click came, even though
        // the click leaves only row 6 selected.
        QVERIFY(!mainRow(table, "rmorderring")->getItemEnable());
        QVERIFY(!mainRow(table, "rmopendirectory")->getItemEnable());
        QCOMPARE(table.getSelectedRows(), QList<int>{6});
        // take() also empties the log, so each comparison sees just the signals since the one
        // before. The right click reports the old selection [2 3], while getSelectedRows() already
        // gives [6].
        QCOMPARE(log.take().filter(QRegularExpression("sendUnableItem|sendSelectedItems")),
                 (QStringList{"sendUnableItem()", "sendSelectedItems([2 3])"}));

        // One row selected: only the ring tone comes back.
        table.rowMenu()->hideAllMenu();
        table.setSelectedRows({4});
        rightClick(table, rowPoint(table, 4));
        QVERIFY(mainRow(table, "rmorderring")->getItemEnable());
        QVERIFY(!mainRow(table, "rmopendirectory")->getItemEnable());
        QCOMPARE(log.take().filter(QStringLiteral("sendSelectedItems")), QStringList{"sendSelectedItems([4])"});

        // The menu acts on the song clicked, not on one selected elsewhere
        // or on none.
        for (const QList<int> &selected : {QList<int>{1}, QList<int>{}}) {
            // Closes the menu of the previous round, so each right click starts from a closed
            // menu.
            table.rowMenu()->hideAllMenu();
            table.setSelectedRows(selected);
            rightClick(table, rowPoint(table, 5));
            QCOMPARE(table.getSelectedRows(), QList<int>{5});
            QVERIFY(mainRow(table, "rmorderring")->getItemEnable());
            clickRow(table.rowMenu()->mainPanel(), QStringLiteral("rmdelete"));
            // Both rounds must give [5]: a selection of row 1 is replaced by the clicked row, and
            // an empty selection is filled with it.
            QCOMPARE(log.take().filter(QStringLiteral("sendDelete")), QStringList{"sendDelete([5],40)"});
        }
    }

    void belowTheRowsTheAddMenuOpens_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("local") << 1 << true;
        QTest::newRow("favourites") << 2 << true;
        QTest::newRow("free listen") << 3 << false;
    }

    void belowTheRowsTheAddMenuOpens()
    {
        QFETCH(int, type);
        QFETCH(bool, opens);
        Panel panel(type, 3);
        // With three rows, y 200 is below the last one as long as a row is at most 66 px high (3 x
        // 66 = 198). Taller rows would turn this into a click on a row.
        rightClick(panel.table, QPoint(60, 200));
        QCOMPARE(panel.table.rowMenu()->addPanel()->isVisible(), opens);
        // Holds for each type: a click off the rows must not open the song menu, whether or not
        // the add menu opens.
        QVERIFY(!panel.table.rowMenu()->mainPanel()->isVisible());
    }

    void menuCommandsBecomeRequests()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        SecondLevel *main = table.rowMenu()->mainPanel();
        SignalLog log;
        log.watch(&table);
        // The play command needs a row to act on. With an empty selection it is dropped without a
        // signal, which the unfiltered log below confirms.
        clickRow(main, QStringLiteral("rmplay"));  // nothing selected
        QCOMPARE(log.take(), QStringList());

        table.setSelectedRows({5, 8});
        clickRow(main, QStringLiteral("rmplay"));
        clickRow(main, QStringLiteral("rmdelete"));
        clickRow(main, QStringLiteral("rmorderring"));
        clickRow(table.rowMenu()->searchPanel(), QStringLiteral("rmsearchsinger"));
        clickRow(table.rowMenu()->addPanel(), QStringLiteral("rmaddurl"));
        // Play takes just the first selected row, 5, while delete takes both. The other three rows
        // travel as their menu text through sendCommand. The log is compared unfiltered, so an
        // extra signal or another order fails too.
        QCOMPARE(log.take(), (QStringList{"sendPlayPause(5,1)", "sendDelete([5 8],40)", "sendCommand(定制彩铃)",
                                          "sendCommand(按歌手)", "sendCommand(添加网络URL...)"}));

        // The row widget's delete button deletes its row alone.
        rowButton(table, 3, "del")->click();
        // Rows 5 and 8 were selected above, so [3] shows that the button does not fall back on the
        // selection.
        QCOMPARE(log.take().filter(QStringLiteral("sendDelete")), QStringList{"sendDelete([3],40)"});
    }

    // Add to and move to.

    void aRowButtonAddsItsRowToTheChosenList()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        // Stands for being logged in. Without it the row buttons lead to the login prompt, as
        // loggedOutAPromptAsksToLogIn shows.
        table.setNetworkState(true);
        // The panel answers the names request at once.
        const QList<QString> names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Sender and receiver share a thread, so the lambda runs inside the emit. The names are
        // therefore in place when click() returns, and the panel can be checked at once.
        connect(&table, &CPlayListTableView::sendMyFavoriteList, &table,
                [&table, names] { table.respMyFavoriteList(names); });
        SignalLog log;
        log.watch(&table);

        rowButton(table, 7, "addTo")->click();
        QVERIFY(table.rowMenu()->addToPanel()->isVisible());
        // The number after "rmplay" becomes the second argument of the request: "rmplay2" sends 2,
        // the index of C. With three names, 0 to 2 are existing lists.
        clickRow(table.rowMenu()->addToPanel(), QStringLiteral("rmplay2"));
        rowButton(table, 7, "addTo")->click();
        clickRow(table.rowMenu()->addToPanel(), QStringLiteral("rmplay3"));  // a new list
        // The choice before used up the remembered row 7 and no row is selected, so this click has
        // nothing to send. That is why "rmplay0" is absent from the expected log.
        clickRow(table.rowMenu()->addToPanel(), QStringLiteral("rmplay0"));  // the row is forgotten
        rowButton(table, 4, "moveTo")->click();
        clickRow(table.rowMenu()->moveToPanel(), QStringLiteral("rmplay-1"));
        // The anchored pattern with its opening bracket keeps these two requests and leaves out
        // others, such as the names request.
        QCOMPARE(log.take().filter(QRegularExpression("^send(AddTo|MoveTo)\\(")),
                 (QStringList{"sendAddTo([7],2)", "sendAddTo([7],3)", "sendMoveTo([4],-1)"}));
        // Three of the seven entries are the names A, B and C. The total stays at seven although
        // the add-to button was pressed twice, so refilling the menu must replace the old entries,
        // not append to them.
        QCOMPARE(table.rowMenu()->getAddToMenulist().size(), 1 + 1 + 3 + 1 + 1);

    }

    // A row's button acts on its row, and on the selection only when the row
    // is part of it.
    void aRowButtonActsOnTheSelectionOnlyWhenItsRowIsInIt_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sent");
        // The cases come in pairs. With rows 1 and 2 selected, the button on row 9 sends [9] and
        // leaves the selection out; on row 2 it sends [1 2].
        QTest::newRow("add to, row not selected") << QList<int>{1, 2} << "addTo" << 9 << "sendAddTo([9],1)";
        QTest::newRow("add to, row selected") << QList<int>{1, 2} << "addTo" << 2 << "sendAddTo([1 2],1)";
        QTest::newRow("move to, row not selected") << QList<int>{1, 2} << "moveTo" << 9 << "sendMoveTo([9],1)";
        QTest::newRow("move to, row selected") << QList<int>{1, 2, 5} << "moveTo" << 5 << "sendMoveTo([1 2 5],1)";
    }

    void aRowButtonActsOnTheSelectionOnlyWhenItsRowIsInIt()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QString, sent);
        Panel panel(CPlayListTableView::FavouriteLists);
        CPlayListTableView &table = panel.table;
        table.setNetworkState(true);
        connect(&table, &CPlayListTableView::sendMyFavoriteList, &table,
                [&table] { table.respMyFavoriteList({QStringLiteral("A"), QStringLiteral("B")}); });
        SignalLog log;
        log.watch(&table);
        table.setSelectedRows(selected);
        // The temporary byte array lives until the end of this full expression, long enough for
        // rowButton to copy the name. Keeping the bare pointer in a variable of its own would
        // leave it dangling.
        rowButton(table, row, button.toLatin1().constData())->click();
        SecondLevel *target = button == QLatin1String("addTo") ? table.rowMenu()->addToPanel()
                                                               : table.rowMenu()->moveToPanel();
        clickRow(target, QStringLiteral("rmplay1"));
        QCOMPARE(log.take().filter(QRegularExpression("^send(AddTo|MoveTo)\\(")), QStringList{sent});
    }

    // The row menu's panels act on the selection, also after a row's button
    // opened its panel and nothing was chosen there.
    void theRowMenuActsOnTheSelection()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        table.setNetworkState(true);
        SignalLog log;
        log.watch(&table);
        // Leaves row 9 remembered with no list chosen. If opening the row menu did not drop it,
        // the request below would carry [9] instead of [1 2].
        rowButton(table, 9, "addTo")->click();
        table.setSelectedRows({1, 2});
        // Row 1 is part of the selection, so this click keeps both rows selected, unlike a click
        // on a row outside it.
        rightClick(table, rowPoint(table, 1));
        // Called directly in place of the pointer entering the menu's add-to row.
        table.rowMenu()->respEnteredAddTo();
        // No names are answered in this test, so it picks the -1 entry, which is there without
        // them.
        clickRow(table.rowMenu()->addToPanel(), QStringLiteral("rmplay-1"));
        QCOMPARE(log.take().filter(QRegularExpression("^sendAddTo\\(")), QStringList{"sendAddTo([1 2],-1)"});
    }

    // One hover widget moves from row to row; its buttons always name the
    // row it covers now.
    void theHoverWidgetActsForTheRowItCovers()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        SignalLog log;
        log.watch(&table);
        // This pointer stays valid but changes its meaning: after the next hover the same button
        // acts for row 7. Click a row button before hovering over another row.
        QPushButton *first = rowButton(table, 3, "del");
        QPushButton *second = rowButton(table, 7, "del");
        QCOMPARE(second, first);
        QVERIFY(!table.rowWidget(3));
        QCOMPARE(table.rowWidget(7)->getSongName(), QStringLiteral("Song 7"));
        // The widget shows a number counted from one, so row index 7 reads "8".
        QCOMPARE(table.rowWidget(7)->getRowNum(), QStringLiteral("8"));
        second->click();
        QCOMPARE(log.take().filter(QStringLiteral("sendDelete")), QStringList{"sendDelete([7],40)"});
    }

    void theFreeListenTableMovesNothing()
    {
        Panel panel(CPlayListTableView::FreeListenList);
        panel.table.setNetworkState(true);
        QSignalSpy names(&panel.table, &CPlayListTableView::sendMyFavoriteList);
        // Emits the delegate's request directly, so the table's own refusal is tested whatever
        // buttons the row shows. It has to stop before asking for the list names, hence the count
        // of 0.
        emit panel.table.playListDelegate()->sendMoveTo(2);
        QCOMPARE(names.count(), 0);
        QVERIFY(!panel.table.rowMenu()->moveToPanel()->isVisible());
        QVERIFY(!panel.table.loginPrompt());
    }

    void loggedOutAPromptAsksToLogIn_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("login");
        QTest::newRow("add to, log in") << "addTo" << true;
        QTest::newRow("move to, cancel") << "moveTo" << false;
    }

    void loggedOutAPromptAsksToLogIn()
    {
        QFETCH(QString, button);
        QFETCH(bool, login);
        Panel panel(CPlayListTableView::FreeListenList);
        CPlayListTableView &table = panel.table;
        QSignalSpy loginAsked(&table, &CPlayListTableView::sigLogin);
        QPushButton *rowButtonWidget = rowButton(table, 2, qPrintable(button));
        const QPoint pointer(700, 300);
        // Set after the row was hovered and before the click, because the prompt takes its place
        // from the cursor at the time of the click.
        QCursor::setPos(pointer);
        rowButtonWidget->click();
        CLoginWarningPrompt *prompt = table.loginPrompt();
        QVERIFY(prompt && prompt->isVisible());
        // QRect's right edge is left + width - 1, hence the added pixel. A prompt 200 px wide with
        // its left edge at 500 has topRight() at 699, and 699 + 1 meets the pointer at 700.
        QCOMPARE(prompt->geometry().topRight() + QPoint(1, 0), pointer);
        QVERIFY(!table.rowMenu()->addToPanel()->isVisible());

        // Taken before the click to observe the prompt's end. The table lets go of it at once, but
        // the object is deleted later.
        QPointer<CLoginWarningPrompt> watch(prompt);
        (login ? prompt->loginButton() : prompt->cancelButton())->click();
        QCOMPARE(loginAsked.count(), login ? 1 : 0);
        QVERIFY(!table.loginPrompt());
        // No event loop is running here, so the pending deletion has to be delivered explicitly;
        // without this the watch would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
    }

    // The hover card, answered by the back-end.

    void theCardShowsTheHoveredSong()
    {
        // The songs' order matches the table's rows 0 to 2, but their titles differ from the "Song
        // 0" of the Panel. A card reading "Library" therefore proves that the text came from the
        // back-end. The controller is a singleton and keeps the songs after this test.
        CListControler::GetCtrlInstance()->InsertList(
            QStringLiteral("def"),
            {song(QStringLiteral("Library"), true, QStringLiteral("Album")),
             song(QStringLiteral("Local"), false, QStringLiteral("Album")),
             song(QStringLiteral("NoAlbum"), false, QString())},
            -1);
        MainLabelBE be;
        be.InitStatus();
        Panel panel(CPlayListTableView::LocalList, 3);
        CPlayListTableView &table = panel.table;
        // These two connections close the loop: hovering makes the table ask for a song, the
        // back-end looks it up, and its answer fills the card and switches menu rows on or off.
        connect(&table, &CPlayListTableView::sendSongInfo, &be, &MainLabelBE::SlotCurNode);
        connect(&be, &MainLabelBE::SignalCurNode, &table, &CPlayListTableView::respSetTipInfo);
        GlobalMenuItem *openFolder = mainRow(table, "rmopendirectory");
        SecondLevel *search = table.rowMenu()->searchPanel();

        // The card is placed by the cursor's height and is hidden when that puts it below the
        // table, so the cursor must be over a row before the first hover.
        QCursor::setPos(table.viewport()->mapToGlobal(rowPoint(table, 0)));
        hover(table, table.model()->index(0, 1));
        QVERIFY(table.tipInfo()->isVisible());
        QCOMPARE(table.tipInfo()->texts().first(), QStringLiteral("歌曲:Library"));
        // The library song has a web address for its source, so there is no folder to open. The
        // local song on row 1 turns the menu row on.
        QVERIFY(!openFolder->getItemEnable());
        hover(table, table.model()->index(1, 1));
        QVERIFY(openFolder->getItemEnable());

        // Row 2 has no album: the album search goes off, the song search stays on, and the card
        // keeps its album label with nothing behind it.
        hover(table, table.model()->index(2, 1));
        QVERIFY(!search->getItem(QStringLiteral("rmsearchalbum"))->getItemEnable());
        QVERIFY(search->getItem(QStringLiteral("rmsearchsong"))->getItemEnable());
        QCOMPARE(table.tipInfo()->texts().at(2), QStringLiteral("专辑: "));
        // Going back to a song with an album checks that the disabled state is worked out anew for
        // each song and does not stick.
        hover(table, table.model()->index(1, 1));
        QVERIFY(search->getItem(QStringLiteral("rmsearchalbum"))->getItemEnable());

        // The leave timer hides the card.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&table, &leave);
        QTRY_VERIFY(!table.tipInfo()->isVisible());
    }

    void theCardStandsBesideThePanel()
    {
        Panel panel(CPlayListTableView::LocalList);
        CPlayListTableView &table = panel.table;
        TipInfo *card = table.tipInfo();
        // Answers at once with just a title, so this test checks placement without the back-end.
        connect(&table, &CPlayListTableView::sendSongInfo, &table, [&table] {
            MainLabelNode node;
            node.title = QStringLiteral("Song");
            table.respSetTipInfo(node);
        });
        // Subtracting table.x() from this gives the panel's left edge: 303 - 3 = 300. A card 150
        // px wide would then stand at 300 - 150 + 6 = 156.
        const QPoint tableAt = table.mapToGlobal(QPoint(0, 0));

        // Room on the left: the card's right edge 6 px into the panel.
        QCursor::setPos(table.viewport()->mapToGlobal(rowPoint(table, 2)));
        hover(table, table.model()->index(2, 1));
        // The card has sized itself to its texts before it is placed.
        QCOMPARE(card->x(), tableAt.x() - table.x() - card->width() + 6);
        // The card is centred on the pointer's height, not on the row.
        QCOMPARE(card->y(), QCursor::pos().y() - card->height() / 2);

        // A panel at the desktop's left edge: the card goes right of the table.
        panel.parent.move(0, 100);
        QCoreApplication::processEvents();
        hover(table, table.model()->index(2, 1));
        // Read afresh because the panel has moved and tableAt is out of date. With the panel at 0
        // the table starts at 3 and is 312 wide, so the card stands at x 315.
        QCOMPARE(card->x(), table.mapToGlobal(QPoint(0, 0)).x() + table.width());
        QVERIFY(card->isVisible());

        // A card whose top falls below the table is hidden.
        QCursor::setPos(QPoint(100, 2000));
        // The table ends at about y 439 (100 + 35 + 304), far above a card centred on this
        // pointer.
        hover(table, table.model()->index(2, 1));
        QVERIFY(!card->isVisible());

        // Past the last row the card hides.
        QCursor::setPos(table.viewport()->mapToGlobal(rowPoint(table, 2)));
        hover(table, table.model()->index(2, 1));
        QVERIFY(card->isVisible());
        // Supplies a valid index with row 99, which the table's own twelve-row model could not
        // give.
        QStandardItemModel longer(100, 1);
        // Calling the slot by name does not depend on its access level, and within one thread it
        // runs before the call returns. The card was just seen visible, so hiding it is this
        // call's doing.
        QMetaObject::invokeMethod(&table, "slotTipInfo", Q_ARG(QModelIndex, longer.index(99, 0)));
        QVERIFY(!card->isVisible());
    }

    // The prompts.

    void theLoginPromptIsCentred()
    {
        LoginMyFavorite prompt(nullptr);
        prompt.resize(290, 215);
        // Qt holds back the resize event of a hidden widget until it is shown, so the positions
        // below are right only after show().
        prompt.show();
        QSignalSpy login(&prompt, &LoginMyFavorite::sendLogin);
        auto *button = prompt.findChild<QPushButton *>(QStringLiteral("login_btn"));
        // At 290 px wide, x 89 leaves 112 px between equal margins for the button, and x 51 leaves
        // 188 px for the icon.
        QCOMPARE(button->pos(), QPoint(89, 97));
        QCOMPARE(prompt.findChild<QWidget *>(QStringLiteral("flagicon_label"))->pos(), QPoint(51, 52));
        QCOMPARE(prompt.findChild<QWidget *>(QStringLiteral("bg_label"))->size(), QSize(290, 215));
        button->click();
        QCOMPARE(login.count(), 1);

        // The last part of the given path is replaced: "/opt/app/bin" leads to
        // "/opt/app/Resources". Only the style sheet's text is checked, so the picture need not
        // exist.
        prompt.setCHPic(QStringLiteral("/opt/app/bin"));
        QVERIFY(button->styleSheet().contains(QStringLiteral("/opt/app/Resources/3rd/Playlist/login/login_nor.png")));
    }

    void theEmptyListPromptIsCentred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("logo");
        QTest::addColumn<QPoint>("button");
        // The button sits 155 px below the logo's top: 18 + 155 = 173.
        QTest::newRow("320 x 240") << QSize(320, 240) << QPoint(89, 18) << QPoint(108, 173);
        // 50 px less height would move the logo up by 25, from 18 to -7, so it is held at 0. The
        // button follows the held value: 0 + 155 = 155.
        QTest::newRow("low") << QSize(320, 190) << QPoint(89, 0) << QPoint(108, 155);
        // The logo's x is held at 0, but the button's is not. A width of 103 gives (320 - 103) / 2
        // = 108 and (100 - 103) / 2 = -1, as integer division drops the fraction towards zero.
        QTest::newRow("narrow") << QSize(100, 240) << QPoint(0, 18) << QPoint(-1, 173);
    }

    void theEmptyListPromptIsCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, logo);
        QFETCH(QPoint, button);
        NoSongPromptUI prompt(nullptr);
        prompt.resize(size);
        prompt.show();
        QCOMPARE(prompt.findChild<QWidget *>(QStringLiteral("flagicon_label"))->pos(), logo);
        auto *add = prompt.findChild<QPushButton *>(QStringLiteral("addsong_Btn"));
        QCOMPARE(add->pos(), button);
        QSignalSpy clicked(&prompt, &NoSongPromptUI::sendAddSong);
        add->click();
        QCOMPARE(clicked.count(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc code has to be included here, after
// the class definition, or the test would not link.
HARMOVO_TEST_MAIN(TableMenusTest)
#include "tst_tablemenus.moc"
