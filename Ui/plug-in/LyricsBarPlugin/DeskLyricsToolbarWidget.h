#pragma once

// The toolbar of the desktop-lyrics window: 19 picture buttons and a small
// volume bar, the whole of the plug-in libLyricsBarPlugin. Every click goes
// out as one action named after the clicked button; the host answers play
// and mute clicks inside that emission, and the toolbar then shows the look
// of the answer. The chosen lyric colour is remembered under
// "UI_DeskLyrics/colorkey".
//
// The plug-in's root object is the toolbar itself: Qt's plug-in loader
// creates one without a parent and hands out the same object while it
// lives, and a new one after the host destroyed it with its window.

#include "interfaces/DeskLyricsToolbarWidgetInterface.h"

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;
class QSignalMapper;

namespace Ui {
class DeskLyricsToolbarWidget;
}

class DeskLyricsToolbarWidget : public QWidget, public DeskLyricsToolbarWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DeskLyricsToolbarWidgetInterface_iid)
    Q_INTERFACES(DeskLyricsToolbarWidgetInterface)
public:
    explicit DeskLyricsToolbarWidget(QWidget *parent = nullptr);
    ~DeskLyricsToolbarWidget() override;

    QWidget *widget() override;
    void respPlayPause(int status) override;
    void respVolumeChanged(double volume) override;
    void respSetSilence(bool muted) override;
    void setColor(int code) override;

signals:
    // The action lives only during the emission: connect directly.
    void signalWidgetAction(const QAction &action);

public slots:
    // "setVolume" actions show their data on the volume bar.
    void slotWidgetAction(const QAction &action);
    void slotVolumeChanged(qreal volume);

private slots:
    void slotClick(const QString &name);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setBtnToolTips();
    void swapPlayStatus();
    void swapVolumeStatus();
    void swapColor(const QString &text);
    void LoadSetting();
    void showPlayLook(bool play);

    Ui::DeskLyricsToolbarWidget *ui;
    QSignalMapper *m_mapper;
    QString m_color;
    // While set, a click on play shows the pause look (and clears it).
    bool m_playLook = true;
    bool m_muted = false;
};
