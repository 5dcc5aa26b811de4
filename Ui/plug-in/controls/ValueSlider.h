#pragma once

// The bars of the second full-size skin: a round handle that the user
// drags or clicks to, over a download fill with a left and a right cap.
// A press or release beyond the downloaded part snaps the handle back
// into it.

#include <QWidget>

namespace Ui {
class ValueSlider;
}

class ValueSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FillMargin = 14;    // the fill spans width - 14 at 100 %
    static constexpr int SnapAllowance = 14; // how far past the fill a press may land

    explicit ValueSlider(QWidget *parent = nullptr);
    ~ValueSlider() override;

    void SetBackGround(const QString &fill, const QString &unused1, const QString &unused2);
    void SetBackGroundValue(int percent);
    void SetValue(qreal fraction);

signals:
    void value(qreal fraction);
    void MouseEvent(bool released);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal placeHandle(int left);
    qreal snapHandleTo(int x);

    Ui::ValueSlider *ui;
    bool m_pictured = false;
};
