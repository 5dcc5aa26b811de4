#pragma once

// The tool bar under the local list's tab: Add, Delete, Sort and Play mode,
// each a picture button with its own drop-down panel. Rows become requests
// (add files, a folder, library songs, a network address) or command codes
// for the owner: delete 40-43, sort 50-52, play mode 60-63, auto switch
// list 66/67. While the delete or sort panel opens the bar asks its owner
// for the list's state and reads the answer right after the emission.

#include "app/menus/MenuItemNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class AddUrl;
class ButtonMenu;
class GlobalMenuItem;
class SecondLevel;

class FourButtonMenu : public QWidget
{
    Q_OBJECT

public:
    // Bottom margin a drop-down or the add-URL dialog keeps above the
    // desktop's bottom edge.
    static constexpr int BottomMargin = 110;

    FourButtonMenu(QString folder, QWidget *parent);
    ~FourButtonMenu() override;

    void listIsNull(bool empty) { m_listIsNull = empty; }
    void selectedNull(bool none) { m_selectedNull = none; }
    void onlyOneSong(bool one) { m_onlyOneSong = one; }
    void setCurrentListDelInfo(bool hasDuplicates, bool hasErrorSongs);
    void dealRepeatSong(bool enabled);
    void dealErrorSong(bool enabled);

    void setSortState(int column, int order);
    void setSortItemState(GlobalMenuItem *row, int order);
    void emptyAllSort();

    void setPlayModel(int code);
    void hidePlayModelSelection();
    void setAutoSwitchVisible(bool visible);
    void hideShowAutoSwitch(bool show);

    void setAddMenuEnable(bool enabled);
    void setPlayModelEnable(bool) {}
    void hideFourMenu();
    void controlShowPos(SecondLevel *panel);
    virtual void respChangePic(QString root);

    // Its buttons and panels, for the owner's layout, tests and tools.
    ButtonMenu *addButton() const { return m_addButton; }
    ButtonMenu *delButton() const { return m_delButton; }
    ButtonMenu *sortButton() const { return m_sortButton; }
    ButtonMenu *playModelButton() const { return m_playModelButton; }
    SecondLevel *addPanel() const { return m_addMenu; }
    SecondLevel *delPanel() const { return m_delMenu; }
    SecondLevel *sortPanel() const { return m_sortMenu; }
    SecondLevel *playModelPanel() const { return m_playModelMenu; }
    AddUrl *addUrlDialog() const { return m_addUrl; }
    QString pictureFolder() const { return m_picFolder; }
    bool autoSwitchState() const { return m_autoSwitch; }

public slots:
    void respAddMenuClicked(QString id);
    void respDelMenuClicked(QString id);
    void respSortMenuClicked(QString id);
    void respPlayModelMenuClicked(QString id);
    void respMenuSwitch(QPoint);
    void respMenuCommand(QString caption);
    void respClose();

signals:
    void sendOpenSongPool();
    void sendMenuCommand(int code);
    void sendDelMenuCommand(int code);
    void sendPlayModelMenuCommand(int code);
    void sendAddUrl(QString url, QString song, QString singer);
    void sendAddLocalSongs(QStringList files);
    void sendAddLocalFile(QString folder);
    void sendSelectedItems();
    void sendDelInfo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The drop-down buttons' pictures after a re-skin: the local bar's.
    virtual void changeButtonPictures(const QString &root);
    void showAddUrl();

    QList<ButtonMenu *> buttons() const;
    QList<SecondLevel *> panels() const;

private:
    void openDropDown(ButtonMenu *button);
    void markPlayModel(const char *id, bool autoSwitchEnabled);

    ButtonMenu *m_addButton;
    ButtonMenu *m_delButton;
    ButtonMenu *m_sortButton;
    ButtonMenu *m_playModelButton;
    // A top-level window of its own; deleted with the bar.
    AddUrl *m_addUrl;
    bool m_listIsNull = false;
    bool m_selectedNull = false;
    bool m_onlyOneSong = false;
    bool m_autoSwitch = false;
    SecondLevel *m_addMenu;
    SecondLevel *m_delMenu;
    SecondLevel *m_sortMenu;
    SecondLevel *m_playModelMenu;
    QList<MenuItemNode> m_addNodes;
    QList<MenuItemNode> m_delNodes;
    QList<MenuItemNode> m_sortNodes;
    QList<MenuItemNode> m_playModelNodes;
    QString m_picFolder;
    QString m_currentSortItem;
    int m_sortOrder = 0;
};
