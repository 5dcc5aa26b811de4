#pragma once

// Sends one drag event to a view's viewport, as the application would
// during a drag, and tells whether the view took it.

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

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

} // namespace HarmovoTest
