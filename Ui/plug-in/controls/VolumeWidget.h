#pragma once

// A horizontal bar of two labels: the back label (the whole track, or the
// part downloaded so far) and the front label that follows the mouse and
// never runs past the back label. It reports the chosen part as a
// fraction 0..1. The pictures come from style sheets.

#include <QWidget>

namespace Ui {
class VolumeWidget;
}

class VolumeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeWidget(QWidget *parent = nullptr);
    ~VolumeWidget() override;

    void SetBackGround(const QString &back, const QString &front);
    void SetBackGroundValue(int percent);
    void SetValue(qreal fraction);

signals:
    void value(qreal fraction);
    void MouseEvent(bool released);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal fillTo(int x);

    Ui::VolumeWidget *ui;
    bool m_pressed = false;
};
