#include "app/lyrics/LyrcisDsplayWidget.h"

#include <QEvent>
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
    forgetLayouts();
    update();
}

void LyrcisDsplayWidget::clear()
{
    lines.clear();
    forgetLayouts();
    update();
}

void LyrcisDsplayWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetLayouts();
    QWidget::changeEvent(event);
}

void LyrcisDsplayWidget::forgetLayouts()
{
    normalLines.clear();
    normalLines.resize(lines.size());
    bigLines.clear();
    bigLines.resize(lines.size());
}

const LyrcisDsplayWidget::LaidOut &LyrcisDsplayWidget::laidOut(int row, bool big)
{
    // Shaping every line in view on each repaint (the lines move a pixel
    // about 14 times a second) was a tenth of the panel's cost. A layout
    // draws the glyphs drawText would, where drawText would.
    LaidOut &line = (big ? bigLines : normalLines)[size_t(row)];
    if (!line.layout) {
        const QFont lineFont = big ? bigFont(font()) : font();
        line.width = QFontMetrics(lineFont).horizontalAdvance(lines.at(row));
        // Shaped for this widget's resolution, as a painter on it shapes.
        line.layout.reset(new QTextLayout(lines.at(row), QFont(lineFont, this)));
        line.layout->setCacheEnabled(true);
        line.layout->beginLayout();
        QTextLine text = line.layout->createLine();
        line.layout->endLayout();
        line.ascent = text.isValid() ? text.ascent() : 0;
        line.descent = text.isValid() ? text.descent() : 0;
    }
    return line;
}

int LyrcisDsplayWidget::baseline(int row, bool big) const
{
    return row * linePitch(font()) + QFontMetrics(big ? bigFont(font()) : font()).ascent() + kTopMargin;
}

bool LyrcisDsplayWidget::reaches(int row, bool big, const QRect &area)
{
    // The fonts' ascent and descent, with a margin for glyphs that pass them.
    const int margin = 2;
    const LaidOut &line = laidOut(row, big);
    const int y = baseline(row, big);
    return y + line.descent + margin >= area.top() && y - line.ascent - margin <= area.bottom();
}

void LyrcisDsplayWidget::drawLine(QPainter &painter, int row, bool big)
{
    const LaidOut &line = laidOut(row, big);
    const int x = (width() - line.width) / 2;
    // The layout stands on its top, the line's baseline below it by the
    // ascent of the fonts its glyphs come from.
    line.layout->draw(&painter, QPointF(x, baseline(row, big) - line.ascent));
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
            const int pitch = linePitch(font());
            // Only the bands the repaint reaches: the column holds every line
            // of the song, the panel shows a few (the big current line
            // reaches a band further).
            const QRect area = event->rect();
            const int first = qMax(0, (area.top() - kTopMargin) / pitch - 1);
            const int last = qMin(int(lines.size()) - 1, (area.bottom() - kTopMargin) / pitch + 1);
            for (int i = first; i <= last; ++i) {
                // A line is drawn when its glyphs may reach the repaint: a
                // wipe step's strip lies on the current line alone.
                if (!reaches(i, i == currentRow, area))
                    continue;
                if (i == currentRow) {
                    drawCurrentLyrics(painter);
                    painter.setFont(font());
                    continue;
                }
                drawLine(painter, i, false);
            }
        }
    }
    QWidget::paintEvent(event);
}

void LyrcisDsplayWidget::drawCurrentLyrics(QPainter &painter)
{
    painter.setOpacity(1.0);
    painter.setFont(bigFont(font()));
    drawLine(painter, currentRow, true);
    painter.setOpacity(kOtherLinesOpacity);
}
