#include "app/lyrics/HighLightWidget.h"

#include "app/lyrics/LyrcisDsplayWidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

HighLightWidget::HighLightWidget(QWidget *parent)
    : QWidget(parent)
{
}

int HighLightWidget::getHeight() const
{
    return QFontMetrics(LyrcisDsplayWidget::bigFont(font())).height();
}

int HighLightWidget::getTextWidth(const QString &text) const
{
    return QFontMetrics(LyrcisDsplayWidget::bigFont(font())).horizontalAdvance(text);
}

void HighLightWidget::paintEvent(QPaintEvent *)
{
    // Drawn on the same baseline as the line painter's current line; the
    // widget's width clips it to the part sung.
    const QFont big = LyrcisDsplayWidget::bigFont(font());
    QPainter painter(this);
    painter.setFont(big);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(0, QFontMetrics(big).ascent(), big, m_text);
    painter.fillPath(path, QBrush(m_color));
}
