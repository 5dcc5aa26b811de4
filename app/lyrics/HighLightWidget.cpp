#include "app/lyrics/HighLightWidget.h"

#include "app/lyrics/LyrcisDsplayWidget.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>

HighLightWidget::HighLightWidget(QWidget *parent)
    : QWidget(parent)
{
    // The wipe only widens it: a wider overlay repaints the columns it
    // adds, not the whole line and the lines under it.
    setAttribute(Qt::WA_StaticContents);
}

void HighLightWidget::setText(const QString &text)
{
    m_changed = m_changed || text != m_text;
    m_text = text;
}

void HighLightWidget::setColor(const QColor &color)
{
    m_changed = m_changed || color != m_color;
    m_color = color;
}

void HighLightWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_changed) {
        m_changed = false;
        update();
    }
}

int HighLightWidget::getHeight() const
{
    return QFontMetrics(LyrcisDsplayWidget::bigFont(font())).height();
}

int HighLightWidget::getTextWidth(const QString &text) const
{
    return QFontMetrics(LyrcisDsplayWidget::bigFont(font())).horizontalAdvance(text);
}

void HighLightWidget::renderLine()
{
    // Filling the glyph outlines of the whole line on every step of the wipe
    // was most of the panel's cost; the picture holds the same fill.
    const QFont big = LyrcisDsplayWidget::bigFont(font());
    const QString fontKey = big.key();
    const qreal ratio = devicePixelRatioF();
    if (m_lineMade && m_lineText == m_text && m_lineFont == fontKey && m_lineColor == m_color.rgba()
        && m_lineRatio == ratio)
        return;
    m_lineMade = true;
    m_lineText = m_text;
    m_lineFont = fontKey;
    m_lineColor = m_color.rgba();
    m_lineRatio = ratio;
    // Drawn on the same baseline as the line painter's current line.
    QPainterPath path;
    path.addText(0, QFontMetrics(big).ascent(), big, m_text);
    const QRect bounds = path.boundingRect().toAlignedRect();
    m_lineOrigin = bounds.topLeft();
    if (bounds.isEmpty()) {
        m_line = QImage();
        return;
    }
    m_line = QImage(bounds.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_line.setDevicePixelRatio(ratio);
    m_line.fill(Qt::transparent);
    QPainter painter(&m_line);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_lineOrigin);
    painter.fillPath(path, QBrush(m_color));
}

void HighLightWidget::paintEvent(QPaintEvent *)
{
    // The widget's width clips the line to the part sung, the paint's
    // rectangle to the columns the wipe adds.
    renderLine();
    if (m_line.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_lineOrigin, m_line);
}
