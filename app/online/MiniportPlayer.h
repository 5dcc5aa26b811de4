#pragma once

// The player of an audio clip embedded in a service page: 172 x 55, with
// its own audio engine, play/pause, stop, half-second back and forward, a
// progress track with a knob that slides while the clip plays, and a
// volume bar with a mute icon. Each embedded clip plays on its own,
// independently of the main player.
//
// The clip is opened at its first play (and again after a stop or a new
// address), in the engine's thread: a page never waits for a clip's host,
// and a page that only shows players touches neither the network nor the
// decoders. While an open runs, the player keeps its hands off the engine
// and keeps what the user asks for until the open is done.

#include <QRect>
#include <QUrl>
#include <QWidget>

#include <memory>

class CBassPlayer;
class QPropertyAnimation;

namespace Ui {
class MiniportPlayer;
}

class MiniportPlayer : public QWidget
{
    Q_OBJECT
public:
    MiniportPlayer(const QUrl &url, bool playAtOnce, QWidget *parent = nullptr);
    ~MiniportPlayer() override;

    void setBGPic(const QString &folder);
    // Puts the knob at a fraction 0..1 of its travel; others are ignored.
    void SetSongValue(double fraction);
    // Sets the volume bar to a fraction of its width; the engine is untouched.
    void setVoiceValue(double fraction);
    void controlSilence();
    void changeUrl(const QUrl &url);

    CBassPlayer *engine() const { return m_engine; }
    bool isOpening() const { return m_opening; }
    QPropertyAnimation *animation() const { return m_animation; }
    Ui::MiniportPlayer *form() const { return m_ui.get(); }

    // The volume bar's full extent and the track, in player coordinates.
    static const QRect voicerect;
    static const QRect processrect;
    static constexpr int kKnobWidth = 12;
    static constexpr int kKnobTravel = 140;
    static constexpr int kVoiceWidth = 56;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void respPlay();
    void respPause();
    void respStop();
    void respBackTime();
    void respGoTime();
    void respFinish();
    void respOpened(const QString &source, bool opened);

private:
    // The knob's x for a press at x, kept on the track.
    static int knobPosition(int x);
    void moveKnob(int x);
    void setVoiceWidth(int width);
    void showMuteIcon(bool muted);
    void reconnectPlayButton(void (MiniportPlayer::*slot)());
    QString picture(const QString &file) const;
    static QString buttonStyle(const QString &folder, const QString &set);
    int knobTime() const;
    // Plays a source that has been opened, from the knob's place, with its length on the slider.
    void startPlaying();
    void openClip();
    void applyVolume(double volume);
    // The engine holds the clip's stream and no open runs.
    bool engineReady() const { return m_opened && !m_opening; }

    std::unique_ptr<Ui::MiniportPlayer> m_ui;
    CBassPlayer *m_engine = nullptr;
    QUrl m_url;
    QPropertyAnimation *m_animation = nullptr;
    QString m_folder;
    double m_savedVoiceWidth = 50;
    bool m_knobDrag = false;
    bool m_voiceDrag = false;
    bool m_mutePress = false;
    bool m_initialised = false;   // the audio layer has been asked to start
    bool m_opening = false;       // an open runs in the engine's thread
    bool m_opened = false;        // the engine holds the stream of m_url
    bool m_playWhenOpen = false;
    double m_volume = 1.0;        // the engine's volume, also while it opens
};
