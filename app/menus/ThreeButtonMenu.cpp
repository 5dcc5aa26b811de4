/*
 * Runs two drop-down panels and a refresh button, and turns row ids into the numeric codes its
 * owner works with. A button click places and opens one panel and closes the other; a row click
 * closes the panel, moves the mark and emits the code found in the row tables. In the other
 * direction the owner pushes codes through setType and setPlayModel, which change marks and emit
 * no command. The auto change-listen toggle has a flag of its own, m_leisure, kept apart from the
 * mark on its row.
 */
#include "app/menus/ThreeButtonMenu.h"

#include "app/menus/ButtonMenu.h"
#include "app/menus/DropDownSwitch.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/Placement.h"

#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kPlaceholderMark = QStringLiteral("music bank/box in.png");
const char kLeisure[] = "leisurelisten";

using MenuRows::CodedRow;
using MenuRows::codeOf;

// These tables drive the panels' rows, the marks and the codes sent. Rows are found by id and used
// without a null check in several places, so each id here must also be a row of its panel.
const CodedRow kTypeRows[] = {{"hotpop", "热门流行", 70},
                              {"chineseclassic", "中文金曲", 71},
                              {"occidentpop", "欧美流行", 72},
                              {"JapanKoreapop", "日韩风", 73}};
// The codes do not follow the row order: orderplay stands second with 62, listcycle third with 61.
// Look a code up through its id, never by position.
const CodedRow kModeRows[] = {{"singlecycle", "单曲循环", 60},
                              {"orderplay", "顺序播放", 62},
                              {"listcycle", "列表循环", 61},
                              {"randomplay", "随机播放", 63}};

QString changeListenStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    // The three-argument arg() fills all places in one pass, so a percent sign and digit inside a
    // path are not taken for a place marker.
    return QStringLiteral("QPushButton{border-image:url(%1);} QPushButton:hover{border-image:url(%2); } "
                          "QPushButton:pressed{border-image:url(%3); } ")
        .arg(normal, hover, pressed);
}

} // namespace

ThreeButtonMenu::ThreeButtonMenu(QString folder, QWidget *parent)
    : QWidget(parent)
    , m_picFolder(folder)
{
    resize(320, 32);
    // The folder given here is resolved two levels up and into Resources, while respChangePic
    // appends its subfolder directly. The two take different kinds of folder.
    const QString pictures = folder + QStringLiteral("/../../Resources/Playlist/menu/");

    m_changeListen = new QPushButton(this);
    m_changeListen->setGeometry(0, 0, 104, 25);
    m_changeListen->setFocusPolicy(Qt::NoFocus);
    // The hover and disabled pictures are named after the normal one.
    m_changeListen->setStyleSheet(changeListenStyle(pictures + QStringLiteral("updatemenu_free_nor.png"),
                                                    pictures + QStringLiteral("updatemenu_free_nor_h.png"),
                                                    pictures + QStringLiteral("updatemenu_free_nor_d.png")));

    m_typeButton = new ButtonMenu(pictures + QStringLiteral("genremenu_free_nor.png"), this);
    m_typeButton->setGeometry(104, 0, 104, 25);
    m_playModelButton = new ButtonMenu(pictures + QStringLiteral("playmodel_free_nor.png"), this);
    m_playModelButton->setGeometry(208, 0, 104, 25);

    m_typeNodes = MenuRows::nodes(kTypeRows, kPlaceholderMark);
    m_playModelNodes = MenuRows::nodes(kModeRows, kPlaceholderMark);
    // The toggle is added by hand and is not in kModeRows, so the loops over that table leave its
    // mark alone and codeOf does not find it there.
    m_playModelNodes << MenuRows::separator(QStringLiteral("line"), QStringLiteral("pottery"))
                     << MenuRows::node(QString::fromLatin1(kLeisure), QStringLiteral("自动换换听"), kPlaceholderMark);
    m_typeMenu = new SecondLevel(m_typeNodes, this);
    m_playModelMenu = new SecondLevel(m_playModelNodes, this);
    m_typeMenu->setBGPic(QString());
    m_playModelMenu->setBGPic(QString());
    m_typeMenu->move(m_typeButton->x(), m_typeButton->y() + m_typeButton->height());
    m_playModelMenu->move(m_playModelButton->x(), m_playModelButton->y() + m_playModelButton->height());
    hideType();
    hidePlayModelSelection();

    connect(m_changeListen, &QPushButton::clicked, this, &ThreeButtonMenu::respChangeLeisure);
    connect(m_typeButton, &ButtonMenu::sendClickedMenu, this, &ThreeButtonMenu::respTypeClicked);
    connect(m_playModelButton, &ButtonMenu::sendClickedMenu, this, &ThreeButtonMenu::respPlayModelClicked);
    connect(m_typeMenu, &SecondLevel::sendItemClicked, this, &ThreeButtonMenu::respTypeMenuClicked);
    connect(m_playModelMenu, &SecondLevel::sendItemClicked, this, &ThreeButtonMenu::respPlayModelMenuClicked);

    auto *dropDowns = new DropDownSwitch(this);
    // The slots ignore their point and work out the place from the button, so an empty one will
    // do.
    dropDowns->add(m_typeButton, m_typeMenu, [this] { respTypeClicked(QPoint()); });
    dropDowns->add(m_playModelButton, m_playModelMenu, [this] { respPlayModelClicked(QPoint()); });

    // Starting marks, matching codes 70 and 62. Nothing can be connected to this object's signals
    // yet, so the owner has to assume the same start.
    MenuRows::find(m_typeMenu, "hotpop")->setShowHidePreIcon(true);
    MenuRows::find(m_playModelMenu, "orderplay")->setShowHidePreIcon(true);
}

void ThreeButtonMenu::hideType()
{
    for (const CodedRow &typeRow : kTypeRows)
        MenuRows::find(m_typeMenu, typeRow.id)->setShowHidePreIcon(false);
}

void ThreeButtonMenu::hidePlayModelSelection()
{
    for (const CodedRow &modeRow : kModeRows)
        MenuRows::find(m_playModelMenu, modeRow.id)->setShowHidePreIcon(false);
}

// Changes the mark only. The flag that decides between sending 64 and 65 stays as it was.
void ThreeButtonMenu::setLeisureListen(bool on)
{
    MenuRows::find(m_playModelMenu, kLeisure)->setShowHidePreIcon(on);
}

void ThreeButtonMenu::hideTwoMenu()
{
    m_typeMenu->hide();
    m_playModelMenu->hide();
}

void ThreeButtonMenu::mousePressEvent(QMouseEvent *event)
{
    hideTwoMenu();
    QWidget::mousePressEvent(event);
}

void ThreeButtonMenu::respChangeLeisure()
{
    hideTwoMenu();
    emit sendChangeListen();
}

// Opening: one drop-down at a time, below its button.

void ThreeButtonMenu::openBelow(ButtonMenu *button, SecondLevel *panel, SecondLevel *other)
{
    // The panel is a window of its own, so it is placed in screen coordinates, worked out afresh
    // on each opening because the bar may have moved. QRect's bottom is its last row inside: a
    // button at y 100, 25 tall, has bottom 124, and adding 1 puts the panel at 125.
    const QRect anchor(mapToGlobal(button->pos()), button->size());
    panel->move(Placement::below(anchor, anchor.bottomLeft() + QPoint(0, 1), panel->size()));
    if (other->isVisible())
        other->hide();
    panel->show();
}

void ThreeButtonMenu::respTypeClicked(QPoint)
{
    openBelow(m_typeButton, m_typeMenu, m_playModelMenu);
}

void ThreeButtonMenu::respPlayModelClicked(QPoint)
{
    openBelow(m_playModelButton, m_playModelMenu, m_typeMenu);
}

// Choosing.

void ThreeButtonMenu::respTypeMenuClicked(QString id)
{
    // Clearing all marks first keeps at most one genre marked. A click on occidentpop then marks
    // that row and sends 72.
    hideType();
    m_typeMenu->hide();
    GlobalMenuItem *item = m_typeMenu->getItem(id);
    if (!item)
        return;
    item->setShowHidePreIcon(true);
    const int code = codeOf(kTypeRows, id);
    if (code >= 0)
        emit sendTypeCommand(code);
}

void ThreeButtonMenu::respPlayModelMenuClicked(QString id)
{
    m_playModelMenu->hide();
    GlobalMenuItem *item = m_playModelMenu->getItem(id);
    if (id == QLatin1String(kLeisure)) {
        if (!item || !item->getItemEnable()) {
            // A greyed toggle leaves the drop-down open.
            m_playModelMenu->show();
            return;
        }
        // The command follows the state before the click: off sends 64 and turns the flag on, on
        // sends 65 and turns it off. The four mode marks are not touched, as the toggle stands
        // beside a mode and does not replace it.
        const bool wasOn = m_leisure;
        m_leisure = !m_leisure;
        emit sendMenuCommand(wasOn ? 65 : 64);
        item->setShowHidePreIcon(m_leisure);
        return;
    }
    hidePlayModelSelection();
    if (item)
        item->setShowHidePreIcon(true);
    const int code = codeOf(kModeRows, id);
    if (code < 0)
        return;
    // Single and list cycle drop the flag without sending 65, so the next click on the toggle asks
    // for 64. Codes 62 and 63 leave the flag as it is.
    if (code == 60 || code == 61)
        m_leisure = false;
    emit sendMenuCommand(code);
}

// Marks pushed by the owner.

void ThreeButtonMenu::setType(int code)
{
    // A code outside 70 to 73 matches no row and leaves the panel without a mark.
    hideType();
    for (const CodedRow &typeRow : kTypeRows)
        if (typeRow.code == code)
            MenuRows::setMark(m_typeMenu, typeRow.id, true);
}

// Codes 60 to 63 move the mode mark and leave the toggle alone; 64, 65 and 68 act on the toggle
// alone; others do nothing.
void ThreeButtonMenu::setPlayModel(int code)
{
    GlobalMenuItem *leisure = MenuRows::find(m_playModelMenu, kLeisure);
    if (code >= 60 && code <= 63) {
        hidePlayModelSelection();
        for (const CodedRow &modeRow : kModeRows)
            if (modeRow.code == code)
                MenuRows::setMark(m_playModelMenu, modeRow.id, true);
    } else if (code == 64) {
        // Read from the marks as they stand, so the owner must push the mode before 64. With
        // listcycle marked the toggle is greyed and unmarked; with orderplay marked it is enabled
        // and marked.
        const bool cycling =
            MenuRows::find(m_playModelMenu, "singlecycle")->hasPreIcon() || MenuRows::find(m_playModelMenu, "listcycle")->hasPreIcon();
        leisure->setItemEnable(!cycling);
        leisure->setShowHidePreIcon(!cycling);
        m_leisure = true;
    } else if (code == 65) {
        leisure->setItemEnable(true);
        leisure->setShowHidePreIcon(false);
        m_leisure = false;
    } else if (code == 68) {
        // Unlike 65, this greys the row and keeps m_leisure.
        leisure->setItemEnable(false);
        leisure->setShowHidePreIcon(false);
    }
}

// Re-skinning.

void ThreeButtonMenu::respChangePic(QString folder)
{
    m_picFolder = folder;
    const QString pictures = folder + QStringLiteral("/Playlist/menu/");
    m_changeListen->setStyleSheet(changeListenStyle(pictures + QStringLiteral("updatemenu_free_nor.png"),
                                                    pictures + QStringLiteral("updatemenu_free_over.png"),
                                                    pictures + QStringLiteral("updatemenu_free_click.png")));
    m_typeMenu->setBGPic(folder);
    m_playModelMenu->setBGPic(folder);
    m_typeButton->respChangePic(pictures + QStringLiteral("genremenu_free_nor.png"));
    m_playModelButton->respChangePic(pictures + QStringLiteral("playmodel_free_nor.png"));
    const QString mark = pictures + QStringLiteral("current_flag.png");
    for (const CodedRow &typeRow : kTypeRows)
        MenuRows::setMarkPicture(MenuRows::find(m_typeMenu, typeRow.id), mark);
    for (const CodedRow &modeRow : kModeRows)
        MenuRows::setMarkPicture(MenuRows::find(m_playModelMenu, modeRow.id), mark);
    MenuRows::setMarkPicture(MenuRows::find(m_playModelMenu, kLeisure), mark);
}
