#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QVector>

class QAbstractAnimation;
class QWidget;

// Keeps a strip's animation groups still from the moment the strip is hidden
// (its compact window hidden while the full player shows) until it is shown
// again: a running group steps 60 times a second with nothing to draw. A
// group that would run meanwhile is held paused and resumes at the show,
// advanced by the time since it was held or last seeked, as if it had run.
// A strip never shown is not held.
class HeldWhileHidden : public QObject
{
public:
    HeldWhileHidden(QWidget *strip, const QVector<QAbstractAnimation *> &groups);

    // The strip's own pause: a held group stays paused at the show.
    void pause(QAbstractAnimation &group);
    // The strip set the group's time: a held group runs on from there.
    void seeked(QAbstractAnimation &group);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(QAbstractAnimation *group);

    QVector<QAbstractAnimation *> m_groups;
    // Each held group, with the time since it was held or seeked.
    QHash<QAbstractAnimation *, QElapsedTimer> m_held;
    bool m_hidden = false;
};
