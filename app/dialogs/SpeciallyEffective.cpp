#include "app/dialogs/SpeciallyEffective.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// A little short of pi, so the end angles stop just before a quarter turn
// and the edge-on face keeps a sliver.
const double kPi = 3.14159;

// One face turned by `turn` (in half-pi units) about the vertical axis,
// sheared vertically with it for a touch of perspective.
QImage turned(const QImage &picture, double turn)
{
    QTransform transform;
    transform.rotateRadians(turn * kPi * 0.5, Qt::YAxis);
    transform.shear(0, std::sin(-0.05 * turn * kPi));
    return picture.transformed(transform, Qt::FastTransformation);
}

} // namespace

SpeciallyEffective::SpeciallyEffective(QWidget *parent)
    : QWidget(parent)
{
    m_timeLine.setDuration(DurationMs);
    m_timeLine.setLoopCount(1);
    connect(&m_timeLine, &QTimeLine::valueChanged, this, &SpeciallyEffective::revTimeLine);
    connect(&m_timeLine, &QTimeLine::finished, this, &SpeciallyEffective::finish);
}

void SpeciallyEffective::setImage(QImage incoming, QImage outgoing)
{
    m_incoming = incoming;
    m_outgoing = outgoing;
    m_referenceWidth = m_incoming.width();
}

void SpeciallyEffective::start()
{
    m_progress = 0;
    m_timeLine.stop();
    m_timeLine.setCurrentTime(0);
    m_timeLine.start();
}

void SpeciallyEffective::revTimeLine(qreal value)
{
    m_progress = value;
    update();
}

void SpeciallyEffective::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    solidRotate(&painter, m_progress);
}

void SpeciallyEffective::paintFrame(QPainter *painter, qreal t) const
{
    solidRotate(painter, t);
}

void SpeciallyEffective::solidRotate(QPainter *painter, qreal t) const
{
    const QImage in = turned(m_incoming, t - 1);
    const QImage out = turned(m_outgoing, t);
    // An edge-on face can transform to nothing; such a frame is skipped.
    if (in.isNull() || out.isNull())
        return;
    const float sum = float(in.width() + out.width());
    const int inWidth = int(float(m_referenceWidth) * float(in.width()) / sum);
    const int outWidth = int(float(m_referenceWidth) * float(out.width()) / sum);
    const QImage a = in.scaled(inWidth, in.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage b = out.scaled(outWidth, out.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter->drawImage(0, 0, b);
    painter->drawImage(b.width(), 0, a);
}
