#pragma once

#include <QWidget>

namespace Ui {
class CVoiceSlider;
}

// The inline volume slider of the CompactSkinB strip: a track with two end
// caps, a filled part and a knob button, all of them pictures. The mouse
// moves the knob and reports the volume (0 to 1) with value(qreal);
// SetValue() only shows a volume.
class CVoiceSlider : public QWidget
{
    Q_OBJECT
public:
    explicit CVoiceSlider(QWidget *parent = nullptr);
    ~CVoiceSlider() override;

    void SetValue(double v);
    void SetBackGroundValue(int percent);
    void SetBackGround(const QString &fillStyle, const QString &unused1 = QString(),
                       const QString &unused2 = QString());

signals:
    void value(qreal volume);
    // false after a press, true at a release (before value()).
    void MouseEvent(bool released);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Gesture { Press, Move, Release };

    // Moves the knob under the pointer and returns the volume it stands for.
    qreal placeKnob(int x, Gesture gesture);
    void setFillWidth(int width);
    int knobCentreOffset() const;

    Ui::CVoiceSlider *ui;
    bool m_background = false;
};
