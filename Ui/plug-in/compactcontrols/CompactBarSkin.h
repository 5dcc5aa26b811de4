#pragma once

#include "Ui/plug-in/compactcontrols/TickerLyric.h"
#include "Ui/plug-in/compactcontrols/VoiceSlider.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QPoint>

class QPushButton;

// What the two bar-shaped compact skins, BaseToolBar and CompactSkinA,
// have in common: a frameless, translucent top-level bar with the window
// buttons, the ticker lyric strip, the transport buttons and a volume
// pop-up; the same answers to most skin operations; dragging within the
// desktop with the shared stored corner; and the same window events. Each
// skin builds its own form and adds what sets it apart (the resize corner
// and mute button of BaseToolBar, the pop-up's mute button of CompactSkinA).
//
// The form of each skin connects its buttons by name, so the slots of the
// buttons both skins carry live here under their form names.
class CompactBarSkin : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    void SetPix(const QPixmap &picture) override;
    void SetPlayPause(bool playing) override;
    void SetSongName(const QString &title) override;
    void init() override;
    void ShowLyrics(bool shown) override;

    TickerLyric *lyricStrip() const { return m_strip; }
    VoiceSlider *volumePopup() const { return m_popup; }

public slots:
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override;
    void setTotalTime(qint64 ms) override;
    void SetCurrentTime(qint64 ms) override;
    void SetDownLoadValue(int percent) override;
    void respSetLyricColor(const QColor &color);

protected:
    explicit CompactBarSkin(QWidget *parent = nullptr);

    // The form's two widgets that need their variant: the lyric strip
    // ("widget") and the volume pop-up ("slider_widget"), placed as the
    // form places them. The strip lies above the bar's background labels.
    void addStripAndPopup(TickerLyric::Variant stripVariant, const QRect &stripGeometry,
                          VoiceSlider::Variant popupVariant, const QRect &popupGeometry);
    // The rest of the construction, after the skin's own steps: the pop-up
    // hidden, the pause button standing in the play button's place, the
    // window attributes, title and tool-tip look, the strip's and pop-up's
    // signals, and the stored corner.
    void finishConstruction(QPushButton *play, QPushButton *pause);

    // Every press on the bar closes the pop-up; `drag` says whether it
    // starts dragging the bar.
    void beginPress(const QPoint &pressPos, bool drag);
    bool isDragging() const { return m_dragging; }
    QPoint pressPos() const { return m_pressPos; }
    // One drag step: the grabbed point follows the pointer within the
    // desktop, and the corner is stored at once.
    void dragStep(const QMouseEvent *event);
    // A release ends every gesture and stores the corner.
    void endPress();

    void changeEvent(QEvent *event) override;
    // Applies the form's texts again after a language change.
    virtual void retranslate() = 0;

private slots:
    void on_pause_btn_clicked();
    void on_play_btn_clicked();
    void on_pre_btn_clicked();
    void on_close_btn_clicked();
    void on_normalmodel_btn_clicked();
    void on_mini_btn_clicked();
    void on_setting_btn_clicked();
    void on_next_btn_clicked();

private:
    void showPlaying(bool playing);

    TickerLyric *m_strip = nullptr;
    VoiceSlider *m_popup = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_pause = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
};
