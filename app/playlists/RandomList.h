#pragma once

// The play order of random play: a shuffled permutation of the rows
// 0 ... count - 1 with the current row first, handed out one by one and
// repeated from the front once every row has been given.

#include <QList>

class RandomList
{
public:
    // An empty order: NextIndexOfRandomList gives -1.
    RandomList();
    // An order for count rows. A current row below 0 counts as 0; a row at
    // or past count leaves the plain shuffle. The current row, which plays
    // already, comes back only when the order starts again.
    RandomList(int count, int current);

    int NextIndexOfRandomList();

    const QList<int> &order() const { return m_order; }

private:
    QList<int> m_identity;
    QList<int> m_order;
    int m_cursor = 0;
    int m_count = 0;
};
