#pragma once

// The last reordering of a list, so that whatever keeps records made from
// the list before (the table's rows, the queue's entries) can move them
// instead of making them again. A note names the two lists by their shared
// data: it answers only for those very lists, and after any other change
// (which detaches or replaces the list) it no longer applies.

#include "app/core/MusicRecords.h"
#include "app/core/ParallelFor.h"

#include <QList>
#include <QVector>

namespace Harmovo {

template <typename T>
class ListReorder
{
public:
    // after[i] is before[order[i]].
    static void note(const QList<T> &before, const QList<T> &after, const QVector<int> &order)
    {
        Note &n = last();
        n.before = before;
        n.after = after;
        n.order = order;
    }

    // The order that makes `after` from `before`, or null.
    static const QVector<int> *find(const QList<T> &before, const QList<T> &after)
    {
        const Note &n = last();
        if (before.isEmpty() || !before.isSharedWith(n.before) || !after.isSharedWith(n.after)
            || n.order.size() != before.size())
            return nullptr;
        return &n.order;
    }

    static void forget() { last() = Note(); }

    // `records` (one per song of `before`) put in the order of `after`,
    // copied in chunks on a few threads.
    template <typename Order, typename R>
    static QList<R> apply(const Order &order, const QList<R> &records)
    {
        return parallelMap<R>(order, [&records](int from, NoState &) { return records.at(from); });
    }

private:
    struct Note
    {
        QList<T> before, after;
        QVector<int> order;
    };
    // One note per record type for the whole program, kept in the core
    // library (ListReorder.cpp) so every library sees the same one.
    static Note &last();
};

extern template class ListReorder<MB::MusicInfor>;
extern template class ListReorder<MainLabelNode>;

} // namespace Harmovo
