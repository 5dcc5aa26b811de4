#pragma once

// Mouse events delivered straight to one widget, with the button state a
// real gesture has (a move carries the held buttons), and a small sentence
// list maker for the lyric strips.

#include "interfaces/LRCSentenceNode.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace CompactTest {

inline void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget *w, const QPoint &p, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, p, b);
}
inline void move(QWidget *w, const QPoint &p, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseMove, p, b);
}
inline void release(QWidget *w, const QPoint &p, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonRelease, p, b);
}

// Contiguous sentences: (text, duration) pairs starting at firstStartMs.
inline QList<LRCSentenceNode> sentences(int firstStartMs, const std::vector<std::pair<QString, int>> &lines)
{
    QList<LRCSentenceNode> list;
    int start = firstStartMs;
    for (const auto &line : lines) {
        LRCSentenceNode node;
        node.index = list.size();
        node.text = line.first;
        node.startMs = start;
        node.durationMs = line.second;
        node.endMs = start + line.second;
        start = node.endMs;
        list.append(node);
    }
    return list;
}

} // namespace CompactTest
