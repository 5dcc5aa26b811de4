#pragma once

// Small helpers for the skin tests: mouse and focus events delivered
// straight to a widget, and a log of the signals a bar emits, in order.

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPair>
#include <QVector>
#include <QWidget>

namespace FaceTest {

inline bool sendMouse(QWidget *w, QEvent::Type type, QPoint pos,
                      Qt::MouseButton button = Qt::LeftButton)
{
    // For a move, button names the button held during the move.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), changed, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

inline bool press(QWidget *w, int x, int y = 2, Qt::MouseButton b = Qt::LeftButton)
{
    return sendMouse(w, QEvent::MouseButtonPress, QPoint(x, y), b);
}
inline bool move(QWidget *w, int x, int y = 2, Qt::MouseButton held = Qt::LeftButton)
{
    return sendMouse(w, QEvent::MouseMove, QPoint(x, y), held);
}
inline bool release(QWidget *w, int x, int y = 2, Qt::MouseButton b = Qt::LeftButton)
{
    return sendMouse(w, QEvent::MouseButtonRelease, QPoint(x, y), b);
}

inline void focus(QWidget *w, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &event);
}

// "value" and "mouse" entries with their arguments, in emission order.
class BarLog : public QObject
{
public:
    using Entry = QPair<QString, qreal>;

    template<typename Bar>
    explicit BarLog(Bar *bar)
    {
        connect(bar, &Bar::value, this, [this](qreal f) { entries.append({QStringLiteral("value"), f}); });
        connect(bar, &Bar::MouseEvent, this, [this](bool released) {
            entries.append({QStringLiteral("mouse"), released ? 1.0 : 0.0});
        });
    }

    QVector<Entry> take()
    {
        QVector<Entry> all = entries;
        entries.clear();
        return all;
    }

    QVector<Entry> entries;
};

inline BarLog::Entry valueOf(qreal f) { return {QStringLiteral("value"), f}; }
inline BarLog::Entry mouseOf(bool released) { return {QStringLiteral("mouse"), released ? 1.0 : 0.0}; }

// The fraction as the bars report it: computed in double, kept in single precision.
inline qreal single(double f) { return static_cast<float>(f); }

} // namespace FaceTest

Q_DECLARE_METATYPE(QVector<FaceTest::BarLog::Entry>)
