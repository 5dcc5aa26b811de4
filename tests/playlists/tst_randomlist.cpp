/*
 * Checks the shuffled playing order and the list shuffle beneath it. The helpers drain an order
 * through its cursor and sort or build row lists, so that a result can be compared as a set as
 * well as a sequence. Rows handed out are random, so the tests assert what holds for each shuffle:
 * a full permutation, the current row's place, and the same sequence on later passes.
 */
#include "app/playlists/RandomList.h"
#include "app/playlists/ToolTemplate.h"
#include "tests/common/TestSupport.h"

#include <QSet>

#include <algorithm>

namespace {

// Moves the caller's own cursor, so two calls in a row give consecutive parts of the sequence.
QList<int> take(RandomList &order, int n)
{
    QList<int> rows;
    for (int i = 0; i < n; ++i)
        rows << order.NextIndexOfRandomList();
    return rows;
}

QList<int> sorted(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> range(int from, int to)
{
    QList<int> rows;
    for (int i = from; i < to; ++i)
        rows << i;
    return rows;
}

} // namespace

class TestRandomList : public QObject
{
    Q_OBJECT
private slots:
    void currentRowComesFirstAndLast_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("front");   // the order's first entry, -1 when it is the plain shuffle
        QTest::newRow("5, 3") << 5 << 3 << 3;
        QTest::newRow("5, -1 counts as 0") << 5 << -1 << 0;
        QTest::newRow("5, 0") << 5 << 0 << 0;
        QTest::newRow("5, 4") << 5 << 4 << 4;
        QTest::newRow("1, 0") << 1 << 0 << 0;
        QTest::newRow("200, 77") << 200 << 77 << 77;
    }
    void currentRowComesFirstAndLast()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, front);
        RandomList order(count, current);
        QCOMPARE(order.order().first(), front);
        QCOMPARE(sorted(order.order()), range(0, count));
        // The first pass hands out the others, then the current row.
        const QList<int> pass = take(order, count);
        QCOMPARE(pass.last(), front);
        QCOMPARE(sorted(pass), range(0, count));
        // With rows 5 and current 3 the order is 3,a,b,c,d and the pass a,b,c,d,3: the cursor
        // starts behind the first entry and reaches it on wrapping round.
        QCOMPARE(pass.mid(0, count - 1), order.order().mid(1));
        // Then the same sequence again (the sixth call of five rows gives the
        // first call's row), twice over.
        QCOMPARE(take(order, 2 * count), pass + pass);
    }

    void currentRowOutsideLeavesThePlainShuffle()
    {
        // Row 7 is not among 0 to 4, so nothing is put in front and the cursor starts at the first
        // entry.
        RandomList order(5, 7);
        QCOMPARE(sorted(order.order()), range(0, 5));
        QCOMPARE(take(order, 5), order.order());
    }

    void emptyOrders()
    {
        RandomList none;
        RandomList zero(0, 0);
        RandomList negative(-3, 1);
        for (RandomList *order : {&none, &zero, &negative}) {
            QCOMPARE(order->NextIndexOfRandomList(), -1);
            QCOMPARE(order->NextIndexOfRandomList(), -1);
        }
    }

    void aCopyGoesOnFromTheSameCursor()
    {
        RandomList order(6, 2);
        // Three of six rows are used up, so the nine calls below also cross the wrap.
        take(order, 3);
        RandomList copy;
        copy = order;
        QCOMPARE(take(copy, 9), take(order, 9));
    }

    void shuffleIsAPermutationAndEveryOrderOccurs()
    {
        const QList<int> input{10, 20, 30};
        QSet<QString> seen;
        // Three values have six orders; a fair shuffle leaves one out of 600 draws with negligible
        // probability.
        for (int i = 0; i < 600; ++i) {
            const QList<int> shuffled = ToolTemplate<int>::RandomSortList(input);
            QCOMPARE(sorted(shuffled), input);
            QStringList text;
            for (int v : shuffled)
                text << QString::number(v);
            seen.insert(text.join(QLatin1Char(',')));
        }
        QCOMPARE(input, (QList<int>{10, 20, 30}));
        QCOMPARE(seen.size(), 6);
        QVERIFY(ToolTemplate<int>::RandomSortList({}).isEmpty());

        // Orders built in the same millisecond differ as well.
        QSet<QList<int>> orders;
        // Twenty orders made this quickly would largely coincide if the shuffle were seeded from
        // the clock.
        for (int i = 0; i < 20; ++i)
            orders.insert(RandomList(50, 0).order());
        QVERIFY(orders.size() > 15);
    }
};

HARMOVO_TEST_MAIN_CORE(TestRandomList)
#include "tst_randomlist.moc"
