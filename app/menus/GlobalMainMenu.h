/*
 * Declares a cascading menu whose visible parts are separate SecondLevel panels, each tracked by a
 * guarded pointer and paired with a list of row descriptions. Rows are known by string
 * identifiers: the slots that take an id receive the row that was entered or clicked, and the
 * signals carry the resulting command outwards. State flows the other way through the setters,
 * which the owner calls to bring captions, marks and enabled rows in line with the player. The
 * toggles share one m_state.
 */
#pragma once

#include "app/menus/MenuItemNode.h"
#include "app/menus/MenuRows.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

// Only pointers to these two classes appear here, so their full definitions are needed just where
// the pointers are used.
class GlobalMenuItem;
class SecondLevel;

// The main menu of the player window: a cascade of owner-drawn panels
// (main, file, play control, play mode, skin, view board, lyrics, help)
// whose rows reach the player's commands. The object itself is never shown;
// it owns the panels, opens the sub-panels as the pointer moves over the
// rows and turns clicks into its signals.
class GlobalMainMenu : public QMenu
{
    Q_OBJECT

public:
    explicit GlobalMainMenu(QWidget *parent = nullptr);
    ~GlobalMainMenu() override;

    // Folder of the pictures named before setBGPic applies the bundle's:
    // the bundle's Resources/3rd.
    static QString PRE_PATH();

    void setMenuShow(QPoint pos);
    void setAllMenuHide();
    void setBGPic(QString folder);
    // All six texts are plain strings, so the compiler cannot catch a swapped pair; note that
    // volume down comes before volume up.
    void setPlayModelShortCut(QString play, QString previous, QString next, QString volumeDown, QString volumeUp,
                              QString mute);
    void setPlayPause(bool playing);
    void setPlayModel(int code);
    void setCurrentSkin(int skin);
    void setShowHideSilence(bool on);
    void setShowHideSongPool(bool on);
    void setShowHideDeskTopLyric(bool on);
    void setShowHideDeskTopBoardLyric(bool on);
    void setMiniModelEnabled(bool enable);
    void setShowWebSongList(bool enable);
    void setShowDownUpList(bool show);
    void setAllwayRaise(bool) {}
    void setSomeFunctionEnable(bool) {}
    void setPlayModelEnabled(bool enable);
    // Stores the flag and does nothing else: no row or mark is touched by this call.
    void setShowHideEQ(bool on) { m_state.eqShown = on; }
    void hidePlayControl();
    void hidePlayModel();
    void hideSkin();
    void hideViewBoard();
    void hideViewLyricModel();
    void hideHelp();

    // The panel with that object name, for tests and the controller's report.
    SecondLevel *panel(const QString &objectName) const;

public slots:
    void respLogState(bool loggedIn = false);
    // The argument is the playing state, not an error code. Called without one, it passes false,
    // which puts the play row in its not-playing state.
    void respSongError(bool playing = false) { setPlayPause(playing); }
    void respEntered(QString id);
    void respClicked(QString id);
    void respEnterPlayModel(QString id);
    void respEnterViewBoard(QString id);

signals:
    void sendFileAddLocalSong(QString caption);
    void sendFileAddLocalFile(QString caption);
    void sendFileSongPoolSong();
    void sendFileUrlSong(QString caption);
    void sendUpLoadList();
    void sendDownLoadList();
    void sendQuit();
    void sendGlobalPlay();
    void sendGlobalPre();
    void sendGlobalNext();
    // The flag is the direction, true for louder; there is no amount, so the receiver chooses the
    // step.
    void sendGlobalVoice(bool up = true);
    void sendGlobalSilence(bool muted = true);
    void sendMenuCommand(int code);
    void sendSkinSelectedNumber(int skin);
    void sendViewSongPool();
    void sendViewEq(bool on);
    void sendDeskTopLyric(bool on);
    void sendDeskTopBoardLyric(bool on);
    void sendMiniModel();
    void sendRaise(bool on);
    void sendSetting();
    void sendWebpage();
    void sendHelp();
    void sendHelpUseage();
    void sendHelpOnlineUpdate();
    void sendHelpAbout();
    void sendLogIn();
    void sendLogOff();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void respMouseClicked();

private:
    void constructMenu();
    void createFileMenu();
    void createPlayControlMenu();
    void createPlayModel();
    void createSkinMenu();
    void createViewBoard();
    void createLyricMenu();
    void createHelpMenu();
    void connectSignal();
    double recalcMaxWidth(const QHash<QString, QString> &texts) const;

    GlobalMenuItem *row(const QString &id) const;
    void showMark(const QString &id, bool shown);
    void enableRow(const QString &id, bool enable);
    bool underPointer(const QString &id) const;
    QList<SecondLevel *> panels() const;

    // A QPointer turns null when its panel is destroyed, including when a parent panel takes it
    // along, so test it wherever a panel may already be gone.
    QPointer<SecondLevel> m_mainMenu;
    QPointer<SecondLevel> m_fileMenu;
    QPointer<SecondLevel> m_playControlMenu;
    QPointer<SecondLevel> m_playModelMenu;
    QPointer<SecondLevel> m_skinMenu;
    QPointer<SecondLevel> m_viewBoardMenu;
    QPointer<SecondLevel> m_lyricMenu;
    QPointer<SecondLevel> m_helpMenu;

    QList<MenuItemNode> m_mainList;
    QList<MenuItemNode> m_fileList;
    QList<MenuItemNode> m_playControlList;
    QList<MenuItemNode> m_playModelList;
    QList<MenuItemNode> m_skinList;
    QList<MenuItemNode> m_viewBoardList;
    QList<MenuItemNode> m_lyricList;
    QList<MenuItemNode> m_helpList;

    // On/off state of the toggle rows, kept here because a click has to know the current value to
    // ask for the opposite one.
    MenuRows::Toggles m_state;

    QString m_picFolder;
};
