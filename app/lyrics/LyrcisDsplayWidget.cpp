#include "app/lyrics/LyrcisDsplayWidget.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {
const qreal kOtherLinesOpacity = 0.65;
const int kTopMargin = 15;
}

LyrcisDsplayWidget::LyrcisDsplayWidget(QWidget *parent)
    : QWidget(parent)
{
}

QFont LyrcisDsplayWidget::bigFont(const QFont &font)
{
    QFont big(font);
    if (font.pointSize() > 0)
        big.setPointSize(int(font.pointSize() * 1.6));
    else
        big.setPixelSize(int(font.pixelSize() * 1.6));
    return big;
}

int LyrcisDsplayWidget::linePitch(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent() + 15;
}

void LyrcisDsplayWidget::setText(const QString &text)
{
    lines = text.split(QLatin1Char('\n'));
    update();
}

void LyrcisDsplayWidget::clear()
{
    lines.clear();
    update();
}

void LyrcisDsplayWidget::setCurrentRow(int row)
{
    currentRow = row;
}

void LyrcisDsplayWidget::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setOpacity(kOtherLinesOpacity);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        if (!lines.isEmpty()) {
            const QFontMetrics metrics(font());
            const int pitch = linePitch(font());
            // Only the bands the repaint reaches: the column holds every line
            // of the song, the panel shows a few (the big current line
            // reaches a band further).
            const QRect area = event->rect();
            const int first = qMax(0, (area.top() - kTopMargin) / pitch - 1);
            const int last = qMin(int(lines.size()) - 1, (area.bottom() - kTopMargin) / pitch + 1);
            for (int i = first; i <= last; ++i) {
                if (i == currentRow) {
                    drawCurrentLyrics(painter);
                    painter.setFont(font());
                    continue;
                }
                const int x = (width() - metrics.horizontalAdvance(lines.at(i))) / 2;
                painter.drawText(x, i * pitch + metrics.ascent() + kTopMargin, lines.at(i));
            }
        }
    }
    QWidget::paintEvent(event);
}

void LyrcisDsplayWidget::drawCurrentLyrics(QPainter &painter)
{
    painter.setOpacity(1.0);
    const QFont big = bigFont(font());
    painter.setFont(big);
    const QFontMetrics metrics(big);
    const int pitch = linePitch(font());
    const QString &line = lines.at(currentRow);
    const int x = (width() - metrics.horizontalAdvance(line)) / 2;
    painter.drawText(x, currentRow * pitch + metrics.ascent() + kTopMargin, line);
    painter.setOpacity(kOtherLinesOpacity);
}
