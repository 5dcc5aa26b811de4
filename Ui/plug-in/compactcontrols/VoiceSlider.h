#pragma once

#include <QMenu>
#include <QRect>

class QLabel;
class QPushButton;

// The volume pop-up of the CompactSkinA and BaseToolBar skins: a menu
// without actions that holds a background picture and a bar whose length
// shows the volume. Pressing on the bar and dragging, or releasing anywhere
// in the pop-up, sets the volume (sendCurrentVolumn). The CompactSkinA
// pop-up also holds a mute button (sendSilenceClick).
class VoiceSlider : public QMenu
{
    Q_OBJECT
public:
    enum Variant { CompactSkinA, BaseToolBar };

    explicit VoiceSlider(Variant variant, QWidget *parent = nullptr);
    ~VoiceSlider() override;

    qreal getVolume() const { return m_volume; }
    // Muted look of the mute button (CompactSkinA pop-up only).
    void changeSilencePic(bool muted);

    // The form's widgets, for the skins' placement and for tests.
    QLabel *backgroundLabel() const { return m_background; }
    QLabel *barLabel() const { return m_bar; }
    QPushButton *silenceButton() const { return m_silence; }

public slots:
    void respVolumeChanged(qreal v);
    void respSilence();
    void setVoiceStyle(const QString &unused = QString(), const QString &barStyle = QString(),
                       const QString &backgroundStyle = QString());

signals:
    void sendCurrentVolumn(qreal volume);
    void sendSilenceClick(bool muted = false);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where the bar starts (S), its full length (L) and the positions
    // beyond which a drag (F) or a release (R) counts as full volume.
    struct Geometry {
        int start;
        int length;
        int dragFull;
        int releaseFull;
        QRect hit;
    };

    void retranslate();
    void setBarLength(int length);

    const Geometry m_geometry;
    QLabel *m_background = nullptr;
    QLabel *m_bar = nullptr;
    QPushButton *m_silence = nullptr;
    bool m_muted = false;
    bool m_dragging = false;
    qreal m_volume = 1.0;
};
