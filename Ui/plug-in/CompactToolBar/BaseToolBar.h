#pragma once

// The compact player face paired with the full-size skin DivirEvozov2: a
// bar of 380 x 32 that the user drags by any free area and widens by
// pulling its bottom-right corner. It carries the window buttons, the
// ticker lyric strip, the transport buttons, a mute button and the volume
// button, which opens the volume pop-up below the bar's right end.

#include "Ui/plug-in/compactcontrols/CompactBarSkin.h"

#include <QSize>

namespace Ui {
class BaseToolBar;
}

class BaseToolBar : public CompactBarSkin
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 32;
    static constexpr int NarrowestWidth = 380;
    // The last pixels of the bar in both directions pull its corner.
    static constexpr int CornerGrip = 10;

    explicit BaseToolBar(QWidget *parent = nullptr);
    ~BaseToolBar() override;

public slots:
    void SetVolume(qreal volume) override;
    // The mute button's look and tool tip.
    void respSilence(bool muted);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void retranslate() override;

private slots:
    void on_voice_btn_clicked();
    void on_silence_btn_clicked();

private:
    bool inCorner(const QPoint &pos) const;
    int middleWidth() const;
    void emptyBackgroundTexts();

    Ui::BaseToolBar *ui;
    bool m_muted = false;
    bool m_resizing = false;
    QSize m_sizeAtPress;
};
