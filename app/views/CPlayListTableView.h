#pragma once

// One song list of the playlist panel: the local list (type 1), the
// favourite lists (type 2) or the free-listen list (type 3). It turns
// double-clicks, selections, drags and drops into signals, keeps the row
// that plays expanded under a permanent row widget and covers the row under
// the pointer with a compact one.

#include "app/core/MusicRecords.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QUrl>

class CLoginWarningPrompt;
class CPlayListDelegateUi;
class ListRightMenu;
class QLabel;
class PlayListDelegate;
class PlayListModel;
class TipInfo;

class CPlayListTableView : public QTableView
{
    Q_OBJECT

public:
    enum ListType { LocalList = 1, FavouriteLists = 2, FreeListenList = 3 };
    enum PlayState { Stopped = 0, Playing = 1, Paused = 2, Unplayable = 4 };

    static constexpr int RowHeight = 25;
    static constexpr int PlayingRowHeight = 44;

    CPlayListTableView(QWidget *parent, QList<MainLabelNode> rows, int type);
    ~CPlayListTableView() override;

    void initModel(QList<MainLabelNode> rows, int type);
    // initModel, unless rows is the very list the table shows (an unchanged
    // list handed again): then the model and its rows stay, and only what a
    // new model forgets (the playing row, marks, spans, selection) goes.
    // The shown rows sorted keep the model too, with its rows moved.
    void setRows(QList<MainLabelNode> rows, int type);
    void addSongs(QList<MainLabelNode> rows);
    void modifySongTime(MainLabelNode node, int row);
    void setErrorState(QList<int> rows);
    void clear();

    int rowCount() const;
    int columnCount() const;
    int getRowNumberWidth() const;

    void setPlayState(int row, int state);
    void setSelectedRows(QList<int> rows);
    QList<int> getSelectedRows() const;
    void setBGPic(QString skinFolder);

    // The row menu, the add-to and move-to requests and the hover card.
    void setNetworkState(bool loggedIn) { m_networkState = loggedIn; }
    void respMyFavoriteList(QList<QString> names);
    void setMainMenuItemEnable(QString key, bool visible);
    void setMoveAddToItemEnable(int index, bool enabled);
    void setAddMenuLogInState(bool loggedIn);
    void restoreLayout();
    void respNoSongAdd();
    void respSetTipInfo(MainLabelNode node);
    void setHideTipInfo();
    void setAllHide();

    ListRightMenu *rowMenu() const { return m_menu; }
    TipInfo *tipInfo() const { return m_tipInfo; }
    CLoginWarningPrompt *loginPrompt() const;

    int listType() const { return m_listType; }
    int playingRow() const { return m_playingRow; }
    PlayListModel *playListModel() const { return m_model; }
    PlayListDelegate *playListDelegate() const { return m_delegate; }
    QLabel *dropLine() const { return m_dropLine; }
    // The row widget over row: the playing row's own, or the hover widget
    // while it covers that row; null for none.
    CPlayListDelegateUi *rowWidget(int row) const;

signals:
    void sendPlayPause(int row, int type);
    void sendSelectedItems(QList<int> rows);
    void sendDropFromTo(QList<int> rows, int target);
    void dropFromOther(QList<QUrl> urls, int row);
    void sendOrderRing(int row);
    void sigInfoState(int row, bool paused);
    void sigchangeTotalTime(QString text);
    void sigResize(QSize size);
    void sigSetWhichList(QString type);

    void sendSongInfo(int row);
    void sendCommand(QString caption);
    void sendDelete(QList<int> rows, int code);
    void sendAddTo(QList<int> rows, int target);
    void sendMoveTo(QList<int> rows, int target);
    void sendMyFavoriteList(int row);
    void sendUnableItem();
    void sendCurrentRow(int row);
    void sigLogin();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void updateEditorGeometries() override;

private slots:
    void slotEnteredItem(QModelIndex index);
    void slotHoverEntered(QModelIndex index);
    void slotDoubleClicked(QModelIndex index);
    void slotDoubleClicked(int row, int type);
    void slotChangeRowHeight(int row, bool big);
    void slotLeaveSet();

    void slotTipInfo(QModelIndex index);
    void slotMainMenuCommand(QString caption);
    void slotAddToCommand(int target);
    void slotMoveToCommand(int target);
    void slotAddTo(int row);
    void slotMoveTo(int row);
    void slotSearch(int row);
    void slotDel(int row);
    void slotLoginPrompt(bool login);

private:
    // firstNewRow: after an append, only the rows from there are measured.
    void resetColumnWidth(QSize size, int firstNewRow = -1);
    bool rowsOverflow() const;
    void handTexts(int row);
    void clearSpansExpect(const QList<int> &keep);
    void collapseRow(int row);
    void openRow(int row);
    void coverRow(int row, bool playing);
    void showHoverWidget(int row);
    void hideHoverWidget();
    void setTallRow(int row, int height);
    void scrollToMiddle(int row);
    bool acceptsDrag(const QDropEvent *event) const;
    int dropLineY(int row) const;
    void createMenu();
    // Makes and drops one playing row's widget while the program is idle
    // after start, once per process.
    void warmRowWidget();
    QList<int> rowsForPanel(int buttonRow) const;
    void showLoginPrompt();
    void closeLoginPrompt();

    PlayListModel *m_model = nullptr;
    PlayListDelegate *m_delegate = nullptr;
    // The text columns' delegate: the default one, which can remember the
    // size of each text while the columns are measured.
    class TextCellDelegate;
    TextCellDelegate *m_textDelegate = nullptr;
    int m_listType = LocalList;
    int m_playingRow = -1;
    int m_playState = Stopped;
    int m_hoveredRow = -1;
    QList<int> m_keepOpenRows;
    int m_dragEnterRow = -1;
    int m_mousePressed = -1;
    QLabel *m_dropLine;
    QString m_pictureDir;
    QTimer m_leaveTimer;

    ListRightMenu *m_menu = nullptr;
    // Top-level windows without a parent: the table deletes them.
    TipInfo *m_tipInfo = nullptr;
    QPointer<CLoginWarningPrompt> m_loginPrompt;
    bool m_networkState = false;
    QList<QString> m_favoriteNames;
    int m_addToRow = -1;
    int m_moveToRow = -1;

    // Rows that carry a span and a row widget, and rows not 25 px high: the
    // only rows a reset has to touch.
    // The rows initModel was given, while the model holds just those.
    QList<MainLabelNode> m_shownRows;
    QSet<int> m_openRows;
    QSet<int> m_tallRows;
    // Rows with a persistent editor: the playing row's widget.
    QSet<int> m_editorRows;

    // One compact widget for the row under the pointer, moved from row to
    // row; the rows that a burst of wheel notches or pointer moves passes
    // over are coalesced into the last one (for the card too), taken when
    // the queue is empty.
    CPlayListDelegateUi *m_hoverWidget = nullptr;
    int m_hoverWidgetRow = -1;
    int m_pendingHoverRow = -1;
    QTimer m_hoverTimer;
};
