#pragma once

// The blinking handle of the play-position slider. It cycles through its
// frame pictures while the song plays, shows a still frame otherwise and
// a pressed picture while held. Presses pass on to the slider, which does
// the dragging.

#include <QLabel>
#include <QPixmap>
#include <array>

class FlashDot : public QLabel
{
    Q_OBJECT
public:
    static constexpr int FrameSlots = 14;   // the last slot stays empty: one dark frame per cycle
    static constexpr int FramePictures = 13;
    static constexpr int FrameIntervalMs = 80;

    explicit FlashDot(QWidget *parent = nullptr);
    ~FlashDot() override;

    void flashswitch(bool animate);
    void init();

    bool isAnimating() const { return m_animating; }
    bool isPressed() const { return m_pressed; }
    int frameIndex() const { return m_index; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void runTimer();

    bool m_animating = false;
    bool m_pressed = false;
    std::array<QPixmap, FrameSlots> m_frames;
    QPixmap m_pressedPicture;
    int m_index = 0;
    int m_timerId = 0;
};
