// The compact-mode list: rows, play and failed marks, and the requests it
// sends to the play queue.

#include "app/views/CMiniControl.h"
#include "tests/common/TestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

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

QStringList numbers(const CMiniControl &list)
{
    QStringList out;
    for (int row = 0; row < list.rowCount(); ++row)
        out << list.cellText(row, 0);
    return out;
}

} // namespace

class MiniControlTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowNumberTitleAndDuration()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        QCOMPARE(numbers(list), (QStringList{"1", "2", "3"}));
        QCOMPARE(list.cellText(1, 1), QStringLiteral("Song 1"));
        QCOMPARE(list.cellText(1, 2), QStringLiteral("01:02"));
    }

    void playStatesMoveTheMark()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        list.setPlayPauseState(1, CMiniControl::Playing);
        QCOMPARE(numbers(list), (QStringList{"1", "▶", "3"}));
        list.setPlayPauseState(1, CMiniControl::Paused);
        QCOMPARE(numbers(list), (QStringList{"1", "❚❚", "3"}));
        list.setPlayPauseState(1, CMiniControl::Stopped);  // a stop leaves the mark
        list.setPlayPauseState(7, CMiniControl::Playing);  // past the end
        QCOMPARE(numbers(list), (QStringList{"1", "❚❚", "3"}));
        list.setPlayPauseState(2, CMiniControl::Playing);
        QCOMPARE(numbers(list), (QStringList{"1", "2", "▶"}));
        list.setPlayPauseState(0, CMiniControl::Failed);
        QVERIFY(list.isFailed(0));
        list.setPlayPauseState(0, CMiniControl::Playing);
        QVERIFY(!list.isFailed(0));
    }

    void deletingARowKeepsTheMarkOnItsSong()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(4));
        list.setPlayPauseState(3, CMiniControl::Playing);
        QSignalSpy removed(&list, &CMiniControl::sigRemoveRow);
        auto *view = list.findChild<QTableWidget *>();
        qobject_cast<QPushButton *>(view->cellWidget(0, 3))->click();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 0);
        QCOMPARE(numbers(list), (QStringList{"1", "2", "▶"}));
        QCOMPARE(list.cellText(2, 1), QStringLiteral("Song 3"));
    }

    void aDoubleClickAsksToPlayTheRow()
    {
        CMiniControl list(nullptr, {});
        list.setModelList(songs(3));
        list.setPlayPauseState(2, CMiniControl::Failed);
        QSignalSpy play(&list, &CMiniControl::sigPlayRow);
        emit list.findChild<QTableWidget *>()->cellDoubleClicked(2, 1);
        QCOMPARE(play.count(), 1);
        QCOMPARE(play.at(0).at(0).toInt(), 2);
        QVERIFY(!list.isFailed(2));
    }
};

HARMOVO_TEST_MAIN(MiniControlTest)
#include "tst_minicontrol.moc"
