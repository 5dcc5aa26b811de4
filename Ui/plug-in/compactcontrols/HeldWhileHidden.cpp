/*
 * Pauses the running groups at the strip's Hide event, then moves them on by the time passed and
 * resumes them at its Show event. An event filter watches the strip, while the stateChanged
 * handlers catch groups that start or stop in between. An entry in m_held means that the pause
 * came from here and not from the strip.
 */
#include "Ui/plug-in/compactcontrols/HeldWhileHidden.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>

HeldWhileHidden::HeldWhileHidden(QWidget *strip, const QVector<QAbstractAnimation *> &groups)
    : QObject(strip)
    , m_groups(groups)
{
    strip->installEventFilter(this);
    for (QAbstractAnimation *group : groups) {
        connect(group, &QAbstractAnimation::stateChanged, this,
                [this, group](QAbstractAnimation::State state, QAbstractAnimation::State) {
                    if (state == QAbstractAnimation::Stopped)
                        m_held.remove(group);
                    else if (state == QAbstractAnimation::Running && m_hidden)
                        hold(group);
                });
    }
}

void HeldWhileHidden::hold(QAbstractAnimation *group)
{
    // Resumed and held again while hidden: its time counts from the first hold.
    if (!m_held.contains(group))
        m_held[group].start();
    group->pause();
}

void HeldWhileHidden::pause(QAbstractAnimation &group)
{
    // Without its entry a group already held is passed over at the show and stays paused. The
    // state check avoids Qt's warning about pausing a stopped animation.
    m_held.remove(&group);
    if (group.state() == QAbstractAnimation::Running)
        group.pause();
}

void HeldWhileHidden::seeked(QAbstractAnimation &group)
{
    const auto held = m_held.find(&group);
    // The new time already covers everything before the seek: a group set to 60000 ms and shown a
    // second later resumes at about 61000, however long it was hidden before.
    if (held != m_held.end())
        held->start();
}

bool HeldWhileHidden::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && !m_hidden) {
        m_hidden = true;
        for (QAbstractAnimation *group : qAsConst(m_groups)) {
            if (group->state() == QAbstractAnimation::Running)
                hold(group);
        }
    } else if (event->type() == QEvent::Show && m_hidden) {
        // Must be false before resume(), or the stateChanged handler would hold the group again at
        // once.
        m_hidden = false;
        // The loop walks a copy because a group that reaches its end below stops, and its handler
        // then removes entries from m_held.
        const QHash<QAbstractAnimation *, QElapsedTimer> held = m_held;
        m_held.clear();
        for (auto it = held.begin(); it != held.end(); ++it) {
            QAbstractAnimation *group = it.key();
            if (group->state() != QAbstractAnimation::Paused)
                continue;
            // Past its end the group stops, as it would have running.
            group->setCurrentTime(group->currentTime() + int(it.value().elapsed()));
            if (group->state() == QAbstractAnimation::Paused)
                group->resume();
        }
    }
    return QObject::eventFilter(watched, event);
}
