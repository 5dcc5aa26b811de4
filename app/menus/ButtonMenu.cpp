/*
 * Wraps a picture button that is kept as large as the widget and turns its click into a request
 * for a drop-down at a screen point. It opens no menu itself; the receiver of sendClickedMenu
 * does.
 */
#include "app/menus/ButtonMenu.h"

#include "app/menus/NewPushButton.h"

#include <QEvent>

namespace {

// The drop-down opens this far below the button's top edge.
constexpr int kDropDownOffset = 20;

} // namespace

ButtonMenu::ButtonMenu(QString picName, QWidget *parent)
    : QWidget(parent)
    , m_button(nullptr)
    , m_picName(picName)
{
    resize(76, 25);
    setMinimumWidth(0);
    m_button = new NewPushButton(picName, this);
    m_button->move(0, 0);
    m_button->resize(size());
    connect(m_button, &NewPushButton::sendClicked, this, &ButtonMenu::respClicked);
    respChangePic(picName);
}

ButtonMenu::~ButtonMenu()
{
    // A deleted child leaves its parent's list, so QWidget does not delete it a second time.
    delete m_button;
}

void ButtonMenu::respChangePic(QString picName)
{
    m_button->respChangePic(picName);
}

void ButtonMenu::respClicked()
{
    // A button whose top-left corner is at (100,50) on the screen asks for its drop-down at
    // (100,70).
    emit sendClickedMenu(mapToGlobal(QPoint(0, 0)) + QPoint(0, kDropDownOffset));
}

void ButtonMenu::resizeEvent(QResizeEvent *)
{
    m_button->resize(size());
}

void ButtonMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}
