#pragma once

// The full-size player face of the "pottery" skin folder: window buttons
// and user name on top, song picture, search and settings below them,
// title, mute box and volume, time and play position, and five hopping
// disc buttons with their shadows. It shows what the application pushes
// through the skin interface and reports every user action as one of the
// interface's signals.

#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QPixmap>

class QLabel;
class QTimeLine;

namespace Ui {
class QuzoPlayerUi;
}

class QuzoPlayerUi : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    // The title's viewport ends before the mute box at x 220.
    static constexpr int TitleViewportWidth = 136;
    static constexpr int TitleScrollPeriodMs = 6000;
    static constexpr int TitleScrollIntervalMs = 100;
    static constexpr int UserNameFullWidth = 156;   // names up to this wide are shown whole
    static constexpr int UserNameCutWidth = 146;    // a longer name is cut where it passes this
    static constexpr double DefaultVolume = 0.7;

    explicit QuzoPlayerUi(QWidget *parent = nullptr);
    ~QuzoPlayerUi() override;

    void SetPix(const QPixmap &picture) override;
    void SetPlayPause(bool playing) override;
    void SetSongName(const QString &title) override;
    void init() override;
    void ShowLyrics(bool shown) override;
    void SetUserName(const QString &name) override;

    static QString GetTimeString(double ms);

public slots:
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override;
    void setTotalTime(qint64 ms) override;
    void SetCurrentTime(qint64 ms) override;
    void SetDownLoadValue(int percent) override;
    void SetVolume(qreal volume) override;

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void SilenceControl(bool muted);

private slots:
    void on_SearchButton_clicked();
    void on_PlayButton_clicked(bool checked);
    void VolumeSet(qreal volume);
    void ChangeCurrentTime(qreal fraction);
    void SongNameScroll(qreal value);
    void SetTheLock(bool follow);
    void timeShow();
    void shadowFalsh(bool lifted = true, int unused = 800);
    void revShadowFlash();

private:
    void placeShadows();
    void showShadow(QLabel *label, const QString &picture, QSize size);
    static QString richTip(const QString &text);

    Ui::QuzoPlayerUi *ui;
    qint64 m_position = 0;
    qint64 m_total = 0;
    double m_savedVolume = DefaultVolume;
    bool m_elapsedMode = true;
    bool m_follow = true;
    QTimeLine *m_titleLine = nullptr;
    QLabel *m_currentShadow = nullptr;
    int m_titleWidth = 0;
};
