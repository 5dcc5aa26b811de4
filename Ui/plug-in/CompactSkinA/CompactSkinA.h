#pragma once

// A third compact player face, shipped although the program never asks for
// it: a bar of 380 x 32 like BaseToolBar that the user drags by any area
// (it cannot be resized), with the window buttons, the ticker lyric strip,
// the transport buttons and a volume button whose pop-up holds the mute
// button.

#include "Ui/plug-in/compactcontrols/CompactBarSkin.h"

namespace Ui {
class CompactSkinA;
}

class CompactSkinA : public CompactBarSkin
{
    Q_OBJECT
public:
    // Where the volume pop-up opens, from the bar's top-left corner.
    static constexpr QPoint PopupOffset{260, 30};

    explicit CompactSkinA(QWidget *parent = nullptr);
    ~CompactSkinA() override;

public slots:
    // Only the pop-up shows the volume; the bar has no mute look.
    void SetVolume(qreal volume) override;
    // The pop-up's mute button: asks for silence or the last volume.
    void respSilence(bool muted);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void retranslate() override;

private slots:
    void on_voice_btn_clicked();

private:
    Ui::CompactSkinA *ui;
};
