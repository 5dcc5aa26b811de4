#pragma once

// The disc-shaped buttons of the full-size skin: they hop up while the
// pointer is over their round disc and drop back when it leaves.

#include <QCheckBox>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>

// Where a disc button rests and the circle that lifts it. The circle's
// centre is taken from the width alone, so on a button taller than wide
// it sits in the upper part.
class DiscHop
{
public:
    void take(const QWidget *button);
    bool contains(const QPoint &p) const;
    QPoint position(bool lifted, int lift) const;

private:
    QPoint m_rest;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_radiusSquared = 0;
};

// The hop itself, shared by both kinds of button. The resting place is
// taken at each resize, which first comes when the skin is shown, after
// it has placed its buttons.
template<typename Button>
class DiscButton : public Button
{
public:
    using Button::Button;

    virtual void jump(bool up) = 0;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        Button::resizeEvent(event);
        m_hop.take(this);
    }
    void leaveEvent(QEvent *event) override
    {
        Button::leaveEvent(event);
        jump(false);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_hop.contains(event->pos()))
            jump(true);
        Button::mouseMoveEvent(event);
    }

    DiscHop m_hop;
};

// Play and pause: a two-state button that lifts by 10 pixels.
class FlashPlayButton : public DiscButton<QCheckBox>
{
    Q_OBJECT
public:
    explicit FlashPlayButton(QWidget *parent = nullptr);

public slots:
    void jump(bool up) override;
};

// Previous, next, lyrics and music library: lifts by 8 pixels and tells
// the skin through picture(bool) so that it can change the shadow.
class FlashControlButton : public DiscButton<QPushButton>
{
    Q_OBJECT
public:
    explicit FlashControlButton(QWidget *parent = nullptr);

public slots:
    void jump(bool up) override;

signals:
    void picture(bool lifted);
};
