#pragma once

// Window snapping. Free-floating windows of the player (the lyrics panel)
// snap to the edges of the windows registered before them (the outer
// window) when dragged within 30 pixels, stay put while the drag stays
// within 30 pixels, break free beyond that, and travel with the outer
// window while they are glued to it.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

class BumpMmanager : public QObject
{
    Q_OBJECT
public:
    // The parent is the outer window: while it is hidden nothing snaps.
    explicit BumpMmanager(QObject *parent);

    // Registers a window once; earlier windows are the later ones' references.
    void AddViewWidget(QWidget *window);
    // Forgets the window, glued or not.
    void RemoveViewWidget(QWidget *window);

    // Records where every glued window is now (the outer window's drag starts).
    void GetPressPos();
    // Moves every recorded glued window to its recorded place plus offset.
    void MoveBumpWidget(QPoint offset);

    // The windows snapped to another window.
    QList<QWidget *> gluedWindows() const;

public slots:
    // The sending window asks to be moved by delta.
    void Bump(QPoint delta);

private:
    // Whether the window snaps to the reference on one axis; delta then
    // becomes the move that lands it.
    bool snap(QWidget *window, int &delta, bool vertical) const;
    // One axis of a move request: the glued drag, or a fresh snap.
    void followAxis(QWidget *window, int &delta, bool &snapped, int &accumulated,
                    bool vertical, bool &otherSnapped);
    void glue(QWidget *window);
    void unglue(QWidget *window);

    QWidget *m_reference = nullptr;
    QWidget *m_parentWindow;
    QList<QPointer<QWidget>> m_windows;
    QList<QPointer<QWidget>> m_glued;
    QHash<QWidget *, QPoint> m_pressPositions;
    bool m_horizontalSnap = false;
    bool m_verticalSnap = false;
    int m_horizontalDrag = 0;
    int m_verticalDrag = 0;
};
