#pragma once

// A song list that keeps its own cells: number, title, artist, time and the
// ring column, and one empty tail row after the songs. It marks the playing,
// paused and unplayable rows, takes audio files dropped from the file
// manager, reorders rows by dragging, opens the row menu and the song card,
// and reports everything to its owner as row numbers and command codes.

#include "app/core/MusicRecords.h"

#include <QIcon>
#include <QItemDelegate>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

class ListRightMenu;
class QLabel;
class TipInfo;

// Paints a row marked unplayable: red text, and the ring picture in the
// ring column.
class CErrorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    CErrorDelegate(QString skinFolder, QObject *parent);

    void setSkinFolder(const QString &skinFolder);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap m_ring;
};

class NewPlayList : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int RingColumn = 4;
    static constexpr int TipTimerInitMs = 1000;
    static constexpr int TipTimerAddMs = 20;

    NewPlayList(QList<QString> names, QWidget *parent);

    // Filling.
    void initList(QList<MainLabelNode> rows);
    void insertNewRow(QString number, QString title, QString artist, QString time);
    void insertNewNode(int row, QString title, QString artist, QString time);
    void changeRowNum(int from);

    // Marks.
    void setPlayState(int row, int type);
    void setErrorSong(int row);
    void setNormalSong(int row);
    void restoreAllColor();

    // Selection.
    QList<int> getMultiSelectedIndex() const;
    void showSelectedItemAtCenter(int row);

    // The menu and the card.
    void setMainMenuItemEnable(QString key, bool shown);
    void setMoveAddToItemEnable(int index, bool enabled);
    void setAddMenuLogInState(bool loggedIn);
    void restoreLayout();
    void setHideTipInfo();
    void setAllHide();

    // Skin and widths.
    void setBGPic(QString folder);
    void setLinePic(QString folder);
    void changeSize(int width, int height);
    void setTwo2One();
    QList<QString> mergeSongAndSinger() const;
    void reSetSongInfor(QList<QString> texts);

    void setLeisureFlag(int flag);
    void setForbinDrop(bool forbid) { m_forbinDrop = forbid; }
    void setCurStyle(int style);
    int calcBackSteps(QList<int> rows, int target) const;
    int getVSBarValue() const { return 0; }
    void setScrollRow(int) {}
    void restoreSBarValue(int value);
    bool filterSongFile(const QList<QUrl> &urls) const;

    // State, for tests and tools.
    int playingRow() const { return m_playingRow; }
    int playingType() const { return m_playingType; }
    int currentSongRow() const { return m_currentSongRow; }
    int fillRow() const { return m_fillRow; }
    int dropRow() const { return m_dropRow; }
    QList<int> errorRows() const { return m_errorRows; }
    QList<QString> favoriteListNames() const { return m_favoriteListNames; }
    bool isAddingRows() const { return m_addingRows; }
    ListRightMenu *rightMenu() const { return m_rightMenu; }
    TipInfo *tipCard() const { return m_tipCard; }
    QLabel *dropLine() const { return m_dropLine; }
    CErrorDelegate *errorDelegate() const { return m_errorDelegate; }

public slots:
    void respAddSong(MainLabelNode row);
    void respAddSongs(QList<MainLabelNode> rows);
    void respBatchAdd(int at, QList<MainLabelNode> rows);
    void respModifiedTime(MainLabelNode row, int index);
    void respDel(QList<int> rows);
    void respClearList();

    void respPlayState(int row, int type);
    void respNext(int);
    void respPre(int);
    void respSetErrorSong(QList<int> rows);
    void respSetNormalSong(QList<int> rows);

    void respItemSelectionChanged();
    void respItemActived(int row, int column);
    void respUpdateMultiSelection(QList<int> rows);

    void itemClick(int row, int column);
    void itemDoubleClicked(int row, int column);
    void respCommand(QString text);
    void respAddTo(int index);
    void respMoveTo(int index);
    void respNoSongAdd();
    void respMyFavoriteList(QList<QString> names);
    void setAllList(QList<QString> names);
    void respMyFavoriteListChanged(QList<MyFavoriteNode> lists);

    void respTipInfo(int row, int column);
    void respSetTipInfo(MainLabelNode row);
    void respTimeEnd();
    void respVerticalBarValueChanged(int);

signals:
    void sendPlay(int row);
    void sendEnterPlay(int row);
    void sendOrderRing(int row);
    void sendDelete(QList<int> rows, int code);
    void sendCommand(QString text);
    void sendSelectedItems(QList<int> rows);
    void sendSongInfo(int row);
    void sendDropFromTo(QList<int> rows, int target);
    void dropFromOther(QList<QUrl> urls, int target);
    void dropFromOther(QUrl url, int target);
    void sendDropEvent();
    void sendAddTo(QList<int> rows, int index);
    void sendMoveTo(QList<int> rows, int index);
    void sendCurrentRow(int row);
    void sendMyFavoriteList();
    void sendUnableItem();
    void sendHideNoSongPromptUI();
    void sendHideMenus();
    void sendLeaveEvent();
    void sendSearch(int row, int code);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Drags the row under the last press as "userformat" (blocks in
    // QDrag::exec); tests replace it.
    virtual void startDrag();
    // The item view's own drag would carry its model format: the list drags
    // only through startDrag() above.
    void startDrag(Qt::DropActions) override {}

private:
    int songRowCount() const;
    bool isSongRow(int row) const;
    int rowPitch();
    bool rowsOverflow();
    int widthLeftForTitle(int less);
    void fitTitleColumn(int rowsToShow);
    void setTextCells(int row, const QString &number, const QString &title, const QString &artist,
                      const QString &time);
    QRect cellRect(int row, int column) const;
    QString skinDir() const;
    void refreshRingIcons();

    QLabel *m_dropLine;
    QLabel *m_tailCover;
    TipInfo *m_tipCard;
    ListRightMenu *m_rightMenu;
    // One delegate serves every row marked unplayable.
    CErrorDelegate *m_errorDelegate = nullptr;
    QTimer m_tipTimer;

    QPoint m_pressPos;
    QIcon m_ringIcon;
    QIcon m_playIcon;
    QIcon m_pauseIcon;
    QList<MyFavoriteNode> m_favoriteNodes;
    QList<QString> m_favoriteListNames;
    QList<int> m_errorRows;
    QList<QString> m_initialNames;
    QString m_skinPath;
    int m_dropRow = 0;
    int m_pressRow = 0;
    int m_fillRow = 0;
    int m_currentSongRow = -1;
    int m_playingRow = -1;
    int m_playingType = -1;
    int m_dragHoverRow = -2;
    int m_curStyle = -1;
    int m_leisureFlag = 1;
    bool m_dragStarted = false;
    bool m_forbinDrop = false;
    bool m_pressOnTail = false;
    bool m_addingRows = true;
};
