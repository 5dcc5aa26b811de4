// The compact-mode list: rows, play pictures and failed marks, hovering and
// deleting, and the requests it sends to the play queue.

#include "app/views/CMiniControl.h"
#include "app/views/CMiniTableView.h"
#include "app/views/MiniDelegate.h"
#include "app/views/MiniViewModel.h"
#include "tests/common/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Durations rise by one second per song: song 0 has 61000 ms and reads 01:01, song 1 reads 01:02,
// song 2 reads 01:03. Title and time therefore both tell where a row came from once deletions have
// shifted it.
QList<MusicInfoNode> songs(int count)
{
    QList<MusicInfoNode> list;
    for (int i = 0; i < count; ++i) {
        MusicInfoNode song;
        song.Title = QStringLiteral("Song %1").arg(i);
        song.duration = 61000 + i * 1000;
        list.append(song);
    }
    return list;
}

// Per row: its number text, or "play"/"pause" for the picture it shows.
QStringList marks(const CMiniControl &list)
{
    const MiniViewModel *model = const_cast<CMiniControl &>(list).view()->miniModel();
    // Both sides are brought to one pixel format, so the comparison depends on the picture and not
    // on how it was loaded.
    const auto image = [](const QPixmap &pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage play = image(QPixmap(QStringLiteral(":/miniListResource/Resource/play_over.png")));
    const QImage pause = image(QPixmap(QStringLiteral(":/miniListResource/Resource/pause_over.png")));
    // Two null images compare equal, so with missing resources play and pause could not be told
    // apart. In a debug build the assert stops the run before that.
    Q_ASSERT(!play.isNull() && play != pause);
    QStringList out;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QVariant picture = model->data(model->index(row, 0), Qt::DecorationRole);
        // The picture wins over the text: a row with a decoration is reported by its picture even
        // if its cell also has a number. A picture that is neither of the two becomes a question
        // mark.
        if (!picture.isValid())
            out << list.cellText(row, 0);
        else if (image(picture.value<QPixmap>()) == play)
            out << QStringLiteral("play");
        else if (image(picture.value<QPixmap>()) == pause)
            out << QStringLiteral("pause");
        else
            out << QStringLiteral("?");
    }
    return out;
}

QPoint rowPoint(CMiniTableView *view, int row)
{
    return QPoint(60, view->rowViewportPosition(row) + 5);
}

// Sends the move to the viewport and then emits entered itself, so the row's reaction does not
// depend on the view deriving that signal from a synthetic event. Over empty space just the move
// is sent.
void hover(CMiniTableView *view, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    const QModelIndex index = view->indexAt(pos);
    if (index.isValid())
        emit view->entered(index);
}

// Gives null when the cell has no widget or one of another type, so the tests also use it to ask
// whether a row has its delete button.
CMiniDelegateUi *deleteWidget(CMiniTableView *view, int row)
{
    return qobject_cast<CMiniDelegateUi *>(view->indexWidget(view->model()->index(row, 2)));
}

} // namespace

class MiniControlTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowNumberTitleAndDuration()
    {
        CMiniControl list(nullptr, {});
        // The tester is attached before the first fill and checks the model's signals and indexes
        // through everything that follows, failing the test on an inconsistency.
        QAbstractItemModelTester tester(list.view()->miniModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setModelList(songs(3));
        QCOMPARE(marks(list), (QStringList{"1", "2", "3"}));
        QCOMPARE(list.cellText(1, 1), QStringLiteral("Song 1"));
        QCOMPARE(list.cellText(1, 2), QStringLiteral("01:02"));
        // Leaves a playing row, a failed row, a deletion and a hovered row behind, so that the
        // second setModelList replaces a list with all this state still set.
        list.setPlayPauseState(2, CMiniControl::Playing);
        list.setPlayPauseState(0, CMiniControl::Failed);
        list.view()->slotDel(1);
        list.view()->miniModel()->setEnteredIndex(0);
        list.setModelList(songs(2));
        QCOMPARE(list.rowCount(), 2);
    }

    void playStatesMoveThePicture()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        list.setPlayPauseState(1, CMiniControl::Playing);
        QCOMPARE(marks(list), (QStringList{"1", "play", "3"}));
        list.setPlayPauseState(1, CMiniControl::Paused);
        QCOMPARE(marks(list), (QStringList{"1", "pause", "3"}));
        list.setPlayPauseState(2, CMiniControl::Playing);
        QCOMPARE(marks(list), (QStringList{"1", "2", "play"}));
        list.setPlayPauseState(2, CMiniControl::Stopped);  // a stop leaves the picture
        // With three rows, 3 is the first index past the end and -1 lies before the first. Both
        // calls must leave the picture on row 2 instead of clearing it.
        list.setPlayPauseState(3, CMiniControl::Playing);  // past the end
        list.setPlayPauseState(-1, CMiniControl::Paused);
        QCOMPARE(marks(list), (QStringList{"1", "2", "play"}));
    }

    void aFailedRowIsRedUntilDoubleClicked()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        list.show();
        list.setPlayPauseState(2, CMiniControl::Failed);
        const MiniViewModel *model = list.view()->miniModel();
        QCOMPARE(model->data(model->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // Rows that have not failed return no colour at all, which leaves the view to use its
        // normal text colour.
        QVERIFY(!model->data(model->index(1, 1), Qt::ForegroundRole).isValid());

        QSignalSpy play(&list, &CMiniControl::sigPlayRow);
        QWidget *viewport = list.view()->viewport();
        // The plain click comes first to show that it requests nothing: after both gestures the
        // spy holds one entry, from the double click.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowPoint(list.view(), 2));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowPoint(list.view(), 2));
        QCOMPARE(play.count(), 1);
        QCOMPARE(play.at(0).at(0).toInt(), 2);
        QVERIFY(!list.isFailed(2));
        // The double click clears the failed mark but sets no picture. That waits for a later
        // setPlayPauseState.
        QCOMPARE(marks(list), (QStringList{"1", "2", "3"}));

        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, 400));  // below the rows
        QCOMPARE(play.count(), 1);
    }

    void marksFollowTheirSongsWhenARowIsDeleted()
    {
        QList<MusicInfoNode> queue = songs(5);
        queue[4].error = true;  // failed before the list was handed over
        CMiniControl list(nullptr, {});
        list.setModelList(queue);
        list.setPlayPauseState(3, CMiniControl::Playing);
        QVERIFY(list.isFailed(4));
        QSignalSpy removed(&list, &CMiniControl::sigRemoveRow);

        list.view()->slotDel(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 0);
        // Deleting row 0 moves the playing mark from 3 to 2 and the failed mark from 4 to 3, while
        // the numbers are counted afresh from the top.
        QCOMPARE(marks(list), (QStringList{"1", "2", "play", "4"}));
        QCOMPARE(list.cellText(2, 1), QStringLiteral("Song 3"));
        QVERIFY(list.isFailed(3) && !list.isFailed(2));

        list.view()->slotDel(2);  // the playing row
        // The picture disappears with its song and does not pass to the row that moves up. The
        // failed mark shifts once more, from 3 to 2.
        QCOMPARE(marks(list), (QStringList{"1", "2", "3"}));
        QVERIFY(list.isFailed(2));

        // Three rows remain, so 3 is out of range. Both the view's and the model's way of deleting
        // must ignore it, and no third removal is signalled.
        list.view()->slotDel(3);  // the row count
        list.view()->miniModel()->removeRow(3);
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(removed.count(), 2);
    }

    void hoveringShowsTheDeleteButton()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        CMiniTableView *view = list.view();
        QSignalSpy removed(&list, &CMiniControl::sigRemoveRow);

        hover(view, rowPoint(view, 1));
        // The delete button takes the place of the duration, so the hovered row gives an empty
        // text there.
        QCOMPARE(list.cellText(1, 2), QString());
        QCOMPARE(list.cellText(0, 2), QStringLiteral("01:01"));
        CMiniDelegateUi *row = deleteWidget(view, 1);
        QVERIFY(row && row->deleteButton()->isVisible());
        QCOMPARE(row->deleteButton()->toolTip(), QStringLiteral("删除"));
        hover(view, rowPoint(view, 0));
        QVERIFY(!deleteWidget(view, 1));
        QVERIFY(deleteWidget(view, 0));

        // The widget is fetched anew because the hovered row has changed. The click deletes the
        // row that holds the button, so the pointer must not be used afterwards.
        row = deleteWidget(view, 0);
        row->deleteButton()->click();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 0);
        QCOMPARE(list.rowCount(), 2);

        hover(view, rowPoint(view, 1));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(view, &leave);
        // After the deletion row 1 holds Song 2 with 63000 ms, hence 01:03. Leaving the view
        // brings the time back and takes the button away.
        QCOMPARE(list.cellText(1, 2), QStringLiteral("01:03"));
        QVERIFY(!deleteWidget(view, 1));
    }

    void anEmptyListHasNoColumns()
    {
        CMiniControl list(nullptr, {});
        list.setModelList({});
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.view()->model()->columnCount(), 0);
        list.resize(300, 200);
        list.show();
        QCOMPARE(list.view()->horizontalHeader()->count(), 0);

        // With rows the title takes the width the other columns leave.
        list.setModelList(songs(2));
        list.resize(320, 200);
        CMiniTableView *view = list.view();
        QVERIFY(view->columnWidth(0) >= 28);
        QCOMPARE(view->columnWidth(2), 100);
        // The three columns fill the viewport exactly. If it were 320 wide with a first column of
        // 28, the title would get 320 - 28 - 100 = 192.
        QCOMPARE(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
    }
};

HARMOVO_TEST_MAIN(MiniControlTest)
#include "tst_minicontrol.moc"
