#include "app/shell/BumpMmanager.h"

#include <QWidget>

#include <cstdlib>

namespace {

// Windows snap within this distance and break free beyond it.
constexpr int kNear = 30;
// No window is moved above this top (the desktop's menu bar).
constexpr int kTopLimit = 23;

bool near(int a, int b)
{
    return std::abs(a - b) <= kNear;
}

// One axis of a window: its start and its extent along that axis.
struct Span
{
    int start;
    int size;
    int end() const { return start + size; }
};

Span verticalSpan(const QWidget *w) { return {w->y(), w->height()}; }
Span horizontalSpan(const QWidget *w) { return {w->x(), w->width()}; }

// Where a window whose span moves to proposedStart lands against the
// reference's span, or false when no edge is near. The first rule that
// applies wins: after the reference, before it, starts aligned, ends aligned.
bool snapSpan(Span moved, int proposedStart, Span reference, int *landing)
{
    const int proposedEnd = proposedStart + moved.size;
    if (near(proposedStart, reference.end()))
        *landing = reference.end();
    else if (near(proposedEnd, reference.start))
        *landing = reference.start - moved.size;
    else if (near(proposedStart, reference.start))
        *landing = reference.start;
    else if (near(proposedEnd, reference.end()))
        *landing = reference.end() - moved.size;
    else
        return false;
    return true;
}

} // namespace

BumpMmanager::BumpMmanager(QObject *parent)
    : QObject(parent)
    , m_parentWindow(qobject_cast<QWidget *>(parent))
{
}

void BumpMmanager::AddViewWidget(QWidget *window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void BumpMmanager::RemoveViewWidget(QWidget *window)
{
    unglue(window);
    m_windows.removeAll(window);
}

QList<QWidget *> BumpMmanager::gluedWindows() const
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : m_glued) {
        if (window)
            windows.append(window);
    }
    return windows;
}

// One axis of the snapping: the window must lie beside the reference across
// the axis, then an edge near along it catches the window. Across, an edge
// exactly 30 pixels away counts for vertical snapping and not for horizontal.
bool BumpMmanager::snap(QWidget *window, int &delta, bool vertical) const
{
    const Span across = vertical ? horizontalSpan(window) : verticalSpan(window);
    const Span referenceAcross = vertical ? horizontalSpan(m_reference) : verticalSpan(m_reference);
    const bool beside = vertical
        ? across.end() + kNear >= referenceAcross.start && across.start <= referenceAcross.end() + kNear
        : across.end() + kNear > referenceAcross.start && across.start < referenceAcross.end() + kNear;
    if (!beside)
        return false;
    const Span along = vertical ? verticalSpan(window) : horizontalSpan(window);
    int landing = 0;
    if (!snapSpan(along, along.start + delta, vertical ? verticalSpan(m_reference) : horizontalSpan(m_reference),
                  &landing))
        return false;
    delta = landing - along.start;
    return true;
}

void BumpMmanager::followAxis(QWidget *window, int &delta, bool &snapped, int &accumulated,
                              bool vertical, bool &otherSnapped)
{
    if (snapped) {
        // A glued window stays while the drag adds up to at most 30
        // pixels; then it jumps by the whole drag and is free.
        accumulated += delta;
        delta = 0;
        if (std::abs(accumulated) > kNear) {
            snapped = false;
            delta = accumulated;
            accumulated = 0;
            unglue(window);
            otherSnapped = false;
        }
        return;
    }
    // Not glued on this axis: it snaps when an edge is near.
    snapped = snap(window, delta, vertical);
}

void BumpMmanager::Bump(QPoint delta)
{
    QWidget *window = qobject_cast<QWidget *>(sender());
    if (!window)
        return;
    int dx = delta.x();
    int dy = delta.y();
    if (m_parentWindow && m_parentWindow->isVisible()) {
        for (const QPointer<QWidget> &reference : qAsConst(m_windows)) {
            if (reference == window)
                break;
            if (!reference)
                continue;
            m_reference = reference;
            followAxis(window, dy, m_verticalSnap, m_verticalDrag, true, m_horizontalSnap);
            followAxis(window, dx, m_horizontalSnap, m_horizontalDrag, false, m_verticalSnap);
            if (m_verticalSnap || m_horizontalSnap)
                glue(window);
        }
    }
    window->move(window->x() + dx, qMax(kTopLimit, window->y() + dy));
}

void BumpMmanager::GetPressPos()
{
    m_pressPositions.clear();
    for (const QPointer<QWidget> &window : qAsConst(m_glued)) {
        if (window)
            m_pressPositions.insert(window, window->pos());
    }
}

void BumpMmanager::MoveBumpWidget(QPoint offset)
{
    for (const QPointer<QWidget> &window : qAsConst(m_glued)) {
        if (window && m_pressPositions.contains(window))
            window->move(m_pressPositions.value(window) + offset);
    }
}

void BumpMmanager::glue(QWidget *window)
{
    if (!m_glued.contains(window))
        m_glued.append(window);
}

void BumpMmanager::unglue(QWidget *window)
{
    m_glued.removeAll(window);
    m_pressPositions.remove(window);
}
