#pragma once

#include "app/menus/MenuItemNode.h"
#include "app/menus/MenuRows.h"

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

class SecondLevel;

// The pop-up menu of the player window: a cascade of five owner-drawn
// panels (main, play control, play mode, view, lyrics) offering playback
// control, the play mode, the library and lyrics views, compact mode, the
// settings, minimise and quit. The object itself is never shown.
class GlobalRightMenu : public QMenu
{
    Q_OBJECT

public:
    explicit GlobalRightMenu(QWidget *parent = nullptr);
    ~GlobalRightMenu() override;

    void setMenuShow(QPoint pos);
    void setAllMenuHide();
    void setBGPic(QString folder);
    void setPlayModelShortCut(QString play, QString previous, QString next, QString volumeDown, QString volumeUp,
                              QString mute);
    void setPlayPause(bool playing);
    void setPlayModel(int code);
    void setShowHideSilence(bool on);
    void setShowHideSongPool(bool on);
    void setShowHideDeskTopLyric(bool on);
    void setShowHideDeskTopBoardLyric(bool on);
    void setShowHideEQ(bool on);
    void setAllwayRaise(bool on);

    double recalcMaxWidth(QList<MenuItemNode> rows, QList<QString> texts) const;

    // The panel with that object name, for tests.
    SecondLevel *panel(const QString &objectName) const;

public slots:
    void respEntered(QString objname);
    void respClicked(QString objname);
    void respEnterViewBoard(QString objname);
    void respLeft(QString) {}

signals:
    void sendMiniModel();
    void sendRaise(bool allwaysraise);
    void sendWebpage();
    void sendSetting();
    void sendMix();
    void sendQuit();
    void sendViewSongPool();
    void sendViewEq();
    void sendDeskTopLyric(bool on);
    void sendDeskTopBoardLyric(bool on);
    void sendMenuCommand(int playcmd);
    void sendGlobalPlay();
    void sendGlobalPre();
    void sendGlobalNext();
    void sendGlobalVoice(bool voicestate = true);
    void sendGlobalSilence(bool silence = true);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void respMouseClicked();

private:
    QList<SecondLevel *> panels() const;
    void hidePlayModeMarks();
    void setMark(const QString &id, bool shown);

    QPointer<SecondLevel> m_mainMenu;
    QPointer<SecondLevel> m_playControlMenu;
    QPointer<SecondLevel> m_playModelMenu;
    QPointer<SecondLevel> m_viewBoardMenu;
    QPointer<SecondLevel> m_lyricMenu;

    QList<MenuItemNode> m_mainList;
    QList<MenuItemNode> m_playControlList;
    QList<MenuItemNode> m_playModelList;
    QList<MenuItemNode> m_viewBoardList;
    QList<MenuItemNode> m_lyricList;

    MenuRows::Toggles m_state;
};
