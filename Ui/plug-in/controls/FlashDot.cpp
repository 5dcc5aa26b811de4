#include "Ui/plug-in/controls/FlashDot.h"

#include "app/core/BundlePaths.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {
QString playerPicture(const QString &name)
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/Player/") + name);
}
} // namespace

FlashDot::FlashDot(QWidget *parent)
    : QLabel(parent)
{
    init();
}

FlashDot::~FlashDot()
{
    if (m_timerId)
        killTimer(m_timerId);
}

void FlashDot::flashswitch(bool animate)
{
    if (animate == m_animating)
        return;
    m_animating = animate;
    runTimer();
    update();
}

// The frames change only while the song plays and the handle can be seen:
// the timer runs then and only then, so a paused, stopped or hidden player
// does not wake up to draw its still frame again.
void FlashDot::runTimer()
{
    const bool wanted = m_animating && isVisible();
    if (wanted && !m_timerId) {
        m_timerId = startTimer(FrameIntervalMs);
    } else if (!wanted && m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void FlashDot::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    runTimer();
}

void FlashDot::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    runTimer();
}

void FlashDot::init()
{
    // A missing file leaves an empty picture: the handle then draws nothing.
    for (int i = 1; i <= FramePictures; ++i)
        m_frames[i - 1] = QPixmap(playerPicture(QStringLiteral("l%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    m_pressedPicture = QPixmap(playerPicture(QStringLiteral("q_dot.png")));
    m_index = 0;
    m_pressed = false;
    runTimer();
    update();
}

void FlashDot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        m_pressed = true;
        update();
    }
    event->ignore();
}

void FlashDot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        m_pressed = false;
        update();
    }
    event->ignore();
}

void FlashDot::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }
    m_index = (m_index + 1) % FrameSlots;
    update();
}

void FlashDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_pressed)
        painter.drawPixmap(0, 0, m_pressedPicture);
    else if (m_animating)
        painter.drawPixmap(0, 0, m_frames[m_index]);
    else
        painter.drawPixmap(0, 0, m_frames[1]);
}
