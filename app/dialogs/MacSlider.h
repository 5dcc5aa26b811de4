#pragma once

// A slider whose mouse wheel moves it by a fixed 5 per notch, whatever the
// size of the wheel's delta; the slider's range limits the result.

#include <QSlider>

class MacSlider : public QSlider
{
    Q_OBJECT
public:
    explicit MacSlider(QWidget *parent = nullptr);

    static const int kWheelStep = 5;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
