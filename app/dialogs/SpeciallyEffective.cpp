#include "app/dialogs/SpeciallyEffective.h"

#include <QPainter>

SpeciallyEffective::SpeciallyEffective(QWidget *parent)
    : QWidget(parent)
    , m_timeLine(DurationMs)
{
    m_timeLine.setLoopCount(1);
    m_timeLine.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_timeLine, &QTimeLine::valueChanged, this, [this] { update(); });
    connect(&m_timeLine, &QTimeLine::finished, this, &SpeciallyEffective::finish);
}

void SpeciallyEffective::setImage(QImage incoming, QImage outgoing)
{
    m_incoming = incoming;
    m_outgoing = outgoing;
}

void SpeciallyEffective::start()
{
    m_timeLine.stop();
    m_timeLine.setCurrentTime(0);
    m_timeLine.start();
    update();
}

void SpeciallyEffective::paintEvent(QPaintEvent *)
{
    const QSize area = m_incoming.isNull() ? size() : m_incoming.size();
    const qreal turned = m_timeLine.currentValue();
    const int split = int(area.width() * (1 - turned));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_outgoing.isNull() && split > 0)
        painter.drawImage(QRect(0, 0, split, area.height()), m_outgoing);
    if (!m_incoming.isNull() && split < area.width())
        painter.drawImage(QRect(split, 0, area.width() - split, area.height()), m_incoming);
}
