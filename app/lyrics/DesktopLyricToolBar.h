#pragma once

// A toolbar for the desktop lyrics drawn from the skin folder's pictures:
// eighteen picture buttons (previous, play, pause, next, mute, volume, the
// lyrics half a second back and forward, karaoke, five lyric colours,
// settings, lock, back to the lyrics panel, close) and a pop-up volume bar.
// Each click goes out as a command code. It lays itself out for the
// "pottery" and the "deepgray" skin folders, wide or narrow.
//
// The desktop-lyrics window hosts the toolbar plug-in instead; nothing in
// the program creates this one.

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class UserVoiceSlider;

namespace Ui {
class DesktopLyricToolBar;
}

class DesktopLyricToolBar : public QWidget
{
    Q_OBJECT
public:
    // Widths of the two backgrounds of each skin folder.
    static constexpr int NarrowWidth = 142;
    static constexpr int PotteryWidth = 495;
    static constexpr int DeepgrayWidth = 439;

    explicit DesktopLyricToolBar(QWidget *parent = nullptr);
    ~DesktopLyricToolBar() override;

    QString skin() const { return skinPath; }
    bool isMuted() const { return muted; }
    UserVoiceSlider *volumeBar() const;

    // Hides the volume bar, as a press on the toolbar does.
    void MousePress();

signals:
    void sendCommand(int code);
    void sendCurrentVolumn(qreal volume);

public slots:
    void respToolBarClicked();
    void respChangeBGPic(QString path);
    void respPlayPause(int state);
    void respVolumeChanged(qreal volume);
    void respSetSilence(bool silent = false);
    void respSetKaraColor(int colour = 1);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initLayout();
    QPushButton *makeButton(const QString &name);
    void setAllDownTrue();
    void potteryLayout();
    void deepgrayWideLayout();
    void deepgrayNarrowLayout();
    void showBackground(int width, bool wide);
    void applyPictures();
    void applyMutePictures();
    void readLyricSettings();

    Ui::DesktopLyricToolBar *ui;
    QPushButton *preBtn;
    QPushButton *playBtn;
    QPushButton *pauseBtn;
    QPushButton *nextBtn;
    QPushButton *silenceBtn;
    QPushButton *voiceBtn;
    QPushButton *backBtn;
    QPushButton *forwardBtn;
    QPushButton *microphoneBtn;
    QList<QPushButton *> colourBtns;
    QPushButton *settingBtn;
    QPushButton *lockBtn;
    QPushButton *switchBtn;
    QPushButton *closeBtn;
    QString skinPath;
    bool muted = false;
};
