#pragma once

// Sends one drag event to a view's viewport, as the application would
// during a drag, and tells whether the view took it; and runs such events
// inside a real drag, so that they name the view the drag started from.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace HarmovoTest {

inline bool sendDragEvent(QWidget *viewport, QEvent::Type type, QPoint pos, const QMimeData *data)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    switch (type) {
    case QEvent::DragEnter: {
        QDragEnterEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    case QEvent::DragMove: {
        QDragMoveEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    case QEvent::Drop: {
        QDropEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    default: {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(viewport, &event);
        return false;
    }
    }
}

// Runs `during` from the event loop of the drag that `start` begins, then
// cancels that drag as Escape does. Drag events sent meanwhile carry the
// drag's source (QDropEvent::source()), as those of a real drag do. Only a
// window system's drag runs such a loop (the offscreen platform's ends at
// once): the tests that use this run under Xvfb. False when no drag began.
inline bool runInDrag(QWidget *keyTarget, const std::function<void()> &start, const std::function<void()> &during)
{
    // The drag's first look at the pointer finds none of the test's windows.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->geometry().bottomRight());
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        during();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(keyTarget, &escape);
    });
    timer.start(0);
    start();
    timer.stop();
    return ran;
}

// A drag from `source` that no press in it began.
inline bool duringDragFrom(QWidget *source, const std::function<void()> &during)
{
    return runInDrag(source, [source] {
        auto *drag = new QDrag(source);
        drag->setMimeData(new QMimeData);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }, during);
}

// The drag that a view starts itself: the left button pressed at `from` in
// its viewport and the pointer moved away with the button held.
inline bool duringViewDrag(QAbstractItemView *view, QPoint from, const std::function<void()> &during)
{
    QWidget *viewport = view->viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const bool dragged = runInDrag(view, [&] {
        // The first move arms the drag, a move beyond the start distance
        // starts it.
        send(QEvent::MouseMove, from + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    }, during);
    // A drag takes the release; without one the view gets it.
    if (!dragged)
        send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    return dragged;
}

} // namespace HarmovoTest
