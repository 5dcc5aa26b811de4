/*
 * Tests whether the pointer is inside a button's circle and moves the button to an offset from its
 * stored resting place, not from its current one, so repeated jumps do not add up.
 */
#include "Ui/plug-in/controls/FlashButtons.h"

namespace {
constexpr int PlayLift = 10;
constexpr int ControlLift = 8;
constexpr int DiscInset = 4;
}

void DiscHop::take(const QWidget *button)
{
    m_rest = button->pos();
    const int half = button->width() / 2;
    m_centreX = half;
    m_centreY = half;
    // A button 60 wide gives a half of 30 and a radius of 26, kept as 676 so that contains() needs
    // no square root.
    m_radiusSquared = (half - DiscInset) * (half - DiscInset);
}

bool DiscHop::contains(const QPoint &p) const
{
    const int dx = p.x() - m_centreX;
    const int dy = p.y() - m_centreY;
    return dx * dx + dy * dy < m_radiusSquared;
}

QPoint DiscHop::position(bool lifted, int lift) const
{
    return lifted ? QPoint(m_rest.x(), m_rest.y() - lift) : m_rest;
}

FlashPlayButton::FlashPlayButton(QWidget *parent)
    : DiscButton<QCheckBox>(parent)
{
}

void FlashPlayButton::jump(bool up)
{
    move(m_hop.position(up, PlayLift));
    raise();
}

FlashControlButton::FlashControlButton(QWidget *parent)
    : DiscButton<QPushButton>(parent)
{
}

void FlashControlButton::jump(bool up)
{
    move(m_hop.position(up, ControlLift));
    emit picture(up);
    raise();
}
