/*
 * Moves a label inside a narrower widget, which clips it. setText measures the text and starts the
 * time line only when the text is too wide; each tick then passes through scrollSongName, which
 * turns the curve's value into the label's position.
 */
#include "app/views/ScrollText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

namespace {

// One out-and-back movement of a text twice the widget's width.
const int kBaseDurationMs = 4000;
const int kStepMs = 100;

QString labelStyle(const QColor &c, int pointSize, const QString &family)
{
    return QStringLiteral("QLabel{color:rgba(%1,%2,%3,%4);font:%5pt %6;}")
        .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).arg(pointSize).arg(family);
}

} // namespace

ScrollText::ScrollText(QWidget *parent, int pointSize, QColor color)
    : QWidget(parent)
    , m_color(color)
    , m_pointSize(pointSize)
{
    m_timeLine.setDuration(kBaseDurationMs);
    m_timeLine.setUpdateInterval(kStepMs);
    // This curve runs from 0 to 1 and back to 0 within one loop, and a loop count of 0 repeats it
    // forever.
    m_timeLine.setEasingCurve(QEasingCurve::SineCurve);
    m_timeLine.setLoopCount(0);
    connect(&m_timeLine, &QTimeLine::valueChanged, this, &ScrollText::scrollSongName);

    QFont font(QStringLiteral("Lucida Grande"));
    font.setPointSize(pointSize);
    setFont(font);

    m_label = new QLabel(this);
    m_label->setGeometry(0, 0, width(), height());
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setStyleSheet(labelStyle(color, pointSize, QString()));
    m_label->show();
}

void ScrollText::setText(const QString &text)
{
    m_timeLine.stop();
    m_text = text;
    m_label->setText(text);
    // The 5 extra pixels count in the test below, so a 98 pixel text already scrolls in a widget
    // 100 wide.
    m_textWidth = QFontMetrics(font()).horizontalAdvance(text) + 5;
    m_label->move(0, m_label->y());
    m_label->resize(m_textWidth, m_label->height());
    if (width() >= 1 && width() < m_textWidth) {
        // Wider texts get more time: 300 pixels in a widget 100 wide take 12000 ms. The width test
        // above also prevents a division by zero.
        m_timeLine.setDuration(m_textWidth * kBaseDurationMs / width());
        m_timeLine.setCurrentTime(0);
        m_timeLine.start();
    }
}

void ScrollText::setColor(QColor color)
{
    m_color = color;
    // The font shares one style rule with the color, so it must be written again.
    m_label->setStyleSheet(labelStyle(color, m_pointSize, QStringLiteral("\"Lucida Grande\"")));
}

void ScrollText::scrollSongName(qreal value)
{
    // For 300 in 100 the label moves between 0 and -200.
    m_label->move(int((width() - m_textWidth) * value), m_label->y());
}

void ScrollText::resizeEvent(QResizeEvent *event)
{
    // Grows the label to the widget; a wider text keeps its own width.
    if (m_label->width() < width())
        m_label->resize(size());
    QWidget::resizeEvent(event);
}
