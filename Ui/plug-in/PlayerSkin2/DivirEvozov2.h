#pragma once

// The full-size player face of every skin folder but "pottery": a strip
// that the host lays out between 310 and any width and between 100 and 111
// pixels high. The top row carries the window buttons, the user's name and
// the player buttons (with the skin button, which only this face has); the
// bottom row the scrolling title, the speaker, the volume bar and the time
// on the left, and the search line over the play position on the right.
// It paints no background of its own: the host's skin pictures show
// through. The time display and the speaker are spots of the face that its
// own press handler tests, not controls.

#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QTimeLine>

class QLabel;

namespace Ui {
class DivirEvozov2;
}

class DivirEvozov2 : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    static constexpr int TitleScrollPeriodMs = 6000;
    static constexpr int UserNameFullWidth = 105; // names up to this wide are shown whole
    static constexpr int UserNameCutWidth = 95;   // a longer name is cut where it passes this
    static constexpr double DefaultVolume = 0.7;

    // The spots of the face that react to presses, in the face's
    // coordinates where the layout puts them at the height of 111.
    static QRect timeSpot() { return QRect(114, 84, 34, 16); }
    static QRect speakerSpot() { return QRect(12, 85, 20, 17); }

    explicit DivirEvozov2(QWidget *parent = nullptr);
    ~DivirEvozov2() override;

    void SetPix(const QPixmap &picture) override;
    void SetPlayPause(bool playing) override;
    void SetSongName(const QString &title) override;
    void init() override;
    void ShowLyrics(bool shown) override;
    void SetUserName(const QString &name) override;

    static QString GetTimeString(qreal ms);
    // Mutes, or restores the last audible volume when muted.
    void SilenceControl();

public slots:
    void setTotalTime(qint64 ms) override;
    void SetCurrentTime(qint64 ms) override;
    void SetDownLoadValue(int percent) override;
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override;
    void SetVolume(qreal volume) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Qt 5's line edit has no lostFocus() signal: its focus-out event
    // stands in for it. Its resizes keep the search hint as large as it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_SearchButton_clicked();
    void on_PlayButton_clicked(bool checked);
    void ChangeCurrentTime(qreal fraction);
    void SongNameScroll(qreal value);
    void VolumeSet(qreal volume);
    void SetTheLock(bool follow);
    void SearchLostFocus();

private:
    void showMuted(bool muted);
    void retranslate();
    float playedFraction() const;
    QRect hintSpot() const;

    Ui::DivirEvozov2 *ui;
    double m_savedVolume = DefaultVolume;
    int m_position = 0;
    int m_length = 0;
    bool m_elapsedMode = true;
    // Clear while the user holds the progress bar: positions from the
    // program then leave its handle alone and its values do not seek.
    bool m_follow = true;
    QLabel *m_searchHint = nullptr;
    QTimeLine m_titleLine;
};
