/*
 * Shuffles the rows once on construction, then walks that order with a wrapping cursor.
 */
#include "app/playlists/RandomList.h"

#include "app/playlists/ToolTemplate.h"

RandomList::RandomList() = default;

RandomList::RandomList(int count, int current)
{
    if (count <= 0)
        return;
    m_identity.reserve(count);
    for (int row = 0; row < count; ++row)
        m_identity.append(row);
    m_order = ToolTemplate<int>::RandomSortList(m_identity);
    m_count = count;
    if (current < 0)
        current = 0;
    const int at = m_order.indexOf(current);
    if (at >= 0) {
        m_order.move(at, 0);
        // Skips the current row: with 5 rows the first call gives position 1 and the fifth
        // position 0.
        m_cursor = 1;
    }
}

int RandomList::NextIndexOfRandomList()
{
    if (m_order.isEmpty())
        return -1;
    return m_order.at(m_cursor++ % m_order.size());
}
