#pragma once

#include "app/menus/MenuItemNode.h"

#include <QList>
#include <QMenu>
#include <QString>
#include <QTimer>

class CScrollButton;
class GlobalMenuItem;
class QLabel;

// One owner-drawn pop-up panel, built once from a list of nodes: a row per
// captioned node, a separator line per node with only a picture folder. It
// sizes itself to its widest caption, draws a two-pixel frame, scrolls when
// it holds more rows than the desktop is tall, and relays its rows'
// signals. Its owner places, shows and hides it; it holds no menu actions.
class SecondLevel : public QMenu
{
    Q_OBJECT

public:
    SecondLevel(QList<MenuItemNode> &nodes, QWidget *parent = nullptr);
    ~SecondLevel() override;

    // Rows and lines anywhere below the panel, sub-panels included.
    GlobalMenuItem *getItem(QString id);
    QLabel *getLine(QString name);
    // A row of this panel itself: a sub-panel's rows may be named after the
    // user's lists, and a list may carry a row's name.
    GlobalMenuItem *ownItem(const QString &id) const;

    void setShortCut(QString id, QString text);
    bool itemIsVisible(int index);
    bool itemIsVisible(QString id);
    void setItemHideShow(int index, bool show);
    void restoreLayout();
    void resizeAllItems(double width);
    void setMenuPreIconNull();
    void setBGPic(QString folder);
    void setMenuListPic(QString folder);
    void setPrePic(QString picture);
    void setNextPic(QString picture);
    double calcMaxWidth(QList<MenuItemNode> &nodes);
    void filterCMD(QList<MenuItemNode> nodes);
    void connectSignal() {}
    void paintFrameLine() {}

public slots:
    void respConnectSignal(QString) {}
    void respSetItemEnable(QString id, bool on);
    void respSetItemEnable(QString id) { respSetItemEnable(id, false); }
    void respSetItemEnable(int index, bool on);
    void respSetItemEnable(int index) { respSetItemEnable(index, false); }

signals:
    void sendItemEntered(QString id);
    void sendItemLeft(QString id);
    void sendItemClicked(QString id);
    void sendClickMouse();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void respStartUpScroll();
    void respStopUpScroll();
    void respStartDownScroll();
    void respStopDownScroll();
    void respUpTimeOut();
    void respDownTimeOut();

private:
    void createMenu(QList<MenuItemNode> &nodes);
    void startUpScroll();
    void startDownScroll();
    void moveOwnRowsAndLines(int dy);
    // Shows each separator only between two shown rows, on the top edge of
    // the row below it.
    void showLinesBetweenShownRows();
    // Enter and leave this panel's rows as if the pointer stood at
    // `globalPos`: the pointer events of a cascade all go to its topmost
    // panel, which hands every move on to the others.
    void followPointer(const QPoint &globalPos);

    QLabel *m_backgroundLabel;
    QLabel *m_stripLabel;
    CScrollButton *m_upButton = nullptr;
    CScrollButton *m_downButton = nullptr;
    QList<MenuItemNode> m_cmdnodlist;
    QList<MenuItemNode> m_allNodes;
    QList<int> m_linePositions;
    // This panel's own rows (creation order) and separators; child panels
    // keep theirs.
    QList<GlobalMenuItem *> m_rows;
    QList<QLabel *> m_lines;
    // Rows and separators in node order: exactly one of the two is set.
    struct Piece {
        GlobalMenuItem *row;
        QLabel *line;
    };
    QList<Piece> m_pieces;
    QTimer m_upTimer;
    QTimer m_downTimer;
    bool m_upStop = true;
    bool m_downStop = true;
};
