/*
 * Builds menus out of caption texts and reports a choice by the caption itself, with no separate
 * ids. A press or release passes from the label to its row; on release the row emits its caption,
 * the panel relays it, and the song menu sends it on from either of its lists. Entering a row of
 * the main list decides whether the second list is filled and shown or stays hidden. The plain
 * menu works apart from all this and hands back the chosen action.
 */
#include "app/menus/TextListMenus.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kRowWidth = 200;
constexpr int kRowHeight = 25;
constexpr int kPanelWidth = 180;

// The main list is built from these two texts and showNextLevelMenu compares captions with them,
// so both places must keep using the same constants.
const QString kSearch = QStringLiteral("在苇音曲库中搜索");
const QString kAddTo = QStringLiteral("添加到");

} // namespace

// The row label.

NewItemLabel::NewItemLabel(QString caption, QWidget *parent)
    : QLabel(parent)
{
    resize(kRowWidth, kRowHeight);
    m_left = new QLabel(QStringLiteral("Pre"), this);
    m_left->setGeometry(0, 0, 25, height());
    m_right = new QLabel(QStringLiteral("end"), this);
    m_right->setGeometry(135, 0, 25, height());
    m_caption = new QLabel(caption, this);
    m_caption->setGeometry(25, 0, 110, height());
    m_hover = new QLabel(this);
    m_hover->setGeometry(rect());
    // Siblings stack in creation order, so without this the hover background would cover the
    // caption. It still lies above the left and right parts.
    m_hover->stackUnder(m_caption);
    m_hover->hide();
}

NewItemLabel::NewItemLabel(QWidget *parent)
    : NewItemLabel(QStringLiteral("default text"), parent)
{
    m_hover->setStyleSheet(QStringLiteral("background-color:rgb(100,0,20);"));
}

// One colour serves both: opaque for the caption, and with an alpha of 80 out of 255 for the hover
// background.
void NewItemLabel::changeColor(QColor colour)
{
    m_caption->setStyleSheet(
        QStringLiteral("color:rgb(%1,%2,%3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    m_hover->setStyleSheet(QStringLiteral("background-color:rgba(%1,%2,%3,80);")
                               .arg(colour.red())
                               .arg(colour.green())
                               .arg(colour.blue()));
}

void NewItemLabel::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}

void NewItemLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}

void NewItemLabel::enterEvent(QEvent *event)
{
    event->accept();
}

void NewItemLabel::leaveEvent(QEvent *event)
{
    event->accept();
}

// The row.

Item::Item(QString caption, QWidget *parent)
    : QWidget(parent)
{
    resize(kRowWidth, kRowHeight);
    m_label = new NewItemLabel(caption, this);
    m_label->move(0, 0);
}

Item::Item(QWidget *parent)
    : QWidget(parent)
{
    resize(kRowWidth, 190);
    m_label = new NewItemLabel(QString(), this);
}

Item::~Item()
{
    delete m_label;
}

void Item::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from going on to the panel and the widget behind it.
    event->accept();
}

void Item::mouseReleaseEvent(QMouseEvent *)
{
    emit sendClickItem(m_label->caption()->text());
}

void Item::enterEvent(QEvent *)
{
    if (m_label->hoverBackground()->isHidden())
        m_label->hoverBackground()->show();
    emit enterItem(m_label);
}

void Item::leaveEvent(QEvent *)
{
    m_label->hoverBackground()->hide();
    emit leaveItem(m_label);
}

// The panel.

Menu::Menu(QWidget *parent)
    : QWidget(parent)
{
}

Menu::Menu(QList<QString> texts, QWidget *parent)
    : QWidget(parent)
{
    setMenuList(texts);
}

// A deleted row takes itself off the panel's child list, so QWidget's own clean-up does not delete
// it again.
Menu::~Menu()
{
    qDeleteAll(m_items);
}

// The old rows die at once, so pointers taken from items() do not outlive this call. Seven texts
// give a panel 175 pixels tall; an empty list gives height 0.
void Menu::setMenuList(QList<QString> texts)
{
    qDeleteAll(m_items);
    m_items.clear();
    resize(kPanelWidth, kRowHeight * texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        auto *item = new Item(texts.at(i), this);
        item->move(0, kRowHeight * i);
        // A child added to a panel that is already on screen stays hidden until it is shown.
        item->show();
        connect(item, &Item::sendClickItem, this, &Menu::sendClickItem);
        connect(item, &Item::enterItem, this, &Menu::enterItem);
        connect(item, &Item::leaveItem, this, &Menu::leaveItem);
        m_items.append(item);
    }
}

// The song context menu.

RightBtnMenu::RightBtnMenu(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RightBtnMenu"));
    resize(600, 400);
    setWindowTitle(QStringLiteral("RightBtnMenu"));
    m_texts = {QStringLiteral("播放"), QStringLiteral("定制彩铃"), QStringLiteral("复制链接"), kSearch, kAddTo,
               QStringLiteral("移动到"), QStringLiteral("删除")};
    m_mainList = new Menu(m_texts, this);
    m_mainList->move(0, 0);
    m_mainList->hide();
    // These connections belong to the single rows and would be lost if the main list were given
    // new texts. The second list is refilled often, so it is connected below through its panel
    // instead.
    for (Item *item : m_mainList->items()) {
        connect(item, &Item::sendClickItem, this, &RightBtnMenu::sendClickEvent);
        connect(item, &Item::enterItem, this, &RightBtnMenu::showNextLevelMenu);
    }
    m_nextList = new Menu(this);
    m_nextList->hide();
    // A choice in the second-level list leaves the same way as the main
    // list's.
    connect(m_nextList, &Menu::sendClickItem, this, &RightBtnMenu::sendClickEvent);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void RightBtnMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_mainList->move(event->pos());
        m_mainList->show();
        return;
    }
    if (m_mainList->isVisible()) {
        m_mainList->hide();
        if (m_nextList->isVisible())
            m_nextList->hide();
    }
    QWidget::mouseReleaseEvent(event);
}

void RightBtnMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}

void RightBtnMenu::showNextLevelMenu(NewItemLabel *label)
{
    m_nextList->hide();
    const QString caption = label->caption()->text();
    // Offset from the main list's top that centres three 25-pixel rows on the entered row. Search
    // is row 3, at 75 to 100, so its list spans 50 to 125; add-to is row 4, so its list starts at
    // 75.
    int below = 0;
    if (caption == kSearch) {
        m_texts = {QStringLiteral("按歌曲"), QStringLiteral("按歌手"), QStringLiteral("按专辑")};
        below = 50;
    } else if (caption == kAddTo) {
        m_texts = {QStringLiteral("播放列表"), QStringLiteral("hi"), QStringLiteral("添加到新列表")};
        below = 75;
    } else {
        return;
    }
    m_nextList->setMenuList(m_texts);
    m_nextList->move(m_mainList->x() + m_mainList->width(), m_mainList->y() + below);
    m_nextList->update();
    if (m_nextList->isHidden())
        m_nextList->show();
}

// The plain menu.

RightMenu::RightMenu(QWidget *parent)
    : QWidget(parent)
{
}

RightMenu::RightMenu(QList<QString> texts, QWidget *parent)
    : QWidget(parent)
{
    // Runs the menu inside the constructor, which returns only once the menu has closed.
    createMenu(texts);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

RightMenu::~RightMenu()
{
    delete m_menu;
}

// The actions belong to this widget and not to the menu, so a returned action stays valid when the
// next call deletes the menu.
QAction *RightMenu::createMenu(QList<QString> texts)
{
    delete m_menu;
    m_menu = new QMenu(this);
    resize(80, kRowHeight * texts.size());
    for (const QString &text : texts)
        m_menu->addAction(new QAction(text, this));
    return m_menu->exec(QPoint(0, 0));
}
