#pragma once

// The panel under the player face: the local list, the favourite lists and
// the free-listen list as three tabs, each with its song table, the
// favourite list names beside the favourites table, the login and
// empty-list prompts, and a notice line. It switches tabs with a card flip,
// follows the login state and is the one place where the views meet the
// playlist back-end: it makes every connection between them.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

class CMyLoveMenus;
class CPlayListTableView;
class FourButtonMenu;
class ThreeButtonMenu;
class ExpandBtn;
class MainLabelBE;
class MyFavorList;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class SpeciallyEffective;

namespace Ui {
class PlayList;
}

class PlayList : public QWidget
{
    Q_OBJECT
    // Read by the test hooks, which do not link the views.
    Q_PROPERTY(int currentFrame READ currentFrame)
    Q_PROPERTY(int shownRows READ shownRows)

public:
    enum Frame { NoFrame = -1, LocalFrame = 20, FavouritesFrame = 21, FreeListenFrame = 22 };

    PlayList(MainLabelBE *be, QString skin, QWidget *parent);
    ~PlayList() override;

    void setCHPic(QString folder);
    void connectMainLabelBE(MainLabelBE *be);

    QList<int> getSelectedIndex() const;
    QStringList getMyfavoriteAllListName() const;

    // For tests, tools and the test hooks.
    int currentFrame() const { return m_currentFrame; }
    int currentRow() const { return m_currentRow; }
    CPlayListTableView *localTable() const { return m_localTable; }
    FourButtonMenu *localBar() const { return m_fourButtonMenu; }
    CMyLoveMenus *favouritesBar() const { return m_myLoveMenus; }
    ThreeButtonMenu *freeListenBar() const { return m_threeButtonMenu; }
    CPlayListTableView *favoriteTable() const { return m_favoriteTable; }
    CPlayListTableView *freeTable() const { return m_freeTable; }
    CPlayListTableView *shownTable() const;
    int shownRows() const;
    MyFavorList *favorList() const { return m_favorList; }
    ExpandBtn *expandBtn() const { return m_expandBtn; }
    SpeciallyEffective *flip() const { return m_speciallyEffective; }
    QWidget *favouritesArea() const;
    QWidget *loginPrompt() const;
    QWidget *noSongPrompt() const;
    QLabel *noticeLabel() const;
    QPushButton *tabButton(int frame) const;
    // The clock of the notices, for tests.
    static void setNoticeClockForTesting(QTime (*now)());

public slots:
    void respInit(int frame = LocalFrame);
    void respSwitch();
    void slotPressed();
    void slotReverFinished();

    void updateList(QList<MainLabelNode> rows);
    void respAddNodeList(QList<MainLabelNode> rows);
    void respAddOneNode(const MainLabelNode &row);
    void respHideNoSongPromptUI();

    void respSetLoggedIn(bool on);
    void respLogoff(bool ok = true);

    void respShowUpdate();
    void respUpdateOk();
    void respNetWorkState(int code);
    void respUpdateTimer();

    void respExpandClicked(bool expand);
    void respDrag(float dx);
    void respHideMenus();

    void respMenuCommand(QString text);
    void respMenuCommand(int code);
    void respSortMenuCommand(int code);
    void respPlayModelMenuCommand(int code);
    void respSetPlayModel(int code);
    void respGlobalPlayModel(int code);
    void respGlobalType(int code);
    void respSortState(int code, int order);
    void respCheckList();
    void respDelInfo();
    void respSetMoveAddToItemEnabled();
    void respFavoriteListSwitch(int index);
    void respCurrentRow(int row);

    void respBEPlayState(int row, int state);
    void respModifiedTime(MainLabelNode node, int row);
    void respSetTipInfo(MainLabelNode node);
    void respSetMultiSeletion(QList<int> rows);
    void respSetFavoriteList(const QStringList &names);
    void respFavoristListName();
    void respCheckFavorNull();

signals:
    void sendCurrendList(int frame);
    void sendOrderRing(int row);
    void sendSearch(int row, int code);
    void sendOpenFileDir(int row);
    void sendDelete(QList<int> rows, int code);
    void sendSelectedItems(QList<int> rows);
    void sendMenuCommand(int code);
    void sendUpLoadList();
    void sendDownLoadList();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Gives the tables' row menus the favourite list names (read now, when
    // not given); nothing while logged out.
    void giveFavoriteNames(const QList<CPlayListTableView *> &tables, const QStringList &names);
    void giveFavoriteNames(const QList<CPlayListTableView *> &tables);

    void startReverse(int fromFrame, int toFrame);
    QImage getListImage(int frame);
    void setTabStyle(QPushButton *button);
    int frameOf(QObject *tab) const;
    void placeNotice();
    void showNotice(const QString &text);
    void fitTitleColumn(CPlayListTableView *table, int otherWidth);
    // The tool bar of the shown frame: the local or the favourites bar.
    FourButtonMenu *shownBar() const;

    Ui::PlayList *ui;
    // The tool bars of the three frames.
    FourButtonMenu *m_fourButtonMenu = nullptr;
    CMyLoveMenus *m_myLoveMenus = nullptr;
    ThreeButtonMenu *m_threeButtonMenu = nullptr;
    ExpandBtn *m_expandBtn = nullptr;
    int m_currentFrame = NoFrame;
    int m_currentRow = -1;
    QPropertyAnimation *m_sliderAnimation = nullptr;
    QTimer *m_noticeTimer = nullptr;
    QTime m_noticeTime;
    MainLabelBE *m_mainLabelBE = nullptr;
    bool m_isLoggedIn = false;
    bool m_forceSwitch = false;
    int m_favoriteIndex = 0;
    CPlayListTableView *m_localTable = nullptr;
    CPlayListTableView *m_favoriteTable = nullptr;
    CPlayListTableView *m_freeTable = nullptr;
    MyFavorList *m_favorList = nullptr;
    SpeciallyEffective *m_speciallyEffective = nullptr;
    QLabel *m_menuBottomLabel = nullptr;
};
