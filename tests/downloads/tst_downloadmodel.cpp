// The download list model under Qt's model checker: the cells of each
// state, the total speed, the setters' limits, appending and single-row
// removal.

#include "app/downloads/CDownLoadViewModel.h"
#include "tests/common/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QSignalSpy>

namespace {

// Builds a row directly, without a task, so progress is taken as given and not worked out from the
// size. The name carries the state, as in "s4.mp3" for state 4.
SongRecord record(int state, const QString &speed = QString(), qint64 size = 0, int progress = 0)
{
    SongRecord r;
    r.state = state;
    r.name = QStringLiteral("s%1.mp3").arg(state);
    r.speed = speed;
    r.size = size;
    r.progress = progress;
    r.addTime = QStringLiteral("今天");
    return r;
}

} // namespace

// Each test builds its own model and attaches QAbstractItemModelTester before changing it. The
// tester listens to the model's signals and rechecks its structure, so a wrong insertion or
// removal fails the test even where no line compares it.
class TestDownloadModel : public QObject
{
    Q_OBJECT

private slots:
    void speedOrSizeColumn_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("text");
        // Column 2 shows the size for paused, finished and failed rows. 5000000 bytes are about
        // 4.77 MiB, and the fraction is cut off, which gives "4M".
        QTest::newRow("paused") << 2 << "56.3" << "4M";
        QTest::newRow("finished") << 4 << "0" << "4M";
        QTest::newRow("error") << 5 << "0" << "4M";
        QTest::newRow("downloading") << 1 << "56.3" << "56.3kb/s";
        // A waiting row shows a fixed text, even though a speed is stored.
        QTest::newRow("waiting") << 6 << "56.3" << "等待下载";
        // An empty speed is not replaced by a zero; the unit stands alone.
        QTest::newRow("new, no speed yet") << 0 << "" << "kb/s";
    }
    void speedOrSizeColumn()
    {
        QFETCH(int, state);
        QFETCH(QString, speed);
        QFETCH(QString, text);
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Every case gets the same size and progress, so the difference in the text comes from
        // state and speed alone.
        model.addNewData(record(state, speed, 5000000, 40));
        QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), text);
        QCOMPARE(model.data(model.index(0, 2), Qt::EditRole).toString(), text);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toInt(), state);
        QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole).toInt(), 40);
        // Roles the model does not serve, and rows it does not have, must give an invalid QVariant
        // instead of an empty text.
        QVERIFY(!model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(3, 2), Qt::DisplayRole).isValid());
    }

    // A page's item carries no size; the download learns it from the server.
    void finishedRowShowsTheSizeTheDownloadFound()
    {
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The row starts with size 0, as a task does before the server has answered.
        model.addNewData(record(0, QString(), 0));
        DownloadMusicTask task;
        task.state = 1;
        task.speed = QStringLiteral("751");
        task.size = 5000000;
        task.downloaded = 1000000;
        // An update has to carry the size into the stored row as well as state and speed;
        // otherwise the finished row would still show the size it was added with.
        model.setSongData(0, SongRecord::fromTask(task));
        task.state = 4;
        task.speed = QStringLiteral("0");
        task.downloaded = task.size;
        model.setSongData(0, SongRecord::fromTask(task));
        QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("4M"));
        // Downloaded equals size after the last update, so the progress goes from 20 to 100.
        QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole).toInt(), 100);
    }

    void rowFromTask()
    {
        DownloadMusicTask task;
        // Larger than a 32-bit integer can hold, as is the product with 100, so the percentage
        // must be worked out in a wider type.
        task.size = 3000000000LL;
        task.downloaded = 1500000000LL;
        QCOMPARE(SongRecord::fromTask(task).progress, 50);
        // An unknown size must give 0 and not divide by zero.
        task.size = 0;
        QCOMPARE(SongRecord::fromTask(task).progress, 0);
        // 2 of 3 is 66.67 percent; the result is cut to 66, not rounded to 67.
        task.size = 3;
        task.downloaded = 2;
        QCOMPARE(SongRecord::fromTask(task).progress, 66);
    }

    // The rows of many tasks at once read their add times as one row does.
    void rowsFromTasksAgreeWithOneRow()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // Covers a time half a minute ago, one three hours ago, one over a year old, a malformed
        // one with a letter in the month, and an empty one.
        const QStringList times{now.addSecs(-30).toString("yyyyMMddhhmmsszzz"),
                                now.addSecs(-3 * 3600).toString("yyyyMMddhhmmsszzz"),
                                now.addDays(-400).toString("yyyyMMddhhmmsszzz"),
                                QStringLiteral("2026x226101010123"), QString()};
        QList<DownloadMusicTask> tasks;
        for (const QString &time : times) {
            DownloadMusicTask task;
            task.addtime = time;
            // A different name for every row shows up any mix-up of the order.
            task.filename = time + QStringLiteral(".mp3");
            task.size = 4;
            task.downloaded = 1;
            tasks << task;
        }
        const QList<SongRecord> rows = SongRecord::fromTasks(tasks);
        QCOMPARE(rows.size(), tasks.size());
        for (int i = 0; i < tasks.size(); ++i) {
            // The batch result is compared with the single-row result and not with fixed texts, so
            // the test depends on neither the wording nor today's date. Progress is 1 of 4, thus
            // 25.
            const SongRecord one = SongRecord::fromTask(tasks.at(i));
            QCOMPARE(rows.at(i).addTime, one.addTime);
            QCOMPARE(rows.at(i).name, one.name);
            QCOMPARE(rows.at(i).progress, 25);
        }
    }

    // Rows are appended as one insertion, never by a reset: a view keeps
    // its selection, and the stored rows at start-up are one insertion.
    void appendingKeepsTheRowsAndTheSelection()
    {
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A selection model drops its selection when the model is reset, so a surviving selection
        // is a second proof beside the signal count.
        QItemSelectionModel selection(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.addNewData(QList<SongRecord>{record(4), record(2), record(5)});
        selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        model.addNewData(record(6));
        // An empty list must cause no signal at all, since an insertion needs at least one row.
        // That is why four calls give three insertions.
        model.addNewData(QList<SongRecord>{});
        model.addNewData(QList<SongRecord>{record(0), record(1)});
        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), 3);
        // First and last row of each insertion: three rows, then one, then two. In rowsInserted,
        // argument 0 is the parent, and 1 and 2 are the range.
        const QList<QPair<int, int>> ranges{{0, 2}, {3, 3}, {4, 5}};
        for (int i = 0; i < ranges.size(); ++i) {
            QCOMPARE(inserted.at(i).at(1).toInt(), ranges.at(i).first);
            QCOMPARE(inserted.at(i).at(2).toInt(), ranges.at(i).second);
        }
        QList<int> states;
        for (const SongRecord &row : model.records())
            states << row.state;
        QCOMPARE(states, (QList<int>{4, 2, 5, 6, 0, 1}));
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(selection.selectedRows().at(0).row(), 1);
    }

    void totalSpeedAndHeaders()
    {
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each speed is cut to a whole number before adding: 10 + 20 + 0 = 30. Adding first would
        // give 31.3, and text that is no number counts as 0.
        for (const char *speed : {"10.7", "20.6", "abc"})
            model.addNewData(record(1, QString::fromLatin1(speed)));
        // The total belongs to the whole model, so it is answered for an invalid index as well as
        // for any cell.
        QCOMPARE(model.data(QModelIndex(), CDownLoadViewModel::kTotalSpeedRole).toInt(), 30);
        QCOMPARE(model.data(model.index(2, 4), CDownLoadViewModel::kTotalSpeedRole).toInt(), 30);
        QCOMPARE(model.dlSpeed(), 30);
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c)
            headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"状态", "名称", "速度\\大小", "进度", "加入时间"}));
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
    }

    void settersKeepTheirLimits()
    {
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addNewData(record(1, "1", 100, 30));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Four calls that must change nothing and emit nothing: a value above 100, the value
        // already stored, and two calls for a row that does not exist.
        model.setProgress(0, 101);
        model.setProgress(0, 30);
        model.setProgress(4, 50);
        model.setSpeed(4, "9");
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole).toInt(), 30);
        SongRecord update = record(4, "0", 999, 100);
        model.setSongData(0, update);
        QCOMPARE(model.records().at(0).state, 4);
        // Row 3 does not exist, and an update for a missing row must not append one.
        model.setSongData(3, update);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.setData(model.index(0, 0), 2, Qt::DisplayRole));
        QCOMPARE(model.records().at(0).state, 2);
    }

    void removesOneRow()
    {
        CDownLoadViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The state equals the row number, so a row can be recognised after it has moved.
        for (int i = 0; i < 5; ++i)
            model.addNewData(record(i));
        QSignalSpy removed(&model, &CDownLoadViewModel::removeMusics);
        QVERIFY(model.removeRows(3, 1));
        QCOMPARE(model.rowCount(), 4);
        // The row with state 4 has moved up from position 4 to 3, which shows that exactly the row
        // with state 3 was taken out.
        QCOMPARE(model.records().at(3).state, 4);
        QVERIFY(!model.removeRows(7, 1));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed.at(0).at(0).value<QList<int>>(), QList<int>{3});
        QCOMPARE(removed.at(1).at(0).value<QList<int>>(), QList<int>{7});
    }
};

HARMOVO_TEST_MAIN_CORE(TestDownloadModel)
#include "tst_downloadmodel.moc"
