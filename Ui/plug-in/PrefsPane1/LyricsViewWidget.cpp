/*
 * Paints the skin picture, a rounded face in the background colour and three centred copies of one
 * line, then the start of the middle copy again in the highlight colour. setColor() repaints at
 * once, while setSkin() loads the picture for the next paint.
 */
#include "Ui/plug-in/PrefsPane1/LyricsViewWidget.h"

#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"

#include <QPainter>
#include <QPainterPath>

LyricsViewWidget::LyricsViewWidget(QWidget *parent)
    : QWidget(parent)
{
    setSkin(QStringLiteral(PICPATH));
}

QString LyricsViewWidget::productName()
{
    return QStringLiteral("苇音音乐");
}

QString LyricsViewWidget::sampleLine()
{
    return productName() + QStringLiteral("，随心聆听");
}

void LyricsViewWidget::setColor(const QColor &highlight, const QColor &text, const QColor &background)
{
    m_highlight = highlight;
    m_text = text;
    m_background = background;
    repaint();
}

void LyricsViewWidget::setSkin(const QString &prefix)
{
    m_picture = QPixmap(prefix + QStringLiteral("bg08.png"));
}

void LyricsViewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);

    QPainterPath face;
    face.addRoundedRect(QRectF(2, 3, width() - 2, height() - 4), 8, 8, Qt::RelativeSize);
    painter.fillPath(face, m_background);

    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    // Centres the block of three lines: a height of 120 and lines of 20 give a top of 30.
    const double top = (height() - 3 * lineHeight) * 0.5;
    const int baseline = int(metrics.ascent() + top);
    const QString line = sampleLine();
    const int x = int((width() - metrics.horizontalAdvance(line)) * 0.5);
    painter.setFont(font());
    painter.setPen(m_text);
    for (int i = 0; i < 3; ++i)
        painter.drawText(x, baseline + i * lineHeight, line);
    painter.setPen(m_highlight);
    // Covers the right characters because sampleLine() begins with productName() and x is the
    // same.
    painter.drawText(x, baseline + lineHeight, productName());
}
