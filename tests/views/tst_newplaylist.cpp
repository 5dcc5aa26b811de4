// The table-widget song list: file drops and their filter, internal drags,
// the mouse gestures over the tail row and a selection, menu commands,
// marks with their shared delegate, and the song card.

#include "app/core/BundlePaths.h"
#include "app/dialogs/TipInfo.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/ListRightMenu.h"
#include "app/views/NewPlayList.h"
#include "tests/common/TestSupport.h"
#include "tests/views/DragEvents.h"
#include "tests/views/SignalLog.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

using HarmovoTest::SignalLog;

namespace {

// The title is the one field that varies, so it alone shows which song a row holds after rows have
// been inserted.
MainLabelNode song(int i)
{
    MainLabelNode node;
    node.title = QStringLiteral("Song %1").arg(i);
    node.artist = QStringLiteral("Singer");
    node.duration = QStringLiteral("03:00");
    node.album = QStringLiteral("Album");
    return node;
}

QList<MainLabelNode> songs(int count)
{
    QList<MainLabelNode> list;
    for (int i = 0; i < count; ++i)
        list << song(i);
    return list;
}

// Counts drags instead of running one, which would block in QDrag::exec.
class TestList : public NewPlayList
{
public:
    explicit TestList(QWidget *parent)
        : NewPlayList({}, parent)
    {
    }
    // Goes up by one per startDrag call, so a test can tell a gesture that began a drag from one
    // that did not, or from one that began two.
    int drags = 0;
    // Straight to the handler: the application routes drops only to the
    // widget that took the drag's entry.
    using NewPlayList::dropEvent;

protected:
    void startDrag() override { ++drags; }
};

// A list placed inside a parent away from its origin, as an owner holds it.
struct Owner
{
    explicit Owner(int count)
        : list(&parent)
    {
        parent.resize(400, 400);
        parent.move(200, 100);
        // The offset makes parent and list coordinates differ, so a handler that mixes them up
        // would find the wrong row.
        list.setGeometry(20, 30, 300, 300);
        list.initList(songs(count));
        list.respTimeEnd();
        parent.show();
        QCoreApplication::processEvents();
        // Watching starts last, after the pending events have been handled, so the signals of
        // filling and showing the list stay out of the log.
        log.watch(&list);
    }
    // The centre of a cell in viewport coordinates, as the mouse and drag events need it. A row
    // equal to the number of songs addresses the empty tail row: with three songs, that is row 3.
    QPoint rowPoint(int row, int column = 1) const
    {
        const QRect cell = list.visualRect(list.model()->index(row, column));
        return cell.center();
    }
    // Five pixels above the viewport's lower edge. This is below the rows just as long as the list
    // is short enough not to fill its height.
    QPoint belowRows() const { return QPoint(60, list.viewport()->height() - 5); }
    // The parent must be declared before the list. Members are destroyed in reverse order, so the
    // list goes first and takes itself out of the parent's children; the other way round the
    // parent would delete an object it did not allocate.
    QWidget parent;
    TestList list;
    SignalLog log;
};

// The caller owns the result. Drag events merely borrow the pointer, so the tests hold it in a
// scoped pointer that outlives both the enter and the drop.
QMimeData *fileData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// The format marks the drag as internal. The text names one song, yet the rows reported on a drop
// come from the selection, as internalDrags shows with rows 1 and 2.
QMimeData *internalData()
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("userformat"), QStringLiteral("Song 1").toUtf8());
    return data;
}

// Events go to the viewport, where an item view receives its drags. A test that drops through here
// sends a DragEnter first, because the application delivers a drop to the widget that accepted the
// entry.
bool sendDrag(NewPlayList &list, QEvent::Type type, QPoint pos, const QMimeData *data)
{
    return HarmovoTest::sendDragEvent(list.viewport(), type, pos, data);
}

QUrl file(const char *path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// The item is used without a null check, so the id must exist in the main panel.
bool mainRowEnabled(NewPlayList &list, const char *id)
{
    return list.rightMenu()->mainPanel()->getItem(QString::fromLatin1(id))->getItemEnable();
}

} // namespace

// The drop filter's data table has a column of this type, which must be a known metatype for the
// test data to store it.
Q_DECLARE_METATYPE(QList<QUrl>)

class NewPlayListTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the types are registered by the time a signal argument
    // or a data column needs them.
    void initTestCase()
    {
        Harmovo::registerCoreMetaTypes();
        qRegisterMetaType<QList<QUrl>>();
    }

    void aFileDropOntoAnEmptyListMakesRoomAtZero()
    {
        Owner owner(0);
        QScopedPointer<QMimeData> data(fileData({file("/music/a.mp3")}));
        QVERIFY(sendDrag(owner.list, QEvent::DragEnter, QPoint(50, 50), data.data()));
        QVERIFY(sendDrag(owner.list, QEvent::Drop, QPoint(50, 50), data.data()));
        // The whole log is compared, so the announcement must come first, the URLs second and
        // nothing else in between. The last argument is the row at which the owner is to insert.
        QCOMPARE(owner.log.take(),
                 QStringList({QStringLiteral("sendDropEvent()"), QStringLiteral("dropFromOther([file:///music/a.mp3],0)")}));
        // A row at 0, then the empty row at the target.
        QCOMPARE(owner.list.rowCount(), 2);
        QCOMPARE(owner.list.fillRow(), 0);
    }

    void aFileDropBelowTheSongsLandsBeforeTheTail()
    {
        Owner owner(3);
        QCOMPARE(owner.list.rowCount(), 4);
        QScopedPointer<QMimeData> data(fileData({file("/music/a.mp3")}));
        QVERIFY(sendDrag(owner.list, QEvent::DragEnter, owner.belowRows(), data.data()));
        QVERIFY(sendDrag(owner.list, QEvent::Drop, owner.belowRows(), data.data()));
        // Three songs take rows 0 to 2 and the tail row 3. A drop below them all reports 3 and not
        // 4, so new songs go in ahead of the tail.
        QCOMPARE(owner.log.take().last(), QStringLiteral("dropFromOther([file:///music/a.mp3],3)"));
        QCOMPARE(owner.list.rowCount(), 5);
        // The empty row stands at 3, the songs before it, the tail after it.
        QVERIFY(!owner.list.item(3, 1));
        QCOMPARE(owner.list.item(2, 1)->text(), QStringLiteral("Song 2"));
        QVERIFY(!owner.list.item(4, 1));
        // The target row is still remembered after the drop, when the owner has yet to fill the
        // empty row.
        QCOMPARE(owner.list.dropRow(), 3);
    }

    void theDropFilter_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("upper-case mp3") << QList<QUrl>{file("/music/LOUD.MP3")} << true;
        // A flac file does not open the list by itself, but it passes in the company of a wav, as
        // the next row shows. The verdict is on the list of URLs as a whole.
        QTest::newRow("flac alone") << QList<QUrl>{file("/music/a.flac")} << false;
        QTest::newRow("flac with wav") << QList<QUrl>{file("/music/a.flac"), file("/music/b.wav")} << true;
        // The dot belongs to the folder, so the file has no extension even though the path
        // contains .mp3.
        QTest::newRow("dot in a folder only") << QList<QUrl>{file("/music/album.mp3/track")} << false;
        QTest::newRow("no dot at all") << QList<QUrl>{file("/music/track")} << false;
        // One network address refuses the whole list. It stands last in the https and http rows
        // and first in the smb row, so the result cannot rest on a single position.
        QTest::newRow("https among songs")
            << QList<QUrl>{file("/music/a.mp3"), QUrl(QStringLiteral("https://example.org/b.mp3"))} << false;
        QTest::newRow("smb among songs")
            << QList<QUrl>{QUrl(QStringLiteral("smb://server/share/b.mp3")), file("/music/a.wav")} << false;
        QTest::newRow("http among songs")
            << QList<QUrl>{file("/music/a.mp3"), QUrl(QStringLiteral("http://example.org/b.mp3"))} << false;
    }

    void theDropFilter()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, accepted);
        Owner owner(2);
        QScopedPointer<QMimeData> data(fileData(urls));
        QCOMPARE(sendDrag(owner.list, QEvent::DragEnter, owner.rowPoint(0), data.data()), accepted);
        // A refused entry ends the row here, since no drop would follow it.
        if (!accepted)
            return;
        // Every URL goes on, also those the filter would not pass alone.
        QVERIFY(sendDrag(owner.list, QEvent::Drop, owner.rowPoint(0), data.data()));
        const QString last = owner.log.take().last();
        QVERIFY2(last.startsWith(QStringLiteral("dropFromOther([")), qPrintable(last));
        // For the flac and wav pair this expects two addresses, although the flac would have been
        // refused alone.
        QCOMPARE(last.count(QStringLiteral("file://")), urls.size());
    }

    void aDropOfAnyOtherAddressAddsNothing()
    {
        // The drop itself refuses a list the enter would have refused.
        Owner owner(2);
        QScopedPointer<QMimeData> data(
            fileData({file("/music/a.mp3"), QUrl(QStringLiteral("ftp://example.org/b.mp3"))}));
        // The event is built by hand and passed straight to the handler, because a drop sent
        // through the application would not arrive without an accepted entry.
        QDropEvent drop(owner.rowPoint(0), Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        owner.list.dropEvent(&drop);
        QVERIFY(!drop.isAccepted());
        // Not even sendDropEvent is emitted, unlike a forbidden drop, which still announces
        // itself. Two songs and the tail leave the row count at 3.
        QCOMPARE(owner.log.take(), QStringList());
        QCOMPARE(owner.list.rowCount(), 3);
    }

    void otherFormatsAreRefusedAtEntry_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("hello") << QStringLiteral("hello");
        QTest::newRow("item view rows") << QStringLiteral("application/x-qabstractitemmodeldatalist");
    }

    void otherFormatsAreRefusedAtEntry()
    {
        QFETCH(QString, format);
        Owner owner(2);
        // Whatever else the drag holds.
        QScopedPointer<QMimeData> data(fileData({file("/music/a.mp3")}));
        // The mp3 and the internal format would each be welcome without this one. Its presence
        // decides, whatever its content.
        data->setData(format, QByteArray("x"));
        data->setData(QStringLiteral("userformat"), QByteArray("x"));
        QVERIFY(!sendDrag(owner.list, QEvent::DragEnter, owner.rowPoint(0), data.data()));
        QVERIFY(!owner.list.dropLine()->isVisible());
    }

    void aForbiddenDropOnlyAnnouncesItself()
    {
        Owner owner(2);
        // Forbidding drops does not refuse the entry: the list still accepts the drag, and it is
        // the drop that stops after the announcement, with no row inserted and no URLs passed on.
        owner.list.setForbinDrop(true);
        QScopedPointer<QMimeData> data(fileData({file("/music/a.mp3")}));
        QVERIFY(sendDrag(owner.list, QEvent::DragEnter, owner.rowPoint(0), data.data()));
        sendDrag(owner.list, QEvent::Drop, owner.rowPoint(0), data.data());
        QCOMPARE(owner.log.take(), QStringList({QStringLiteral("sendDropEvent()")}));
        QCOMPARE(owner.list.rowCount(), 3);
    }

    void internalDrags()
    {
        Owner owner(5);
        // Rows 1 and 2 over columns 0 to 4, that is, whole rows.
        owner.list.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
        // Selecting rows may emit signals of its own, and the exact comparisons below must not see
        // them.
        owner.log.clear();
        QScopedPointer<QMimeData> data(internalData());
        QVERIFY(sendDrag(owner.list, QEvent::DragEnter, owner.rowPoint(0), data.data()));

        QVERIFY(sendDrag(owner.list, QEvent::DragMove, owner.rowPoint(4), data.data()));
        QVERIFY(owner.list.dropLine()->isVisible());
        // The line lies on the upper edge of the row under the cursor, which shows that the songs
        // will go in before it.
        QCOMPARE(owner.list.dropLine()->y(), owner.list.visualRect(owner.list.model()->index(4, 0)).top());
        sendDrag(owner.list, QEvent::Drop, owner.rowPoint(4), data.data());
        QCOMPARE(owner.log.take(), QStringList({QStringLiteral("sendDropFromTo([1 2],4)")}));

        // Outside the list's rectangle: nothing.
        QDropEvent outside(QPoint(-40, 20), Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        owner.list.dropEvent(&outside);
        QVERIFY(!outside.isAccepted());
        QCOMPARE(owner.log.take(), QStringList());

        // The earlier drop ended that drag, so a new entry is needed. Below five songs the target
        // is 5, the index of the tail, and the selection is still rows 1 and 2.
        QVERIFY(sendDrag(owner.list, QEvent::DragEnter, owner.belowRows(), data.data()));
        sendDrag(owner.list, QEvent::Drop, owner.belowRows(), data.data());
        QCOMPARE(owner.log.take(), QStringList({QStringLiteral("sendDropFromTo([1 2],5)")}));
        // The owner moves rows; the table moved none itself.
        QCOMPARE(owner.list.rowCount(), 6);
        QCOMPARE(owner.list.item(1, 1)->text(), QStringLiteral("Song 1"));
    }

    void theFirstMoveWithTheLeftButtonStartsOneDrag()
    {
        Owner owner(3);
        QWidget *viewport = owner.list.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, owner.rowPoint(1));
        // A move changes no button, so the first button argument is empty and the held one is
        // given as state. The move is one pixel each way, less than Qt's default drag distance, so
        // no threshold is expected.
        QMouseEvent move(QEvent::MouseMove, owner.rowPoint(1) + QPoint(1, 1), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        // The second move belongs to the same press and must not begin another drag.
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(owner.list.drags, 1);
    }

    void aRightPressOnTheTailKeepsTheSelection()
    {
        Owner owner(4);
        owner.list.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 4), true);
        owner.log.clear();
        // With four songs, row 4 is the tail.
        const QPoint tail = owner.rowPoint(4);
        QTest::mousePress(owner.list.viewport(), Qt::RightButton, Qt::NoModifier, tail);
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({0, 1}));
        // The tail is still reported as the pressed row, although it does not replace the
        // selection of rows 0 and 1.
        QVERIFY(owner.log.entries().contains(QStringLiteral("sendCurrentRow(4)")));
    }

    // The number is handed to setLeisureFlag and decides whether the tail offers the add panel: 1
    // and 2 do, 3 does not.
    void aRightReleaseOnTheTailOpensTheAddPanel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("local") << 1 << true;
        QTest::newRow("favourites") << 2 << true;
        QTest::newRow("free listen") << 3 << false;
    }

    void aRightReleaseOnTheTailOpensTheAddPanel()
    {
        QFETCH(int, kind);
        QFETCH(bool, opens);
        Owner owner(3);
        owner.list.setLeisureFlag(kind);
        const QPoint tail = owner.rowPoint(3);
        // The real cursor is put where the click goes, so code that reads the global position and
        // code that reads the event agree on the row.
        QCursor::setPos(owner.list.viewport()->mapToGlobal(tail));
        QTest::mouseClick(owner.list.viewport(), Qt::RightButton, Qt::NoModifier, tail);
        QCOMPARE(owner.list.rightMenu()->addPanel()->isVisible(), opens);
        // The tail holds no song, so the song menu stays closed whichever kind of list is set.
        QVERIFY(!owner.list.rightMenu()->mainPanel()->isVisible());
        // Closes the popups so that none is left to take the mouse events of the next test.
        owner.list.setAllHide();
    }

    void aRightReleaseInsideASelectionKeepsIt()
    {
        Owner owner(6);
        owner.list.setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 4), true);
        const QPoint row = owner.rowPoint(2);
        QCursor::setPos(owner.list.viewport()->mapToGlobal(row));
        owner.log.clear();
        QTest::mouseClick(owner.list.viewport(), Qt::RightButton, Qt::NoModifier, row);
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({1, 2, 3}));
        // The current row becomes the first of the selection, 1, and not the clicked row 2.
        QCOMPARE(owner.list.currentSongRow(), 1);
        // Ordering a ring and opening a folder apply to one song, so both are disabled while three
        // are selected.
        QVERIFY(!mainRowEnabled(owner.list, "rmorderring"));
        QVERIFY(!mainRowEnabled(owner.list, "rmopendirectory"));
        QVERIFY(owner.list.rightMenu()->mainPanel()->isVisible());
        const QStringList log = owner.log.take();
        QVERIFY(log.indexOf(QStringLiteral("sendMyFavoriteList()")) < log.indexOf(QStringLiteral("sendUnableItem()")));

        // A single row outside the selection becomes the selection alone.
        QTest::mouseClick(owner.list.viewport(), Qt::RightButton, Qt::NoModifier, owner.rowPoint(5));
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({5}));
        // The menu's state is worked out again when it opens: with one row selected, the entry
        // disabled above is back.
        QVERIFY(mainRowEnabled(owner.list, "rmorderring"));
        owner.list.setAllHide();
    }

    void aLeftPressOnTheTailStartsNoSelection()
    {
        Owner owner(3);
        QTest::mousePress(owner.list.viewport(), Qt::LeftButton, Qt::NoModifier, owner.rowPoint(3));
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>());
        // The move goes from the tail onto a song with the button still held. Since the press
        // began nothing, it must neither select that song nor start a drag.
        QMouseEvent move(QEvent::MouseMove, owner.rowPoint(1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(owner.list.viewport(), &move);
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>());
        QCOMPARE(owner.list.drags, 0);
    }

    void aRingClickIsReportedOnce()
    {
        Owner owner(3);
        owner.log.clear();
        QTest::mouseClick(owner.list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          owner.rowPoint(1, NewPlayList::RingColumn));
        // A click is a press and a release, and the two together must give one request. Counting
        // this entry leaves room for other signals the click may cause.
        QCOMPARE(owner.log.take().count(QStringLiteral("sendOrderRing(1)")), 1);
    }

    void aDoubleClickPlaysTheRow()
    {
        Owner owner(3);
        owner.log.clear();
        QTest::mouseDClick(owner.list.viewport(), Qt::LeftButton, Qt::NoModifier, owner.rowPoint(1));
        QCOMPARE(owner.log.take().count(QStringLiteral("sendPlay(1)")), 1);
        // The list marks the row as playing itself, without waiting for an answer from the owner.
        QCOMPARE(owner.list.playingRow(), 1);

        QTest::mouseDClick(owner.list.viewport(), Qt::LeftButton, Qt::NoModifier, owner.rowPoint(3));
        // A double click on the tail is answered with an empty selection, as there is no song to
        // play.
        QVERIFY(owner.log.take().contains(QStringLiteral("sendSelectedItems([])")));
    }

    // Commands are told apart by their menu text, so a changed wording must be changed in the
    // handler too. Four kinds of deletion map to the codes 40 to 43, with two texts sharing 40,
    // and any other text is passed on as it stands.
    void menuCommands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("emitted");
        QTest::newRow("delete") << QStringLiteral("删除") << QStringLiteral("sendDelete([],40)");
        QTest::newRow("delete chosen") << QStringLiteral("删除所选歌曲") << QStringLiteral("sendDelete([],40)");
        QTest::newRow("duplicates") << QStringLiteral("删除重复歌曲") << QStringLiteral("sendDelete([],41)");
        QTest::newRow("unplayable") << QStringLiteral("删除错误歌曲") << QStringLiteral("sendDelete([],42)");
        QTest::newRow("clear") << QStringLiteral("清空当前列表") << QStringLiteral("sendDelete([],43)");
        QTest::newRow("other") << QStringLiteral("定制彩铃") << QStringLiteral("sendCommand(定制彩铃)");
    }

    void menuCommands()
    {
        QFETCH(QString, text);
        QFETCH(QString, emitted);
        // Nothing is selected here, which is why the deletions carry an empty row list.
        Owner owner(3);
        owner.list.respCommand(text);
        QCOMPARE(owner.log.take(), QStringList({emitted}));
    }

    void deletingTheSelectionLeavesOutTheTail()
    {
        Owner owner(3);
        // The range takes in row 2, the last song, and row 3, the tail. The request must name row
        // 2 alone.
        owner.list.setRangeSelected(QTableWidgetSelectionRange(2, 0, 3, 4), true);
        owner.list.setErrorSong(2);
        owner.log.clear();
        owner.list.respCommand(QStringLiteral("删除"));
        QCOMPARE(owner.log.take(), QStringList({QStringLiteral("sendDelete([2],40)")}));
        // The failed mark and its delegate go with the request. Left behind, they would colour
        // whichever song takes over that row number.
        QCOMPARE(owner.list.errorRows(), QList<int>());
        QVERIFY(!owner.list.itemDelegateForRow(2));
    }

    void marksOnlyTouchSongRows()
    {
        Owner owner(3);
        owner.list.setBGPic(BundlePaths::skinFolder(QStringLiteral("pottery")));
        // Row 3 is the tail, so the type is stored but no row is marked: playingRow stays at -1
        // and the numbers 1 to 3 remain.
        owner.list.setPlayState(3, 1);
        QCOMPARE(owner.list.playingType(), 1);
        QCOMPARE(owner.list.playingRow(), -1);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(owner.list.item(row, 0)->text(), QString::number(row + 1));

        // The picture replaces the number, so the cell's text becomes empty.
        owner.list.respPlayState(1, 2);
        QCOMPARE(owner.list.item(1, 0)->text(), QString());
        QVERIFY(!owner.list.item(1, 0)->icon().isNull());
        owner.list.respPlayState(0, 1);
        // When the mark moves to row 0, row 1 gets its number back from its index: 1 + 1 = 2.
        QCOMPARE(owner.list.item(1, 0)->text(), QStringLiteral("2"));
        QVERIFY(owner.list.item(1, 0)->icon().isNull());
    }

    void markedRowsShareOneDelegate()
    {
        Owner owner(4);
        // Before a skin folder the normal look is not restored.
        owner.list.setErrorSong(1);
        owner.list.setErrorSong(3);
        // Marking row 3 a second time must not list it twice.
        owner.list.setErrorSong(3);
        owner.list.setNormalSong(1);
        QCOMPARE(owner.list.errorRows(), QList<int>({1, 3}));
        QVERIFY(owner.list.errorDelegate());
        QCOMPARE(owner.list.itemDelegateForRow(1), owner.list.errorDelegate());
        QCOMPARE(owner.list.itemDelegateForRow(3), owner.list.errorDelegate());
        QCOMPARE(owner.list.findChildren<CErrorDelegate *>().size(), 1);

        owner.list.setBGPic(QStringLiteral("Resource/deepgray"));
        owner.list.setNormalSong(1);
        QCOMPARE(owner.list.errorRows(), QList<int>({3}));
        // No delegate for the row means that the table's own one paints it again.
        QVERIFY(!owner.list.itemDelegateForRow(1));
        owner.list.setPlayState(3, 4);
        QCOMPARE(owner.list.playingType(), -1);
        // One delegate still serves the list after a row has been restored and another state set.
        QCOMPARE(owner.list.findChildren<CErrorDelegate *>().size(), 1);
    }

    void oneCellEntryAsksForTheCardOnce()
    {
        Owner owner(0);
        // Songs are added one at a time to an empty list. The tail stays last throughout, so five
        // songs give six rows, numbered 1 to 5.
        for (int i = 0; i < 5; ++i)
            owner.list.respAddSong(song(i));
        QCOMPARE(owner.list.rowCount(), 6);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(owner.list.item(row, 0)->text(), QString::number(row + 1));
        QSignalSpy asked(&owner.list, &NewPlayList::sendSongInfo);
        emit owner.list.cellEntered(2, 1);
        // Lets a delayed or queued request arrive as well, so a second one would show up in the
        // count.
        QCoreApplication::processEvents();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toInt(), 2);
    }

    void nextAndPreviousWrapBetweenTheSongs()
    {
        Owner owner(3);
        owner.list.setCurrentCell(2, 1);
        // From the last song, 2, the next is 0: the tail at row 3 is skipped. The step also
        // selects the row and marks it as playing.
        owner.list.respNext(0);
        QCOMPARE(owner.list.currentSongRow(), 0);
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({0}));
        QCOMPARE(owner.list.playingRow(), 0);
        QCOMPARE(owner.list.playingType(), 1);

        // Going back from row 0 wraps to the last song and not to the tail.
        owner.list.respPre(0);
        QCOMPARE(owner.list.currentSongRow(), 2);
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({2}));
        // The mark left row 0.
        QCOMPARE(owner.list.item(0, 0)->text(), QStringLiteral("1"));

        // A step without wrapping, from 2 to 1.
        owner.list.respPre(0);
        QCOMPARE(owner.list.currentSongRow(), 1);
    }

    void theCardShowsBlanksAndGreysTheSearch()
    {
        Owner owner(2);
        MainLabelNode node = song(0);
        node.album.clear();
        node.sourceCode = MainLabelNode::LibrarySong;
        owner.list.respSetTipInfo(node);
        // The label keeps its heading and shows nothing after it, so no text of an earlier song
        // remains.
        QCOMPARE(owner.list.tipCard()->texts().at(2), QStringLiteral("专辑: "));
        SecondLevel *search = owner.list.rightMenu()->searchPanel();
        // Without an album there is nothing to search for, so that entry is greyed while the song
        // search, which has a title, stays usable.
        QVERIFY(!search->getItem(QStringLiteral("rmsearchalbum"))->getItemEnable());
        QVERIFY(search->getItem(QStringLiteral("rmsearchsong"))->getItemEnable());
        QVERIFY(!mainRowEnabled(owner.list, "rmopendirectory"));
    }

    void aMultiSelectionFromTheOwner()
    {
        Owner owner(8);
        owner.list.respUpdateMultiSelection({1, 2, 5, 42, 6});
        // Row 42 does not exist among eight songs. It is left out without ending the list, so the
        // 6 after it is still selected.
        QCOMPARE(owner.list.getMultiSelectedIndex(), QList<int>({1, 2, 5, 6}));
        // The three ranges are 1 to 2, 5, and 6. Rows 5 and 6 are neighbours but form separate
        // ranges, because 42 stands between them in the list given.
        QCOMPARE(owner.list.selectedRanges().size(), 3);
    }
};

HARMOVO_TEST_MAIN(NewPlayListTest)
#include "tst_newplaylist.moc"
