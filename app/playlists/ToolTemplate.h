#pragma once

// Small static utilities over an element type.

#include <QList>
#include <QRandomGenerator>

template <typename T>
class ToolTemplate
{
public:
    // A shuffled copy: every order equally likely. Each step draws one of
    // the entries not yet taken; the last untaken entry fills the hole, so a
    // shuffle costs one draw per entry.
    static QList<T> RandomSortList(const QList<T> &list)
    {
        QList<T> rest = list;
        QList<T> result;
        result.reserve(rest.size());
        QRandomGenerator *random = QRandomGenerator::global();
        while (!rest.isEmpty()) {
            const int k = int(random->bounded(quint32(rest.size())));
            result.append(rest.at(k));
            rest[k] = rest.last();
            rest.removeLast();
        }
        return result;
    }
};
