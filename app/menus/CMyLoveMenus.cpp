/*
 * Adds two toggle buttons to the four drop-downs of the base bar and switches between two layouts
 * by login state. Both toggles share the place at the left, and at most one is meant to show: a
 * click swaps them and tells the owner through sendClicked. Pictures come from the layout tables
 * on a change of login state, and from a new root folder on a change of skin.
 */
#include "app/menus/CMyLoveMenus.h"

#include "app/menus/ButtonMenu.h"

#include <QPushButton>

namespace {

// The base is a path without its ending; _nor.png, _over.png and _click.png are added for the
// three states.
QString toggleStyle(const QString &base)
{
    return QStringLiteral("QPushButton{border-image:url(%1_nor.png);}"
                          "QPushButton:hover{border-image:url(%1_over.png);}"
                          "QPushButton:pressed{border-image:url(%1_click.png);}")
        .arg(base);
}

} // namespace

CMyLoveMenus::CMyLoveMenus(QString folder, QWidget *parent)
    : FourButtonMenu(folder, parent)
{
    const auto makeToggle = [this]() {
        auto *button = new QPushButton(this);
        button->setGeometry(0, 0, 63, 25);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_popOut = makeToggle();
    m_shrink = makeToggle();
    styleToggles(folder + QStringLiteral("/../../Resources/3rd/Playlist/menu/"));
    m_popOut->hide();
    m_shrink->show();
    // Logged-in places, logged-out pictures, until the owner's setLogState.
    const QList<ButtonMenu *> dropDowns = buttons();
    // The first 63 pixels stay free for the toggle, so the drop-downs start at 63, 126, 189 and
    // 252.
    for (int i = 0; i < dropDowns.size(); ++i)
        dropDowns.at(i)->setGeometry(63 * (i + 1), 0, 63, 25);

    connect(m_shrink, &QPushButton::clicked, this, &CMyLoveMenus::slotShrinkClick);
    connect(m_popOut, &QPushButton::clicked, this, &CMyLoveMenus::slotPopOutClick);
}

void CMyLoveMenus::styleToggles(const QString &pictures)
{
    m_popOut->setStyleSheet(toggleStyle(pictures + QStringLiteral("popout_myLove")));
    m_shrink->setStyleSheet(toggleStyle(pictures + QStringLiteral("shrink_myLove")));
}

void CMyLoveMenus::setLogState(bool loggedIn)
{
    if (loggedIn)
        setOnlineLayout();
    else
        setOffLineLayout();
}

// The places are matched to the drop-downs by index, so each table must follow the order of
// buttons(), which must hold at least four. The array reference makes the compiler insist on
// exactly four places.
void CMyLoveMenus::layOut(const Place (&places)[4])
{
    const QList<ButtonMenu *> dropDowns = buttons();
    for (int i = 0; i < 4; ++i) {
        dropDowns.at(i)->setGeometry(places[i].x, 0, places[i].width, 25);
        dropDowns.at(i)->respChangePic(pictureFolder() + QStringLiteral("/Playlist/menu/") +
                                       QLatin1String(places[i].picture));
    }
}

// Without a toggle the drop-downs begin at 0. Each x is the sum of the widths before it: 82, then
// 82 + 76 = 158, then 158 + 80 = 238. A changed width means changing every x after it.
void CMyLoveMenus::setOffLineLayout()
{
    m_popOut->hide();
    m_shrink->hide();
    layOut({{0, 82, "addmenu_nor.png"},
            {82, 76, "delmenu_nor.png"},
            {158, 80, "sortmenu_nor.png"},
            {238, 75, "playmodel_nor.png"}});
}

// Goes back to the shrink button whichever toggle was showing, and sends no signal, so an owner
// that has hidden the column must bring it in line itself.
void CMyLoveMenus::setOnlineLayout()
{
    m_popOut->hide();
    m_shrink->show();
    layOut({{63, 63, "addmenu_myLove_nor.png"},
            {126, 63, "delmenu_myLove_nor.png"},
            {189, 63, "sortmenu_myLove_nor.png"},
            {252, 62, "playmodel_myLove_nor.png"}});
}

// The toggles are swapped before the signal goes out, so a receiver already sees the new state.
void CMyLoveMenus::slotShrinkClick()
{
    m_popOut->show();
    m_shrink->hide();
    emit sendClicked(true);
}

void CMyLoveMenus::slotPopOutClick()
{
    m_shrink->show();
    m_popOut->hide();
    emit sendClicked(false);
}

void CMyLoveMenus::changeButtonPictures(const QString &root)
{
    // The logged-in pictures whatever the layout; the next setLogState puts
    // the layout's own back.
    const QString pictures = root + QStringLiteral("/Playlist/menu/");
    addButton()->respChangePic(pictures + QStringLiteral("addmenu_myLove_nor.png"));
    delButton()->respChangePic(pictures + QStringLiteral("delmenu_myLove_nor.png"));
    sortButton()->respChangePic(pictures + QStringLiteral("sortmenu_myLove_nor.png"));
    playModelButton()->respChangePic(pictures + QStringLiteral("playmodel_myLove_nor.png"));
}

// The base class does not know the toggles, so they are restyled here before it handles the same
// root.
void CMyLoveMenus::respChangePic(QString root)
{
    styleToggles(root + QStringLiteral("/Playlist/menu/"));
    FourButtonMenu::respChangePic(root);
}
