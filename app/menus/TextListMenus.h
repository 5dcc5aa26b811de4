#pragma once

// Simple menus built from plain lists of caption texts, apart from the
// owner-drawn toolkit: a row label, a row, a panel of rows, a song context
// menu of two such panels, and a list of texts run as a plain QMenu. No
// window of the program makes them.

#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

// The label of one row: a left part, the caption, a right part and, under
// the caption, a background shown while the pointer is on the row.
class NewItemLabel : public QLabel
{
    Q_OBJECT

public:
    NewItemLabel(QString caption, QWidget *parent);
    explicit NewItemLabel(QWidget *parent);

    QLabel *leftPart() const { return m_left; }
    QLabel *rightPart() const { return m_right; }
    QLabel *caption() const { return m_caption; }
    QLabel *hoverBackground() const { return m_hover; }

public slots:
    void changeColor(QColor colour);

protected:
    // Presses and releases go on to the row, which reports the click.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_left;
    QLabel *m_right;
    QLabel *m_caption;
    QLabel *m_hover;
};

// One row holding its label; a release reports the caption.
class Item : public QWidget
{
    Q_OBJECT

public:
    Item(QString caption, QWidget *parent);
    explicit Item(QWidget *parent);
    ~Item() override;

    NewItemLabel *label() const { return m_label; }

signals:
    void sendClickItem(QString caption);
    void enterItem(NewItemLabel *label);
    void leaveItem(NewItemLabel *label);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    NewItemLabel *m_label;
};

// A panel of rows, 25 pixels each, built from a list of texts.
class Menu : public QWidget
{
    Q_OBJECT

public:
    explicit Menu(QWidget *parent);
    Menu(QList<QString> texts, QWidget *parent);
    ~Menu() override;

    void setMenuList(QList<QString> texts);
    QList<Item *> items() const { return m_items; }

signals:
    void sendClickItem(QString caption);
    void enterItem(NewItemLabel *label);
    void leaveItem(NewItemLabel *label);

private:
    QList<Item *> m_items;
};

// A song context menu: a main list opened by a right-button release and a
// second-level list beside the search and add-to rows.
class RightBtnMenu : public QWidget
{
    Q_OBJECT

public:
    explicit RightBtnMenu(QWidget *parent);

    Menu *mainList() const { return m_mainList; }
    Menu *nextList() const { return m_nextList; }

public slots:
    void showNextLevelMenu(NewItemLabel *label);

signals:
    void sendClickEvent(QString caption);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Menu *m_mainList;
    Menu *m_nextList;
    QList<QString> m_texts;
};

// A list of texts run as a plain menu of actions.
class RightMenu : public QWidget
{
    Q_OBJECT

public:
    explicit RightMenu(QWidget *parent);
    RightMenu(QList<QString> texts, QWidget *parent);
    ~RightMenu() override;

    // Runs the menu at the screen's origin; the chosen action or null.
    QAction *createMenu(QList<QString> texts);
    QMenu *menu() const { return m_menu; }

private:
    QMenu *m_menu = nullptr;
};
