#pragma once

// The desktop-lyrics toolbar's small volume bar, 37 x 25: a fill whose width
// shows the volume under a frame picture. Dragging on it or releasing the
// pointer sets the volume by the pointer's place along the bar.

#include <QWidget>

namespace Ui {
class DesktopLyricsVolumeWidget;
}

class DesktopLyricsVolumeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopLyricsVolumeWidget(QWidget *parent = nullptr);
    ~DesktopLyricsVolumeWidget() override;

    // Volumes from 0 to 1 set the fill's width; any other value changes nothing.
    void SetVolume(double volume);

signals:
    void signalVolume(qreal volume);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void volumeAt(int x);

    Ui::DesktopLyricsVolumeWidget *ui;
};
