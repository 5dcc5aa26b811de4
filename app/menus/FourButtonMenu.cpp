/*
 * Builds four picture buttons and four panels and ties them together by position: the index of a
 * button in buttons() is the index of its panel in panels(). A click on a row comes back as the
 * row's id, is looked up in the tables below and leaves as a signal. The owner's answers come in
 * through the setters, which enable rows and move the marks. Opening the delete or sort panel
 * depends on the owner setting the three list flags during the sendSelectedItems emission.
 */
#include "app/menus/FourButtonMenu.h"

#include "app/dialogs/AddUrl.h"
#include "app/dialogs/PromptProvider.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/DropDownSwitch.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "platform/desktop/DesktopGeometry.h"
#include "platform/desktop/Placement.h"

#include <QCursor>
#include <QMouseEvent>

namespace {

const QString kMenuFolder = QStringLiteral("/Playlist/menu/");
const QString kCheckMark = QStringLiteral("current_flag.png");

const char kAutoSwitch[] = "autoswitchlist";

using MenuRows::CodedRow;
using MenuRows::codeOf;
using MenuRows::nodes;

// The zeros are not sent anywhere: respAddMenuClicked uses codeOf on this table only to learn
// whether the id belongs to it, and then branches on the id.
const CodedRow kAddRows[] = {{"addlocalsong", "添加本地歌曲...", 0},
                             {"addlocalsongfile", "添加本地歌曲文件夹...", 0},
                             {"addquzosong", "添加苇音曲库歌曲...", 0},
                             {"addnetworksong", "添加网络URL...", 0}};
const CodedRow kDelRows[] = {{"deleteselectionsong", "删除所选歌曲", 40},
                             {"deleterepeatsong", "删除重复歌曲", 41},
                             {"deleteerrorsong", "删除错误歌曲", 42},
                             {"clearcurrentlist", "清空当前列表", 43}};
const CodedRow kSortRows[] = {
    {"sortsongname", "按歌曲名", 50}, {"sortsingername", "按歌手名", 51}, {"sortaddtime", "按添加时间", 52}};
// The position of the rows matters as well as their codes: hideShowAutoSwitch addresses the auto
// switch row as number 4, counted from zero. The codes do not follow the row order, since
// listcycle is the third row but has 61.
const CodedRow kPlayModelRows[] = {{"singlecycle", "单曲循环", 60},
                                   {"orderplay", "顺序播放", 62},
                                   {"listcycle", "列表循环", 61},
                                   {"randomplay", "随机播放", 63},
                                   {"autoswitchlist", "自动切换列表", 66}};

} // namespace

FourButtonMenu::FourButtonMenu(QString folder, QWidget *parent)
    : QWidget(parent)
    , m_picFolder(folder)
{
    resize(322, 30);
    const QString pictures = folder + QStringLiteral("/../../Resources/3rd/Playlist/menu/");
    // The buttons stand edge to edge: 0 + 82 = 82, 82 + 76 = 158 and 158 + 80 = 238, with the last
    // one ending at 313 of the bar's 322 pixels. Changing one width means moving the buttons to
    // its right.
    const auto makeButton = [&](const char *picture, int x, int width) {
        auto *button = new ButtonMenu(pictures + QLatin1String(picture), this);
        button->setGeometry(x, 0, width, 25);
        connect(button, &ButtonMenu::sendClickedMenu, this, &FourButtonMenu::respMenuSwitch);
        return button;
    };
    m_addButton = makeButton("addmenu_nor.png", 0, 82);
    m_delButton = makeButton("delmenu_nor.png", 82, 76);
    m_sortButton = makeButton("sortmenu_nor.png", 158, 80);
    m_playModelButton = makeButton("playmodel_nor.png", 238, 75);

    m_addNodes = nodes(kAddRows);
    m_delNodes = nodes(kDelRows);
    m_sortNodes = nodes(kSortRows);
    m_playModelNodes = nodes(kPlayModelRows, folder + QStringLiteral("/imageminiport/box in.png"));
    m_addMenu = new SecondLevel(m_addNodes, this);
    m_delMenu = new SecondLevel(m_delNodes, this);
    m_sortMenu = new SecondLevel(m_sortNodes, this);
    m_playModelMenu = new SecondLevel(m_playModelNodes, this);
    for (SecondLevel *panel : panels())
        panel->setBGPic(QString());

    // The bar starts with order play marked and auto switch unmarked, which agrees with
    // m_autoSwitch being false. The clearing has to come first or it would take the order play
    // mark away again.
    hidePlayModelSelection();
    MenuRows::find(m_playModelMenu, "orderplay")->setShowHidePreIcon(true);
    MenuRows::find(m_playModelMenu, kAutoSwitch)->setShowHidePreIcon(false);

    auto *dropDowns = new DropDownSwitch(this);
    for (ButtonMenu *button : buttons())
        dropDowns->add(button, panels().at(buttons().indexOf(button)), [this, button] { openDropDown(button); });

    // Built with a null parent, so Qt's parent-child cleanup does not reach it and the destructor
    // has to delete it. It is created once and then only shown and hidden.
    m_addUrl = new AddUrl(nullptr);
    m_addUrl->setCHPic(folder + QStringLiteral("/../../Resources/3rd"));
    m_addUrl->setWindowFlags(Qt::FramelessWindowHint);
    m_addUrl->hide();

    connect(m_addMenu, &SecondLevel::sendItemClicked, this, &FourButtonMenu::respAddMenuClicked);
    connect(m_delMenu, &SecondLevel::sendItemClicked, this, &FourButtonMenu::respDelMenuClicked);
    connect(m_sortMenu, &SecondLevel::sendItemClicked, this, &FourButtonMenu::respSortMenuClicked);
    connect(m_playModelMenu, &SecondLevel::sendItemClicked, this, &FourButtonMenu::respPlayModelMenuClicked);
    connect(m_addUrl, &AddUrl::sendClose, this, &FourButtonMenu::respClose);
    connect(m_addUrl, &AddUrl::sendAddUrl, this, &FourButtonMenu::sendAddUrl);
}

FourButtonMenu::~FourButtonMenu()
{
    delete m_addUrl;
}

QList<ButtonMenu *> FourButtonMenu::buttons() const
{
    // This order must stay the same as in panels(), because openDropDown and the constructor pair
    // the two lists by index.
    return {m_addButton, m_delButton, m_sortButton, m_playModelButton};
}

QList<SecondLevel *> FourButtonMenu::panels() const
{
    return {m_addMenu, m_delMenu, m_sortMenu, m_playModelMenu};
}

// Opening and closing.

void FourButtonMenu::hideFourMenu()
{
    for (SecondLevel *panel : panels())
        panel->hide();
}

void FourButtonMenu::mousePressEvent(QMouseEvent *event)
{
    hideFourMenu();
    // The press goes on to the owner.
    event->ignore();
}

// Shifts a panel that has already been moved to its wished position. On a 1280 by 800 desktop at
// the origin, a 150 by 120 panel at (1200, 600) goes to x = 1280 - 150 = 1130 and y = 800 - 120 -
// 110 = 570.
void FourButtonMenu::controlShowPos(SecondLevel *panel)
{
    if (!panel)
        return;
    // The drop-down's own rule keeps its bottom 110 px above the desktop's
    // bottom; a panel too tall for that still stays whole on the desktop.
    const QRect desktop = Placement::desktopArea();
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    QPoint pos = panel->pos();
    if (pos.x() < desktop.x())
        pos.setX(desktop.x());
    if (pos.x() + panel->width() >= right)
        pos.setX(right - panel->width());
    if (pos.y() < desktop.y())
        pos.setY(desktop.y());
    // Checked after the upper edge, so for a tall panel this result wins and can lie above the
    // desktop: a height of 750 on 800 gives -60, which the final inside() call then has to
    // correct.
    if (pos.y() + panel->height() + BottomMargin >= bottom)
        pos.setY(bottom - panel->height() - BottomMargin);
    panel->move(Placement::inside(QRect(pos, panel->size()), desktop));
}

void FourButtonMenu::respMenuSwitch(QPoint)
{
    // sender() is only set while a signal is being delivered. Called in another way, the cast
    // gives null and openDropDown merely closes the open panels.
    openDropDown(qobject_cast<ButtonMenu *>(sender()));
}

void FourButtonMenu::openDropDown(ButtonMenu *button)
{
    // Runs before the index check, so a null or foreign button still closes whatever is open.
    hideFourMenu();
    const int index = buttons().indexOf(button);
    if (index < 0)
        return;
    SecondLevel *panel = panels().at(index);
    // The panel's corner goes to the button's lower left corner in global coordinates; for the
    // delete button that is the bar's point (82, 25). Its size is used by controlShowPos straight
    // afterwards.
    panel->move(mapToGlobal(QPoint(button->x(), button->y() + button->height())));
    controlShowPos(panel);
    panel->raise();
    panel->show();

    if (panel == m_delMenu) {
        // The owner answers within the emission.
        emit sendSelectedItems();
        // These flags are whatever the owner set during the emission above; a queued connection
        // would leave the values of an earlier opening in use. For a list of one song with nothing
        // selected, the first two rows are disabled and the last two enabled.
        const bool any = !m_listIsNull;
        MenuRows::find(m_delMenu, "deleteselectionsong")->setItemEnable(any && !m_selectedNull);
        MenuRows::find(m_delMenu, "deleterepeatsong")->setItemEnable(any && !m_onlyOneSong);
        MenuRows::find(m_delMenu, "deleteerrorsong")->setItemEnable(any);
        MenuRows::find(m_delMenu, "clearcurrentlist")->setItemEnable(any);
        // Has to follow the four calls above: an answer through setCurrentListDelInfo overwrites
        // the state of the duplicate and error rows, which the general flags set only
        // provisionally.
        emit sendDelInfo();
    } else if (panel == m_sortMenu) {
        emit sendSelectedItems();
        // Sorting needs at least two songs, so an empty list and a single song both disable the
        // three rows.
        const bool sortable = !m_listIsNull && !m_onlyOneSong;
        for (const CodedRow &sortRow : kSortRows)
            MenuRows::find(m_sortMenu, sortRow.id)->setItemEnable(sortable);
    }
}

// Adding.

void FourButtonMenu::showAddUrl()
{
    // Opens the dialog at the pointer, pulled back where it would not fit. On a 1280 by 800 screen
    // with a 300 by 200 dialog, a pointer at (1200, 700) gives x = 1280 - 300 = 980 and y = 800 -
    // 200 - 110 = 490.
    QPoint pos = QCursor::pos();
    pos.setX(qMax(0, pos.x()));
    pos.setY(qMax(0, pos.y()));
    const QRect screen = DesktopGeometry::primaryVirtual();
    if (screen.width() < m_addUrl->width() + pos.x())
        pos.setX(screen.width() - m_addUrl->width());
    if (screen.height() - BottomMargin < m_addUrl->height() + pos.y())
        pos.setY(screen.height() - m_addUrl->height() - BottomMargin);
    m_addUrl->move(pos);
    m_addUrl->show();
}

void FourButtonMenu::respAddMenuClicked(QString id)
{
    GlobalMenuItem *clicked = MenuRows::find(m_addMenu, id);
    // A missing, disabled or foreign row ends here, before the panel is hidden, so such a click
    // leaves the panel open.
    if (!clicked || !clicked->getItemEnable() || codeOf(kAddRows, id) < 0)
        return;
    m_addMenu->hide();
    if (id == QLatin1String("addlocalsong")) {
        const QStringList files = PromptProvider::current()->openFiles(
            this, QStringLiteral("添加本地歌曲"), QStringLiteral("/"),
            tr("song file (*.m4a *.m4b *.m4p *.mp1 *.mp2 *.mp3 *.caf *.aiff *.au *.sd2 *.wav *.snd *.amr *.aac)"));
        if (!files.isEmpty())
            emit sendAddLocalSongs(files);
    } else if (id == QLatin1String("addlocalsongfile")) {
        const QString folder =
            PromptProvider::current()->openFolder(this, QStringLiteral("添加本地歌曲文件夹"), QStringLiteral("/"));
        if (!folder.trimmed().isEmpty())
            emit sendAddLocalFile(folder);
    } else if (id == QLatin1String("addquzosong")) {
        emit sendOpenSongPool();
    } else {
        // Only addnetworksong is left at this point, because the table check above has already
        // turned away unknown ids. A row newly added to kAddRows would land here too unless it
        // gets its own branch.
        showAddUrl();
    }
}

void FourButtonMenu::respMenuCommand(QString caption)
{
    // The caption must match a row's text exactly, including the dots. Going through
    // respAddMenuClicked means that a row disabled by setAddMenuEnable refuses the command on this
    // path as well.
    for (const CodedRow &addRow : kAddRows)
        if (caption == QString::fromUtf8(addRow.caption)) {
            respAddMenuClicked(QString::fromLatin1(addRow.id));
            return;
        }
}

void FourButtonMenu::respClose()
{
    m_addUrl->hide();
}

void FourButtonMenu::setAddMenuEnable(bool enabled)
{
    for (const CodedRow &addRow : kAddRows)
        if (GlobalMenuItem *item = MenuRows::find(m_addMenu, addRow.id))
            item->setItemEnable(enabled);
}

// Deleting.

void FourButtonMenu::respDelMenuClicked(QString id)
{
    GlobalMenuItem *clicked = MenuRows::find(m_delMenu, id);
    const int code = codeOf(kDelRows, id);
    if (!clicked || !clicked->getItemEnable() || code < 0)
        return;
    m_delMenu->hide();
    emit sendDelMenuCommand(code);
}

void FourButtonMenu::setCurrentListDelInfo(bool hasDuplicates, bool hasErrorSongs)
{
    // Sets both rows outright, without looking at the list flags, so the caller must pass false
    // for an empty list.
    dealRepeatSong(hasDuplicates);
    dealErrorSong(hasErrorSongs);
}

void FourButtonMenu::dealRepeatSong(bool enabled)
{
    if (GlobalMenuItem *item = MenuRows::find(m_delMenu, "deleterepeatsong"))
        item->setItemEnable(enabled);
}

void FourButtonMenu::dealErrorSong(bool enabled)
{
    if (GlobalMenuItem *item = MenuRows::find(m_delMenu, "deleteerrorsong"))
        item->setItemEnable(enabled);
}

// Sorting: the bar marks nothing itself; the back-end's answer does.

void FourButtonMenu::respSortMenuClicked(QString id)
{
    if (id != m_currentSortItem && !id.trimmed().isEmpty())
        m_currentSortItem = id;
    // The panel closes and the code goes out only for an enabled row; sortaddtime, for example,
    // sends 52. No mark changes until setSortState is called.
    for (const char *candidate : {"sortsingername", "sortsongname", "sortaddtime"}) {
        GlobalMenuItem *item = MenuRows::find(m_sortMenu, candidate);
        if (id == QLatin1String(candidate) && item && item->getItemEnable()) {
            m_sortMenu->hide();
            emit sendMenuCommand(codeOf(kSortRows, id));
            return;
        }
    }
}

void FourButtonMenu::emptyAllSort()
{
    for (const CodedRow &sortRow : kSortRows)
        if (GlobalMenuItem *item = MenuRows::find(m_sortMenu, sortRow.id))
            item->cancelPreIcon();
}

void FourButtonMenu::setSortState(int column, int order)
{
    // A negative value leaves the present mark alone. A column that is not negative but matches no
    // row clears the marks and sets none.
    if (column < 0 || order < 0 || !m_sortMenu)
        return;
    emptyAllSort();
    for (const CodedRow &sortRow : kSortRows) {
        if (sortRow.code == column) {
            m_currentSortItem = QString::fromLatin1(sortRow.id);
            setSortItemState(MenuRows::find(m_sortMenu, sortRow.id), order);
            return;
        }
    }
}

void FourButtonMenu::setSortItemState(GlobalMenuItem *item, int order)
{
    if (!item)
        return;
    // Remembered so that respChangePic can draw the same mark again from the new folder.
    m_sortOrder = order;
    // 55 and 56 both show the check mark and 57 hides it. Any other order takes the picture away
    // without touching the show flag.
    if (order == 55 || order == 56) {
        item->setPreIcon(m_picFolder + kMenuFolder + kCheckMark);
        item->setShowHidePreIcon(true);
    } else if (order == 57) {
        item->setPreIcon(QString());
        item->setShowHidePreIcon(false);
    } else {
        item->setPreIcon(QString());
    }
}

// Play mode.

void FourButtonMenu::hidePlayModelSelection()
{
    for (const QString &id : MenuRows::playModeRows())
        MenuRows::setMark(m_playModelMenu, id, false);
}

void FourButtonMenu::respPlayModelMenuClicked(QString id)
{
    GlobalMenuItem *clicked = MenuRows::find(m_playModelMenu, id);
    if (!clicked || !clicked->getItemEnable())
        return;
    m_playModelMenu->hide();
    clicked->setShowHidePreIcon(true);
    if (id == QLatin1String(kAutoSwitch)) {
        // Both this line and the code are worked out from the old flag, so the flip must come
        // after them. From off, the row is marked, 66 is chosen and the flag becomes true; the
        // next click sends 67. The flag is already up to date when the signal goes out.
        clicked->setShowHidePreIcon(!m_autoSwitch);
        const int code = m_autoSwitch ? 67 : 66;
        m_autoSwitch = !m_autoSwitch;
        emit sendPlayModelMenuCommand(code);
        return;
    }
    const int code = codeOf(kPlayModelRows, id);
    if (code < 0)
        return;
    hidePlayModelSelection();
    // Only order play (62) and random play (63) leave the auto switch row usable, the same rule as
    // in setPlayModel.
    MenuRows::find(m_playModelMenu, kAutoSwitch)->setItemEnable(code == 62 || code == 63);
    // The owner marks the mode at once through setPlayModel.
    emit sendPlayModelMenuCommand(code);
}

void FourButtonMenu::markPlayModel(const char *id, bool autoSwitchEnabled)
{
    // The results of find are used unchecked, so the id and the auto switch row must exist in the
    // panel.
    MenuRows::find(m_playModelMenu, kAutoSwitch)->setItemEnable(autoSwitchEnabled);
    MenuRows::find(m_playModelMenu, id)->setShowHidePreIcon(true);
}

void FourButtonMenu::setPlayModel(int code)
{
    // These codes must leave before the clearing below, or the current mode would lose its mark.
    if (code == 64 || code == 65 || code == 68)
        return;
    // 66 and 67 turn an option on and off beside the mode, so the mode's mark stays.
    if (code != 66 && code != 67)
        hidePlayModelSelection();
    switch (code) {
    case 60:
        markPlayModel("singlecycle", false);
        break;
    case 61:
        markPlayModel("listcycle", false);
        break;
    case 62:
        markPlayModel("orderplay", true);
        break;
    case 63:
        markPlayModel("randomplay", true);
        break;
    case 66:
    case 67:
        m_autoSwitch = code == 66;
        MenuRows::find(m_playModelMenu, kAutoSwitch)->setShowHidePreIcon(m_autoSwitch);
        break;
    default:
        break;
    }
}

void FourButtonMenu::setAutoSwitchVisible(bool visible)
{
    // The check belongs here because hideShowAutoSwitch uses the row without testing for null.
    if (MenuRows::find(m_playModelMenu, kAutoSwitch))
        hideShowAutoSwitch(visible);
}

void FourButtonMenu::hideShowAutoSwitch(bool show)
{
    GlobalMenuItem *item = MenuRows::find(m_playModelMenu, kAutoSwitch);
    // The enabled state is read before the row is hidden or shown and written back afterwards, so
    // a change of visibility does not decide whether the row can be chosen.
    const bool enabled = item->getItemEnable();
    m_playModelMenu->setItemHideShow(4, show);
    item->setItemEnable(enabled);
}

// Re-skinning.

void FourButtonMenu::changeButtonPictures(const QString &root)
{
    // The root must contain Playlist/menu itself, as kMenuFolder is simply appended; it already
    // has a slash at both ends.
    const QString pictures = root + kMenuFolder;
    m_addButton->respChangePic(pictures + QStringLiteral("addmenu_nor.png"));
    m_delButton->respChangePic(pictures + QStringLiteral("delmenu_nor.png"));
    m_sortButton->respChangePic(pictures + QStringLiteral("sortmenu_nor.png"));
    m_playModelButton->respChangePic(pictures + QStringLiteral("playmodel_nor.png"));
}

void FourButtonMenu::respChangePic(QString root)
{
    // Must be stored first: setSortState at the end reaches setSortItemState, which builds the
    // check mark's path from this member.
    m_picFolder = root;
    changeButtonPictures(root);
    for (const CodedRow &modeRow : kPlayModelRows)
        MenuRows::setMarkPicture(MenuRows::find(m_playModelMenu, modeRow.id), root + kMenuFolder + kCheckMark);
    for (SecondLevel *panel : panels())
        panel->setBGPic(root);
    m_addUrl->setCHPic(root);
    if (m_currentSortItem == QLatin1String("sortsingername")) {
        setSortState(51, m_sortOrder);
    } else if (m_currentSortItem == QLatin1String("sortsongname") || m_currentSortItem == QLatin1String("sortaddtime")) {
        GlobalMenuItem *item = MenuRows::find(m_sortMenu, m_currentSortItem);
        if (item && item->hasPreIcon())
            setSortState(codeOf(kSortRows, m_currentSortItem), m_sortOrder);
    }
}
