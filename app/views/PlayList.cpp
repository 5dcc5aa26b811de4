/*
 * Shows one of three song tables, local, favourites or free-listen, with its own tool bar, and
 * wires them to the back-end. A tab click enters respSwitch, which hides the tables, starts a flip
 * between two grabbed pictures and sets m_currentFrame; slotReverFinished then shows the real
 * widget. m_currentFrame is the shared state that matters most: back-end answers such as new rows
 * or play states name no list, so they go to the table of the frame open when they arrive.
 * m_isLoggedIn decides between the favourites area and the login prompt, and what the row menus
 * offer.
 */
#include "app/views/PlayList.h"

#include "app/menus/CMyLoveMenus.h"
#include "app/menus/FourButtonMenu.h"
#include "app/menus/ThreeButtonMenu.h"

#include "ui_PlayList.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/SpeciallyEffective.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/ExpandBtn.h"
#include "app/views/LoginMyFavorite.h"
#include "app/views/MyFavorList.h"
#include "app/views/NoSongPromptUI.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QtDebug>

namespace {

const int kAnimationMs = 500;
// Serves twice: as the interval of the notice timer and as the least time a timed notice must have
// been up before respUpdateTimer removes it.
const int kNoticeMs = 1000;
// The first width of the names column, and the one respExpandClicked falls back to when the column
// has shrunk to nothing.
const int kNamesWidth = 85;
const int kMenuStripHeight = 26;
// The handle never goes further left, so the names column keeps a width.
const int kHandleMinX = 5;

// Notices read the time through this pointer so that a test can put its own clock in. It is one
// variable for the whole process, so a replacement reaches all panels at once.
QTime (*g_noticeClock)() = &QTime::currentTime;

QString updatingText() { return QStringLiteral("正在更新，请稍后..."); }

// The login prompt finds its pictures from the executable's folder.
QString applicationFolder() { return BundlePaths::path(QStringLiteral("bin")); }

} // namespace

// Passing null puts the real clock back.
void PlayList::setNoticeClockForTesting(QTime (*now)())
{
    g_noticeClock = now ? now : &QTime::currentTime;
}

// Builds all the widgets first and connects them last. The back-end may be null: the panel then
// still switches tabs and runs its menus, but connectMainLabelBE is skipped and nothing is loaded
// or saved through it.
PlayList::PlayList(MainLabelBE *be, QString skin, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PlayList)
{
    // 1. The form.
    ui->setupUi(this);
    setMouseTracking(true);
    ui->pressbtnbg_label->setFocusPolicy(Qt::NoFocus);

    // 2. The tab marker under the tab buttons, and the hover marker.
    ui->slider_label->lower();
    m_sliderAnimation = new QPropertyAnimation(ui->slider_label, "geometry", this);
    m_sliderAnimation->setDuration(kAnimationMs);
    ui->pressbtnbg_label->hide();

    // 3. The tables.
    const auto makeTable = [this](QWidget *parent, int type) {
        // The table's parent differs by caller, so the lambda takes it as an argument; its type
        // tells the table which of the three lists it shows.
        auto *table = new CPlayListTableView(parent, {}, type);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        return table;
    };
    m_localTable = makeTable(this, CPlayListTableView::LocalList);
    // This table is a child of ui->myLoveList, not of the panel. It disappears when that area is
    // hidden, and its coordinates count from the area's corner: y 2 inside an area at y 33 lines
    // up with the other tables at y 35.
    m_favoriteTable = makeTable(ui->myLoveList, CPlayListTableView::FavouriteLists);
    m_freeTable = makeTable(this, CPlayListTableView::FreeListenList);
    m_localTable->setObjectName(QStringLiteral("localTable"));
    m_favoriteTable->setObjectName(QStringLiteral("favoriteTable"));
    m_freeTable->setObjectName(QStringLiteral("freeTable"));

    // 4. The favourites area: the list names and the handle.
    m_favorList = new MyFavorList(be, ui->myLoveList, {});
    m_favorList->resize(kNamesWidth, 100);
    ui->myLoveList->move(2, 33);
    m_favorList->move(1, 2);
    m_expandBtn = new ExpandBtn(ui->myLoveList);
    m_expandBtn->move(kNamesWidth, 0);
    m_expandBtn->setFocusPolicy(Qt::NoFocus);

    // 5. The card flip, over the local table's place.
    m_speciallyEffective = new SpeciallyEffective(this);
    m_speciallyEffective->resize(315, 200);
    m_speciallyEffective->move(m_localTable->pos());
    m_speciallyEffective->hide();
    // The end of the flip is what brings the real table back; until then respSwitch leaves the
    // target hidden.
    connect(m_speciallyEffective, &SpeciallyEffective::finish, this, &PlayList::slotReverFinished);

    // 6. The three tool bars, the local one without the auto-switch item,
    // the free-listen one hidden.
    m_fourButtonMenu = new FourButtonMenu(skin, this);
    m_fourButtonMenu->move(7, 250);
    m_myLoveMenus = new CMyLoveMenus(skin, this);
    m_myLoveMenus->move(7, 248);
    m_myLoveMenus->stackUnder(m_fourButtonMenu);
    m_fourButtonMenu->setAutoSwitchVisible(false);
    m_threeButtonMenu = new ThreeButtonMenu(skin, this);
    m_threeButtonMenu->move(7, 248);
    m_threeButtonMenu->hide();

    // 7. The strip behind the tool bars.
    m_menuBottomLabel = new QLabel(this);
    m_menuBottomLabel->setStyleSheet(QStringLiteral("background-image:url(%1/Playlist/playlistframe/menu_bottombg.png);")
                                         .arg(BundlePaths::thirdPartyDir()));
    m_menuBottomLabel->move(7, 248);
    m_menuBottomLabel->lower();
    m_menuBottomLabel->show();

    // 8. The notice timer, connected once.
    m_noticeTimer = new QTimer(this);
    connect(m_noticeTimer, &QTimer::timeout, this, &PlayList::respUpdateTimer);
    m_currentFrame = NoFrame;

    // 9. First places; the first resize lays the panel out again.
    m_favoriteTable->move(m_expandBtn->x() + m_expandBtn->width(), 35);
    m_favoriteTable->restoreLayout();
    // Starts in the logged-out state. The call touches the three tables, the favourites bar and
    // the names column, so it has to come after all of them have been created.
    respSetLoggedIn(false);
    m_favoriteTable->move(52, 35);
    m_freeTable->move(2, 35);
    m_localTable->move(2, 35);
    m_localTable->resize(290, 214);
    m_freeTable->resize(290, 215);
    m_expandBtn->resize(2, m_favoriteTable->height());

    // 10. The login prompt, from the application folder.
    ui->loginprompt_widget->setCHPic(applicationFolder());
    ui->loginprompt_widget->resize(m_favoriteTable->size());
    ui->loginprompt_widget->move(3, 35);

    // 11.
    m_freeTable->hide();
    ui->myLoveList->hide();
    ui->loginprompt_widget->hide();
    ui->nosongpromptui_widget->hide();
    m_expandBtn->raise();
    ui->loginprompt_widget->raise();
    ui->nosongpromptui_widget->raise();

    // 12. The notice line at the free table's bottom edge.
    ui->success_label->resize(300, 18);
    ui->success_label->move(m_freeTable->x(), m_freeTable->y() + m_freeTable->height() - ui->success_label->height());
    ui->success_label->raise();
    ui->success_label->setAlignment(Qt::AlignCenter);
    ui->success_label->hide();
    ui->playlist_btn->setFocusPolicy(Qt::NoFocus);

    // 13. The panel's own connections, then the back-end's.
    for (QPushButton *tab : {ui->playlist_btn, ui->favorlist_btn, ui->leisure_btn})
        connect(tab, &QPushButton::clicked, this, &PlayList::respSwitch);
    connect(m_expandBtn, &ExpandBtn::sendDrag, this, &PlayList::respDrag);
    connect(m_myLoveMenus, &CMyLoveMenus::sendClicked, this, &PlayList::respExpandClicked);
    // All three tables report to the same slots without saying which one spoke; respCurrentRow and
    // the commands rely on the open frame for that. Play requests skip the panel and go straight
    // to the back-end.
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable}) {
        connect(table, &CPlayListTableView::sendCurrentRow, this, &PlayList::respCurrentRow);
        connect(table, &CPlayListTableView::sendCommand, this,
                QOverload<QString>::of(&PlayList::respMenuCommand));
        if (be)
            connect(table, &CPlayListTableView::sendPlayPause, be, &MainLabelBE::SlotPlay);
    }
    // The two song bars share the FourButtonMenu signals, so one loop serves both; the free-listen
    // bar is another type and is connected on its own below.
    for (FourButtonMenu *bar : {static_cast<FourButtonMenu *>(m_fourButtonMenu), static_cast<FourButtonMenu *>(m_myLoveMenus)}) {
        connect(bar, &FourButtonMenu::sendDelMenuCommand, this, QOverload<int>::of(&PlayList::respMenuCommand));
        connect(bar, &FourButtonMenu::sendMenuCommand, this, &PlayList::respSortMenuCommand);
        connect(bar, &FourButtonMenu::sendPlayModelMenuCommand, this, &PlayList::respPlayModelMenuCommand);
        // The bars read the answers right after these emissions: direct.
        connect(bar, &FourButtonMenu::sendSelectedItems, this, &PlayList::respCheckList, Qt::DirectConnection);
        connect(bar, &FourButtonMenu::sendDelInfo, this, &PlayList::respDelInfo, Qt::DirectConnection);
    }
    connect(m_threeButtonMenu, &ThreeButtonMenu::sendMenuCommand, this, &PlayList::respPlayModelMenuCommand);
    connect(m_favorList, &MyFavorList::sendCheckFavorNull, this, &PlayList::respCheckFavorNull);
    // The prompt's button uses the local table's own way of adding songs, so the panel needs no
    // second one.
    connect(ui->nosongpromptui_widget, &NoSongPromptUI::sendAddSong, m_localTable,
            &CPlayListTableView::respNoSongAdd);
    m_mainLabelBE = be;
    if (be)
        connectMainLabelBE(be);
    ui->favorlist_btn->raise();
    ui->myLoveList->raise();
    ui->leisure_btn->raise();
    m_fourButtonMenu->raise();
}

// Frees the form's table of pointers; the widgets themselves are children of the panel and are
// deleted by QWidget's destructor afterwards.
PlayList::~PlayList()
{
    delete ui;
}

// Runs once, from the constructor, with a back-end that is not null. A second call would double
// the connections, and one click would then delete or add twice.
void PlayList::connectMainLabelBE(MainLabelBE *be)
{
    // Without tracking, a widget gets move events only while a mouse button is down. A QPushButton
    // ignores plain moves, so with tracking on they travel up to mouseMoveEvent, which places the
    // hover marker.
    for (QWidget *widget : {static_cast<QWidget *>(ui->playlist_btn), static_cast<QWidget *>(ui->favorlist_btn),
                            static_cast<QWidget *>(ui->leisure_btn), static_cast<QWidget *>(ui->pressbtnbg_label)})
        widget->setMouseTracking(true);
    for (QPushButton *tab : {ui->playlist_btn, ui->favorlist_btn, ui->leisure_btn})
        connect(tab, &QPushButton::pressed, this, &PlayList::slotPressed);
    for (FourButtonMenu *bar : {static_cast<FourButtonMenu *>(m_fourButtonMenu), static_cast<FourButtonMenu *>(m_myLoveMenus)}) {
        connect(bar, &FourButtonMenu::sendAddLocalSongs, be, &MainLabelBE::SlotAddLocalSong);
        connect(bar, &FourButtonMenu::sendAddLocalFile, be, &MainLabelBE::SlotAddLocalDir);
        connect(bar, &FourButtonMenu::sendOpenSongPool, be, &MainLabelBE::SlotAddLibSong);
        connect(bar, &FourButtonMenu::sendAddUrl, be, &MainLabelBE::SlotAddWebSong);
    }
    connect(this, &PlayList::sendMenuCommand, be, &MainLabelBE::SlotSortSwapMode);
    connect(this, &PlayList::sendSelectedItems, be, &MainLabelBE::SlotSelectedItems);
    connect(this, &PlayList::sendDelete, be, &MainLabelBE::SlotDelete);
    connect(m_threeButtonMenu, &ThreeButtonMenu::sendTypeCommand, be, &MainLabelBE::SlotFreeListenType);
    const QList<CPlayListTableView *> tables{m_localTable, m_favoriteTable, m_freeTable};
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendDelete, be, &MainLabelBE::SlotDelete);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendDropFromTo, be, &MainLabelBE::SlotDrag);
    // The free-listen table is left out: files dropped from outside are added to the local list or
    // to a favourites list.
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable})
        connect(table, &CPlayListTableView::dropFromOther, be, &MainLabelBE::SlotDragAddSong);
    connect(m_threeButtonMenu, &ThreeButtonMenu::sendChangeListen, be, &MainLabelBE::SlotRefreshFreeListenList);
    // The same signal asks the back-end for a new list and puts up the updating notice, which
    // respUpdateOk replaces when SignalFreeListFinished comes.
    connect(m_threeButtonMenu, &ThreeButtonMenu::sendChangeListen, this, &PlayList::respShowUpdate);
    connect(this, &PlayList::sendSearch, be, &MainLabelBE::SlotQueryLib);
    connect(this, &PlayList::sendOrderRing, be, &MainLabelBE::SlotCustomRingTone);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendOrderRing, be, &MainLabelBE::SlotCustomRingTone);
    connect(be, &MainLabelBE::SignalOpenFrame, this, &PlayList::respInit);
    connect(be, &MainLabelBE::SignalMainLabelAddList, this, &PlayList::respAddNodeList);
    connect(be, &MainLabelBE::SignalMainLabelUpdateList, this, &PlayList::updateList);
    connect(be, &MainLabelBE::SignalMainLabelAddOneNode, this, &PlayList::respAddOneNode);
    // The one queued connection: a play state comes after the slot that
    // caused it has returned.
    connect(be, &MainLabelBE::SignalPlay, this, &PlayList::respBEPlayState, Qt::QueuedConnection);
    connect(be, &MainLabelBE::SignalMainLabelUpdateOne, this, &PlayList::respModifiedTime);
    connect(m_favorList, &MyFavorList::sendSwitchList, be, &MainLabelBE::SlotClickFavoriteName);
    // The back-end loads the chosen list, while the panel remembers its index so that the row menu
    // can grey that list as a target.
    connect(m_favorList, &MyFavorList::sendSwitchList, this, &PlayList::respFavoriteListSwitch);
    // A row menu about to open lists the lists as they are now, whatever
    // created, renamed or deleted one since; then its own list is greyed.
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendUnableItem, this, [this, table]() { giveFavoriteNames({table}); });
    // Slots run in the order they were connected, so this must stay after the loop above: the
    // names go into the menu first and the greying works on the fresh items.
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable})
        connect(table, &CPlayListTableView::sendUnableItem, this, &PlayList::respSetMoveAddToItemEnabled);
    connect(m_favorList, &MyFavorList::sendPlayCurrentList, be, &MainLabelBE::SlotPlayFavoriteName);
    connect(m_favorList, &MyFavorList::sendReNameList, be, &MainLabelBE::SlotModifyFavoriteName);
    connect(m_favorList, &MyFavorList::sendAddNewList, be, &MainLabelBE::SlotAddFavoriteName);
    connect(m_favorList, &MyFavorList::sendDeleteList, be, &MainLabelBE::SlotDelFavoriteName);
    connect(m_favorList, &MyFavorList::sendUpLoadList, be, &MainLabelBE::SlotUploadList);
    connect(m_favorList, &MyFavorList::sendDownLoadList, be, &MainLabelBE::SlotDownloadList);
    connect(m_favorList, &MyFavorList::dropTo, be, &MainLabelBE::SlotMoveFavoriteName);
    connect(be, &MainLabelBE::SignalFavoriteList, this, &PlayList::respSetFavoriteList);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendAddTo, be, &MainLabelBE::SlotAddSongToFavoriate);
    for (CPlayListTableView *table : {m_favoriteTable, m_localTable})
        connect(table, &CPlayListTableView::sendMoveTo, be, &MainLabelBE::SlotMoveSongToFavoriate);
    connect(this, &PlayList::sendCurrendList, be, &MainLabelBE::SlotSwapWindowFrame);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendSongInfo, be, &MainLabelBE::SlotCurNode);
    // The second half of the song card: a table asks with sendSongInfo, SlotCurNode looks the song
    // up, and the answer comes back here for the shown table.
    connect(be, &MainLabelBE::SignalCurNode, this, &PlayList::respSetTipInfo);
    connect(be, &MainLabelBE::SignalSelectedItems, this, &PlayList::respSetMultiSeletion);
    connect(be, &MainLabelBE::SignalLogin, this, &PlayList::respSetLoggedIn);
    connect(this, &PlayList::sendUpLoadList, be, &MainLabelBE::SlotUploadList);
    connect(this, &PlayList::sendDownLoadList, be, &MainLabelBE::SlotDownloadList);
    connect(ui->loginprompt_widget, &LoginMyFavorite::sendLogin, be, &MainLabelBE::SlotLogin);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sigLogin, be, &MainLabelBE::SlotLogin);
    // These answers only set the bars' marks. The slots behind them send nothing back, so a mode
    // chosen in a bar does not circle between panel and back-end.
    connect(be, &MainLabelBE::SignalMenuModel, this, &PlayList::respGlobalPlayModel);
    connect(be, &MainLabelBE::SignalMenuFreeListenType, this, &PlayList::respGlobalType);
    connect(be, &MainLabelBE::SignalDelFavoriteName, m_favorList, &MyFavorList::respDeleteList);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendMyFavoriteList, this, &PlayList::respFavoristListName);
    connect(be, &MainLabelBE::SignalFavItemSelected, m_favorList, &MyFavorList::respRestoreLastSelectedList);
    connect(be, &MainLabelBE::SignalLogout, this, &PlayList::respLogoff);
    for (CPlayListTableView *table : tables)
        connect(table, &CPlayListTableView::sendSelectedItems, be, &MainLabelBE::SlotSelectedItems);
    connect(be, &MainLabelBE::SignalFavNameEditStatus, m_favorList, &MyFavorList::respSelectionAndEditItem);
    connect(be, &MainLabelBE::SignalMenuSort, this, &PlayList::respSortState);
    connect(be, &MainLabelBE::SignalNetStatus, this, &PlayList::respNetWorkState);
    connect(this, &PlayList::sendOpenFileDir, be, &MainLabelBE::SlotOpenMusicDir);
    connect(be, &MainLabelBE::SignalFreeListFinished, this, &PlayList::respUpdateOk);
}

// Pictures.

void PlayList::setCHPic(QString)
{
    // Whatever folder the skin names, the pictures come from the bundle.
    const QString p = BundlePaths::thirdPartyDir();
    const QString tableStyle = QStringLiteral(
        "QTableView{border:1px solid transparent;color:rgb(51,51,51);"
        "selection-background-color:rgba(41,164,228,100);}"
        "QToolTip{background-color:rgb(245,245,181);color:black;border:none;}");
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable})
        table->setStyleSheet(tableStyle);
    ui->success_label->setStyleSheet(QStringLiteral("color:rgb(255,255,255);background-color:rgb(255,168,0);"));
    m_favorList->setAlternatingRowColors(false);
    ui->loginprompt_widget->setCHPic(applicationFolder());
    ui->nosongpromptui_widget->setBGPic(p);
    m_expandBtn->setCHPic(p);
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable})
        table->setBGPic(p);
    m_favorList->setBGPic(p);
    m_fourButtonMenu->respChangePic(p);
    m_myLoveMenus->respChangePic(p);
    m_threeButtonMenu->respChangePic(p);
    const int handleEnd = m_expandBtn->x() + m_expandBtn->width();
    // The table begins where the handle ends, so a handle at 85 that is 2 wide puts it at x 87.
    // The next resize sets the full geometry again.
    m_favoriteTable->move(handleEnd, 2);
    m_favoriteTable->resize(width() - handleEnd + 2, m_favoriteTable->height());
}

// The argument is unused: all three tabs get their normal picture, and the open one is told apart
// by the slider under it. The marker's picture set here is replaced by the hover and press
// handlers.
void PlayList::setTabStyle(QPushButton *)
{
    const QString b = BundlePaths::thirdPartyDir() + QStringLiteral("/Playlist/playlistframe/");
    ui->playlist_btn->setStyleSheet(QStringLiteral("background-image:url(%1playlist_nor.png);border:none;").arg(b));
    ui->favorlist_btn->setStyleSheet(QStringLiteral("background-image:url(%1mylovelist_nor.png);border:none;").arg(b));
    ui->leisure_btn->setStyleSheet(QStringLiteral("background-image:url(%1freelist_nor.png);border:none;").arg(b));
    ui->slider_label->setStyleSheet(QStringLiteral("background-image:url(%1slider_nor.png);").arg(b));
    ui->pressbtnbg_label->setStyleSheet(QStringLiteral("background-image:url(%1slider_click.png);").arg(b));
}

// Layout.

void PlayList::fitTitleColumn(CPlayListTableView *table, int otherWidth)
{
    int width = table->width() - otherWidth;
    if (table->rowCount() > 0 && table->rowCount() * table->rowHeight(0) > table->height())
        width -= table->verticalScrollBar()->sizeHint().width();
    table->setColumnWidth(1, width);
    table->viewport()->update();
}

// Lays out everything from the panel's new size. The order matters: the handle is placed from the
// names column, the favourites table from the handle, and the prompts, the notice and the flip
// from the tables, so each has to follow what it reads.
void PlayList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_localTable->move(3, 35);
    m_freeTable->move(3, 35);
    // The strip overlaps the tables' last pixel row, so it has to lie above them to cover their
    // transparent border.
    for (QWidget *widget : {static_cast<QWidget *>(m_localTable), static_cast<QWidget *>(m_favoriteTable),
                            static_cast<QWidget *>(m_favorList), static_cast<QWidget *>(m_freeTable)})
        widget->stackUnder(m_menuBottomLabel);

    for (QWidget *bar : {static_cast<QWidget *>(m_fourButtonMenu), static_cast<QWidget *>(m_myLoveMenus),
                         static_cast<QWidget *>(m_threeButtonMenu)})
        bar->move(3, h - 25);
    // The strip reaches one row higher, over the tables' transparent bottom
    // border: what lies beneath the panel (the advert banner sits under its
    // bottom) must not show through between a table and its tool bar.
    m_menuBottomLabel->setGeometry(2, h - kMenuStripHeight - 1, m_fourButtonMenu->width() - 10, kMenuStripHeight + 1);

    // The tabs take 35 pixels at the top and the strip 26 at the bottom. A panel 300 high gives
    // tables of 239, from y 35 to 273; the strip starts at 300 - 26 - 1 = 273 and so covers that
    // last row.
    const int tableHeight = h - 35 - kMenuStripHeight;
    m_localTable->resize(w - 9, tableHeight);
    m_freeTable->resize(w - 9, tableHeight);
    ui->myLoveList->resize(w - 9, tableHeight);
    m_favorList->resize(m_favorList->width(), tableHeight);
    // The names column's width decides where the handle goes, which is why respDrag stores a
    // dragged position as that width: it survives a resize.
    m_expandBtn->setGeometry(m_favorList->width(), 0, 2, tableHeight);
    const int handleEnd = m_expandBtn->x() + m_expandBtn->width();
    // In a panel 300 wide with names of 85 and a handle of 2, the table starts at 87 and is 300 -
    // 87 - 10 = 203 wide.
    m_favoriteTable->setGeometry(handleEnd, 2, w - handleEnd - 10, tableHeight);

    if (m_favoriteTable->rowCount() > 0 &&
        m_favoriteTable->rowCount() * m_favoriteTable->rowHeight(0) > m_favoriteTable->height())
        m_favoriteTable->setColumnWidth(1, m_favoriteTable->columnWidth(1) -
                                               m_favoriteTable->verticalScrollBar()->sizeHint().width());
    m_favoriteTable->viewport()->update();
    int others = 0;
    // Column 1 is missing on purpose: it is the title that takes the remaining width. Columns the
    // table does not have count as 0.
    for (int column : {0, 2, 3, 4})
        others += column < m_freeTable->columnCount() ? m_freeTable->columnWidth(column) : 0;
    fitTitleColumn(m_freeTable, others);

    ui->loginprompt_widget->resize(m_localTable->size());
    ui->nosongpromptui_widget->resize(m_localTable->size());
    ui->nosongpromptui_widget->move(3, m_localTable->y());
    // Has to come after the free table was resized, because it reads that table's position and
    // size.
    placeNotice();
    m_speciallyEffective->setGeometry(m_localTable->geometry());
}

// Tabs.

int PlayList::frameOf(QObject *tab) const
{
    if (tab == ui->playlist_btn)
        return LocalFrame;
    if (tab == ui->favorlist_btn)
        return FavouritesFrame;
    if (tab == ui->leisure_btn)
        return FreeListenFrame;
    return NoFrame;
}

// The reverse of frameOf; null for NoFrame and unknown numbers, so respInit must test the result.
QPushButton *PlayList::tabButton(int frame) const
{
    switch (frame) {
    case LocalFrame: return ui->playlist_btn;
    case FavouritesFrame: return ui->favorlist_btn;
    case FreeListenFrame: return ui->leisure_btn;
    default: return nullptr;
    }
}

// Works as a slot of the tab buttons, since it depends on sender(). A click on the open tab simply
// shows its widget again; a click on another starts the flip and leaves the target hidden until
// slotReverFinished. All menus, cards and tables are put away first so that nothing of the old
// frame stays on top.
void PlayList::respSwitch()
{
    auto *tab = qobject_cast<QPushButton *>(sender());
    const int frame = frameOf(tab);
    if (frame == NoFrame)
        return;
    m_fourButtonMenu->hideFourMenu();
    m_myLoveMenus->hideFourMenu();
    m_threeButtonMenu->hideTwoMenu();

    m_localTable->hide();
    m_freeTable->hide();
    ui->myLoveList->hide();
    ui->loginprompt_widget->hide();
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable})
        table->setAllHide();
    m_favorList->respSetAllMenuHide();

    // A click during a slide stops it where it is; the new slide then starts from that place,
    // because its start value is the slider's present geometry.
    if (m_sliderAnimation->state() == QAbstractAnimation::Running)
        m_sliderAnimation->stop();
    m_myLoveMenus->setLogState(m_isLoggedIn);

    switch (frame) {
    case LocalFrame:
        // m_currentFrame still holds the frame being left here and is what the flip starts from,
        // so it must not be changed before this switch is done. When the local tab is clicked
        // again, the empty-list prompt keeps its state.
        if (m_currentFrame == LocalFrame)
            m_localTable->show();
        else
            startReverse(m_currentFrame, LocalFrame);
        m_fourButtonMenu->show();
        m_myLoveMenus->hide();
        m_threeButtonMenu->hide();
        ui->pressbtnbg_label->hide();
        break;
    case FavouritesFrame:
        ui->nosongpromptui_widget->hide();
        m_fourButtonMenu->hide();
        // Here the bar is told whether there are any lists at all, by the rows of the names
        // column, not whether the open list has songs.
        m_myLoveMenus->listIsNull(m_favorList->rowCount() == 0);
        m_myLoveMenus->show();
        ui->pressbtnbg_label->hide();
        if (m_currentFrame != FavouritesFrame) {
            startReverse(m_currentFrame, FavouritesFrame);
        } else if (m_isLoggedIn) {
            // A collapsed names column has its handle at x 0, and one dragged fully left at 5. In
            // both cases the column stays hidden when the area is shown again.
            if (m_expandBtn->x() > kHandleMinX)
                m_favorList->show();
            ui->myLoveList->show();
            m_myLoveMenus->setPlayModelEnable(true);
            ui->loginprompt_widget->hide();
        } else {
            ui->loginprompt_widget->show();
            m_myLoveMenus->setPlayModelEnable(false);
        }
        m_threeButtonMenu->hide();
        break;
    case FreeListenFrame:
        ui->nosongpromptui_widget->hide();
        if (m_currentFrame == FreeListenFrame)
            m_freeTable->show();
        else
            startReverse(m_currentFrame, FreeListenFrame);
        m_fourButtonMenu->hide();
        m_myLoveMenus->hide();
        m_threeButtonMenu->show();
        ui->pressbtnbg_label->hide();
        break;
    }

    m_sliderAnimation->setStartValue(ui->slider_label->geometry());
    QRect end = ui->slider_label->geometry();
    // Only the left edge changes, so the slider moves sideways and keeps its height and width.
    end.moveLeft(tab->x());
    m_sliderAnimation->setEndValue(end);
    m_sliderAnimation->start();

    // A repeated click ends here and tells the back-end nothing. respInit sets m_forceSwitch to
    // get past this test, so that the first frame is announced even if it is the current one.
    if (frame == m_currentFrame && !m_forceSwitch)
        return;
    m_forceSwitch = false;
    // The order of these steps counts. The selection is read while m_currentFrame still names the
    // list being left; the frame is then changed before sendCurrendList, because the back-end may
    // answer that signal at once with rows, and updateList puts them in the current frame's table.
    emit sendSelectedItems(getSelectedIndex());
    m_currentFrame = frame;
    emit sendCurrendList(frame);
    setTabStyle(tab);
}

// Opens a frame on the back-end's behalf by clicking its tab, which runs respSwitch before click()
// returns. The frame is stored again afterwards because click() does nothing on a disabled button
// and because an unknown number has no tab; shownTable then gives null for such a number.
void PlayList::respInit(int frame)
{
    if (QPushButton *tab = tabButton(frame)) {
        m_forceSwitch = true;
        tab->click();
    }
    m_currentFrame = frame;
}

// Takes a picture of what a frame shows: the prompt instead of an empty local table, and the login
// prompt instead of the favourites when logged out. grab() also renders hidden widgets, which is
// needed because respSwitch has hidden them by now. An unknown frame, such as NoFrame at the first
// opening, gives a null image.
QImage PlayList::getListImage(int frame)
{
    QWidget *shown = nullptr;
    switch (frame) {
    case LocalFrame:
        shown = m_localTable->rowCount() == 0 ? static_cast<QWidget *>(ui->nosongpromptui_widget) : m_localTable;
        break;
    case FavouritesFrame:
        shown = m_isLoggedIn ? ui->myLoveList : static_cast<QWidget *>(ui->loginprompt_widget);
        break;
    case FreeListenFrame:
        shown = m_freeTable;
        break;
    default:
        return QImage();
    }
    return shown->grab().toImage();
}

void PlayList::startReverse(int fromFrame, int toFrame)
{
    const QImage from = getListImage(fromFrame);
    const QImage to = getListImage(toFrame);
    // The new frame's picture is the first argument and the old one the second.
    m_speciallyEffective->setImage(to, from);
    m_speciallyEffective->show();
    m_speciallyEffective->raise();
    m_speciallyEffective->start();
}

// By now respSwitch has stored the target in m_currentFrame, so this shows the frame just opened.
// Login and row count are looked at afresh, since rows or a login answer may have arrived during
// the flip. The flip widget goes last, when the real one is already in place beneath it.
void PlayList::slotReverFinished()
{
    switch (m_currentFrame) {
    case FavouritesFrame:
        if (m_isLoggedIn)
            ui->myLoveList->show();
        else
            ui->loginprompt_widget->show();
        break;
    case FreeListenFrame:
        m_freeTable->show();
        break;
    case LocalFrame:
        if (m_localTable->rowCount() == 0) {
            ui->nosongpromptui_widget->show();
            m_fourButtonMenu->listIsNull(true);
        } else {
            m_localTable->show();
        }
        break;
    }
    m_speciallyEffective->hide();
}

// The hover and press marker.

void PlayList::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton *over = nullptr;
    for (int frame : {LocalFrame, FavouritesFrame, FreeListenFrame})
        if (tabButton(frame)->geometry().contains(event->pos()))
            over = tabButton(frame);
    if (!over)
        ui->pressbtnbg_label->hide();
    ui->pressbtnbg_label->setStyleSheet(QStringLiteral("border-image:url(%1/Playlist/playlistframe/slider_over.png);")
                                            .arg(BundlePaths::thirdPartyDir()));
    if (over) {
        ui->pressbtnbg_label->move(over->pos());
        ui->pressbtnbg_label->stackUnder(over);
        // The open tab does not bring the hover marker up, as the slider already marks it.
        if (frameOf(over) != m_currentFrame)
            ui->pressbtnbg_label->show();
    }
    QWidget::mouseMoveEvent(event);
}

// Puts the pressed picture behind the tab that is going down. A finished click takes it away in
// respSwitch.
void PlayList::slotPressed()
{
    auto *tab = qobject_cast<QPushButton *>(sender());
    if (!tab)
        return;
    ui->pressbtnbg_label->setStyleSheet(QStringLiteral("border-image:url(%1/Playlist/playlistframe/slider_click.png);")
                                            .arg(BundlePaths::thirdPartyDir()));
    ui->pressbtnbg_label->move(tab->pos());
    ui->pressbtnbg_label->stackUnder(tab);
    ui->pressbtnbg_label->show();
}

// Covers a press that was not a click: a button released outside its own area ignores the event,
// which then reaches the panel.
void PlayList::mouseReleaseEvent(QMouseEvent *event)
{
    ui->pressbtnbg_label->hide();
    QWidget::mouseReleaseEvent(event);
}

void PlayList::leaveEvent(QEvent *event)
{
    ui->pressbtnbg_label->hide();
    QWidget::leaveEvent(event);
}

void PlayList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// Notices.

void PlayList::placeNotice()
{
    QScrollBar *bar = m_freeTable->verticalScrollBar();
    // isVisibleTo asks whether the scroll bar would show if the table did; isVisible would say no
    // while the table is hidden. A table 291 wide with a bar of 15 gives a line of 276, which
    // leaves the bar free.
    const int width = m_freeTable->width() - (bar->isVisibleTo(m_freeTable) ? bar->width() : 0);
    ui->success_label->resize(width, ui->success_label->height());
    ui->success_label->move(m_freeTable->x(),
                            m_freeTable->y() + m_freeTable->height() - ui->success_label->height());
}

// Places the line again each time, because new rows may have brought or removed the scroll bar
// since the last resize. It sets no timer: callers decide how long the text stays.
void PlayList::showNotice(const QString &text)
{
    placeNotice();
    ui->success_label->setText(text);
    ui->success_label->raise();
    ui->success_label->show();
}

void PlayList::respShowUpdate()
{
    // Stays until the next notice: the timer of an earlier one, still
    // running, must not take it away.
    m_noticeTimer->stop();
    showNotice(updatingText());
}

void PlayList::respUpdateOk()
{
    showNotice(QStringLiteral("更新成功，请您欣赏 ..."));
    // The start time is kept beside the timer because respUpdateTimer checks the elapsed time
    // itself. Starting a running timer begins its interval anew.
    m_noticeTime = g_noticeClock();
    m_noticeTimer->start(kNoticeMs);
}

void PlayList::respNetWorkState(int code)
{
    // 400 reports the network as restored and 401 as failing. Any other code takes down whatever
    // notice is up, the updating text included.
    if (code == 400)
        showNotice(QStringLiteral("网络已恢复"));
    else if (code == 401)
        showNotice(QStringLiteral("对不起，网络不正常，请检查..."));
    else
        ui->success_label->hide();
    m_noticeTime = g_noticeClock();
    m_noticeTimer->stop();
    m_noticeTimer->start(kNoticeMs);
}

void PlayList::respUpdateTimer()
{
    // The timer repeats, and Qt's default timers may fire a little early. A tick after 980 ms is
    // below 1000, so the notice stays and goes at the next tick.
    if (m_noticeTime.msecsTo(g_noticeClock()) < kNoticeMs)
        return;
    m_noticeTimer->stop();
    ui->success_label->hide();
}

// Table contents and prompts.

void PlayList::updateList(QList<MainLabelNode> rows)
{
    switch (m_currentFrame) {
    case FavouritesFrame:
        ui->nosongpromptui_widget->hide();
        // Asks the back-end itself, since m_isLoggedIn follows only when its signal has been
        // handled.
        if (m_mainLabelBE && m_mainLabelBE->IsLogin())
            ui->loginprompt_widget->hide();
        m_favoriteTable->setRows(rows, CPlayListTableView::FavouriteLists);
        break;
    case FreeListenFrame:
        ui->nosongpromptui_widget->hide();
        m_freeTable->setRows(rows, CPlayListTableView::FreeListenList);
        break;
    case LocalFrame:
        // An empty list leaves the prompt as it is.
        if (!rows.isEmpty())
            ui->nosongpromptui_widget->hide();
        m_localTable->setRows(rows, CPlayListTableView::LocalList);
        m_localTable->viewport()->update();
        break;
    default:
        ui->nosongpromptui_widget->hide();
        qWarning() << "ERROR! The m_currentFrame =" << m_currentFrame << "is not existing!";
        break;
    }
    // New rows change what the bar may offer, so its empty, single-song and selection states are
    // worked out again.
    respCheckList();
}

// Added songs go to the local table whatever frame is open; the table is shown only when the local
// frame is the open one, so it cannot cover another list.
void PlayList::respAddNodeList(QList<MainLabelNode> rows)
{
    respHideNoSongPromptUI();
    m_localTable->addSongs(rows);
    if (m_currentFrame == LocalFrame)
        m_localTable->show();
    update();
}

void PlayList::respAddOneNode(const MainLabelNode &row)
{
    respHideNoSongPromptUI();
    m_localTable->addSongs({row});
    if (m_currentFrame == LocalFrame)
        m_localTable->show();
}

void PlayList::respHideNoSongPromptUI()
{
    if (ui->nosongpromptui_widget->isVisible())
        ui->nosongpromptui_widget->hide();
}

// Login.

void PlayList::respSetLoggedIn(bool on)
{
    m_myLoveMenus->setLogState(on);
    for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable})
        table->setNetworkState(on);
    const bool wasLoggedIn = m_isLoggedIn;
    // Must be set before the names are handed out below: giveFavoriteNames returns at once while
    // the flag is off.
    m_isLoggedIn = on;
    if (on) {
        ui->loginprompt_widget->hide();
        // One query serves both the names column and the row menus, so they show the same lists.
        const QStringList names = getMyfavoriteAllListName();
        m_favorList->respSetModel(names);
        // The row menus offer the lists from the first right-click on.
        giveFavoriteNames({m_localTable, m_favoriteTable, m_freeTable}, names);
        m_localTable->restoreLayout();
        m_freeTable->restoreLayout();
        m_localTable->setMainMenuItemEnable(QStringLiteral("rmmoveto"), false);
        m_localTable->setAddMenuLogInState(true);
        m_freeTable->setMainMenuItemEnable(QStringLiteral("rmopendirectory"), false);
        m_freeTable->setMainMenuItemEnable(QStringLiteral("rmmoveto"), false);
        m_myLoveMenus->setAddMenuEnable(true);
        m_myLoveMenus->setPlayModelEnable(true);
        if (m_currentFrame == FavouritesFrame)
            ui->myLoveList->show();
        return;
    }
    ui->myLoveList->hide();
    m_favoriteTable->clear();
    m_favorList->clear();
    // The menus' names are wiped only on a real logout. The constructor's first call and a
    // repeated logged-out signal skip it.
    if (wasLoggedIn) {
        for (CPlayListTableView *table : {m_localTable, m_favoriteTable, m_freeTable})
            table->respMyFavoriteList({});
    }
    if (m_currentFrame == FavouritesFrame)
        ui->loginprompt_widget->show();
    m_localTable->restoreLayout();
    m_localTable->setMainMenuItemEnable(QStringLiteral("rmaddto"), false);
    m_localTable->setMainMenuItemEnable(QStringLiteral("rmmoveto"), false);
    m_localTable->setAddMenuLogInState(false);
    m_freeTable->restoreLayout();
    m_freeTable->setMainMenuItemEnable(QStringLiteral("rmopendirectory"), false);
    m_freeTable->setMainMenuItemEnable(QStringLiteral("rmaddto"), false);
    m_freeTable->setMainMenuItemEnable(QStringLiteral("rmmoveto"), false);
    m_myLoveMenus->setAddMenuEnable(false);
    m_myLoveMenus->setPlayModelEnable(false);
    m_myLoveMenus->listIsNull(true);
    m_myLoveMenus->selectedNull(false);
}

void PlayList::respLogoff(bool ok)
{
    if (ok)
        respSetLoggedIn(false);
    else
        qWarning("logoff is error!");
}

// The list-name column.

void PlayList::respExpandClicked(bool expand)
{
    m_favorList->respSetAllMenuHide();
    m_favoriteTable->setAllHide();
    const int handleWidth = m_expandBtn->width();
    if (expand) {
        m_favorList->hide();
        m_favoriteTable->resize(m_localTable->width() - handleWidth + 2, m_localTable->height());
        m_favoriteTable->move(handleWidth, 2);
        // Position 0 lies left of kHandleMinX, and respSwitch takes it as the sign that the names
        // are collapsed.
        m_expandBtn->move(0, 0);
        // The panel is the timer's context object, so the late repaint is dropped if the panel is
        // destroyed first.
        QTimer::singleShot(10, this, [this] { update(); });
    } else {
        if (m_favorList->width() <= 0)
            m_favorList->resize(kNamesWidth, m_favorList->height());
        // With names at x 1 and 85 wide the handle goes to 1 + 85 - 1 = 85 and the table to 87,
        // the same places resizeEvent gives them.
        m_expandBtn->move(m_favorList->x() + m_favorList->width() - 1, 0);
        m_favoriteTable->resize(ui->myLoveList->width() - m_favorList->width() - handleWidth + 1,
                                m_localTable->height());
        m_favoriteTable->move(m_expandBtn->x() + handleWidth, 2);
        int others = m_favoriteTable->columnWidth(0) + m_favoriteTable->columnWidth(2) + handleWidth;
        fitTitleColumn(m_favoriteTable, others);
        m_favorList->show();
    }
    m_favoriteTable->viewport()->update();
}

// Moves the handle by dx and shares the width between names and table. In a panel 300 wide the
// limit is 100: from 85, dx 20 stops at 100, and dx -90 would give -5 and stops at 5.
void PlayList::respDrag(float dx)
{
    const int limit = width() - 200;
    const int x = m_expandBtn->x();
    // These two tests concern moves to the right: past the limit, or with the pointer outside a
    // rectangle of the area's size, the move is dropped. Moves to the left go through.
    if (dx > 0) {
        if (x > limit)
            return;
        const QRect area(0, 0, ui->myLoveList->width(), ui->myLoveList->height());
        if (!area.contains(mapFromGlobal(QCursor::pos())))
            return;
    }
    int newX;
    if (x <= kHandleMinX && dx <= 0)
        newX = kHandleMinX;
    else if (x + dx >= limit)
        newX = limit;
    else
        newX = qMax(kHandleMinX, int(x + dx));
    const int handleWidth = m_expandBtn->width();
    m_expandBtn->move(newX, 0);
    m_favoriteTable->move(newX + handleWidth, 2);
    m_favoriteTable->resize(ui->myLoveList->width() - newX - handleWidth + 2, m_favoriteTable->height());
    m_favoriteTable->viewport()->update();
    // The names column takes the handle's position as its width, which is what resizeEvent later
    // places the handle from.
    m_favorList->resize(newX, m_favorList->height());
    m_favorList->update();
}

void PlayList::respHideMenus()
{
    m_fourButtonMenu->hideFourMenu();
    m_myLoveMenus->hideFourMenu();
    m_threeButtonMenu->hideTwoMenu();
    m_localTable->setAllHide();
    m_favoriteTable->setAllHide();
    m_favorList->respSetAllMenuHide();
    m_freeTable->setHideTipInfo();
}

// Commands.

void PlayList::respMenuCommand(QString text)
{
    if (text == QStringLiteral("定制彩铃"))
        emit sendOrderRing(m_currentRow);
    else if (text == QStringLiteral("按歌曲"))
        emit sendSearch(m_currentRow, 30);
    else if (text == QStringLiteral("按歌手"))
        emit sendSearch(m_currentRow, 31);
    else if (text == QStringLiteral("按专辑"))
        emit sendSearch(m_currentRow, 32);
    else if (text == QStringLiteral("打开文件所在目录"))
        emit sendOpenFileDir(m_currentRow);
    else if (text == QStringLiteral("上传列表"))
        emit sendUpLoadList();
    else if (text == QStringLiteral("下载列表"))
        emit sendDownLoadList();
    else // the add captions run the local tool bar's add items; others do nothing
        m_fourButtonMenu->respMenuCommand(text);
}

// Turns a delete command of a bar into a request with the shown table's selected rows. The
// selection is sent along whatever the code is, and may be empty.
void PlayList::respMenuCommand(int code)
{
    CPlayListTableView *table = shownTable();
    if (!table) {
        qWarning() << "ERROR! respMenuCommand currentFrame = " << m_currentFrame << "is not existing! ";
        return;
    }
    if (m_currentFrame == LocalFrame && code == 43) {
        // The whole list goes: the prompt shows before the back-end answers.
        ui->nosongpromptui_widget->raise();
        ui->nosongpromptui_widget->show();
    }
    emit sendDelete(table->getSelectedRows(), code);
}

void PlayList::respSortMenuCommand(int code)
{
    if (m_currentFrame == LocalFrame) {
        emit sendMenuCommand(code);
    } else if (m_currentFrame == FavouritesFrame) {
        // The selection goes out before the code, so the back-end knows the rows when the command
        // arrives. The free-listen frame matches neither branch and sends nothing.
        emit sendSelectedItems(m_favoriteTable->getSelectedRows());
        emit sendMenuCommand(code);
    }
}

// The choice is made in one bar but marked in all three, so they agree after a tab change; the
// back-end, if there is one, is then told directly.
void PlayList::respPlayModelMenuCommand(int code)
{
    respSetPlayModel(code);
    if (m_mainLabelBE)
        m_mainLabelBE->SlotSortSwapMode(code);
}

void PlayList::respSetPlayModel(int code)
{
    m_fourButtonMenu->setPlayModel(code);
    m_myLoveMenus->setPlayModel(code);
    m_threeButtonMenu->setPlayModel(code);
}

// The back-end's own report of the mode. It must not go through respPlayModelMenuCommand, which
// would send the code back again.
void PlayList::respGlobalPlayModel(int code)
{
    respSetPlayModel(code);
    if (!m_isLoggedIn)
        m_myLoveMenus->setPlayModelEnable(false);
}

void PlayList::respGlobalType(int code)
{
    m_threeButtonMenu->setType(code);
}

// Null in the free-listen frame as well, because that bar is a ThreeButtonMenu and has none of
// these states; callers have to test for it.
FourButtonMenu *PlayList::shownBar() const
{
    if (m_currentFrame == LocalFrame)
        return m_fourButtonMenu;
    if (m_currentFrame == FavouritesFrame)
        return m_myLoveMenus;
    return nullptr;
}

void PlayList::respSortState(int code, int order)
{
    if (FourButtonMenu *bar = shownBar())
        bar->setSortState(code, order);
}

// Tells the shown bar what its menus may offer. The bars ask for it just before they open a menu,
// and updateList calls it after new rows.
void PlayList::respCheckList()
{
    FourButtonMenu *bar = shownBar();
    CPlayListTableView *table = m_currentFrame == LocalFrame ? m_localTable : m_favoriteTable;
    if (!bar)
        return;
    const int rows = table->rowCount();
    // For an empty list, nothing being selected follows by itself, and the single-song state is
    // left as it was.
    if (rows == 0) {
        bar->listIsNull(true);
        bar->selectedNull(true);
        return;
    }
    bar->listIsNull(false);
    bar->onlyOneSong(m_currentFrame == LocalFrame ? rows < 2 : rows <= 2);
    bar->selectedNull(table->getSelectedRows().isEmpty());
}

// Asks the back-end anew each time whether the list holds repeated or unplayable songs, so the
// delete menu goes by the present rows.
void PlayList::respDelInfo()
{
    FourButtonMenu *bar = shownBar();
    if (bar && m_mainLabelBE)
        bar->setCurrentListDelInfo(m_mainLabelBE->hasRepeatedSong(), m_mainLabelBE->hasErrorSong());
}

// Target 0 is the local list and the favourites follow it, so a list's item number is its index
// plus one: with favourites list 2 open, item 3 is greyed.
void PlayList::respSetMoveAddToItemEnabled()
{
    // A list never offers itself as the target.
    if (m_currentFrame == LocalFrame)
        m_localTable->setMoveAddToItemEnable(0, false);
    else if (m_currentFrame == FavouritesFrame)
        m_favoriteTable->setMoveAddToItemEnable(m_favoriteIndex + 1, false);
}

void PlayList::respFavoriteListSwitch(int index)
{
    // The item of the list being left is enabled again before the index is overwritten; afterwards
    // its number would be lost.
    if (index != m_favoriteIndex)
        m_favoriteTable->setMoveAddToItemEnable(m_favoriteIndex + 1, true);
    m_favoriteIndex = index;
}

// Remembers the row that the caption commands work on. With a selection it is the first selected
// row, not the reported one; without a selection or a shown table the reported row is used.
void PlayList::respCurrentRow(int row)
{
    CPlayListTableView *table = shownTable();
    const QList<int> selected = table ? table->getSelectedRows() : QList<int>();
    m_currentRow = selected.isEmpty() ? row : selected.first();
}

// Relays to the shown table.

CPlayListTableView *PlayList::shownTable() const
{
    switch (m_currentFrame) {
    case LocalFrame: return m_localTable;
    case FavouritesFrame: return m_favoriteTable;
    case FreeListenFrame: return m_freeTable;
    default: return nullptr;
    }
}

int PlayList::shownRows() const
{
    CPlayListTableView *table = shownTable();
    return table ? table->rowCount() : 0;
}

// The signal is queued, so m_currentFrame is read at delivery: the state goes to the table open by
// then.
void PlayList::respBEPlayState(int row, int state)
{
    if (CPlayListTableView *table = shownTable())
        table->setPlayState(row, state);
    else
        qWarning() << "ERROR! respBEPlayState currentFrame = " << m_currentFrame << "is not existing! ";
}

void PlayList::respModifiedTime(MainLabelNode node, int row)
{
    if (CPlayListTableView *table = shownTable())
        table->modifySongTime(node, row);
}

void PlayList::respSetTipInfo(MainLabelNode node)
{
    if (CPlayListTableView *table = shownTable())
        table->respSetTipInfo(node);
}

void PlayList::respSetMultiSeletion(QList<int> rows)
{
    if (CPlayListTableView *table = shownTable())
        table->setSelectedRows(rows);
}

QList<int> PlayList::getSelectedIndex() const
{
    CPlayListTableView *table = shownTable();
    return table ? table->getSelectedRows() : QList<int>();
}

// An empty answer leaves the names column as it is, while the row menus, when logged in, take the
// names even if there are none.
void PlayList::respSetFavoriteList(const QStringList &names)
{
    if (!names.isEmpty())
        m_favorList->respSetModel(names);
    if (m_isLoggedIn)
        giveFavoriteNames({m_localTable, m_favoriteTable, m_freeTable}, names);
}

// Without a back-end the answer is an empty list, so callers need no test of their own.
QStringList PlayList::getMyfavoriteAllListName() const
{
    return m_mainLabelBE ? m_mainLabelBE->ListNameList() : QStringList();
}

void PlayList::respFavoristListName()
{
    if (CPlayListTableView *table = shownTable())
        table->respMyFavoriteList(getMyfavoriteAllListName());
}

void PlayList::giveFavoriteNames(const QList<CPlayListTableView *> &tables, const QStringList &names)
{
    // Logged out there are no lists to offer; the menus hide the rows.
    if (!m_isLoggedIn)
        return;
    for (CPlayListTableView *table : tables)
        table->respMyFavoriteList(names);
}

// Tests the login state before asking, so the back-end is not queried for names that the other
// overload would discard.
void PlayList::giveFavoriteNames(const QList<CPlayListTableView *> &tables)
{
    if (m_isLoggedIn)
        giveFavoriteNames(tables, getMyfavoriteAllListName());
}

// Answers the names column's question about the open list, which it cannot see itself: the songs
// are in the favourites table.
void PlayList::respCheckFavorNull()
{
    m_favorList->respListIsNull(m_favoriteTable->rowCount() == 0);
}

// These hand out widgets of the private form. The panel keeps ownership, so callers must not
// delete them or hold them longer than the panel.
QWidget *PlayList::favouritesArea() const { return ui->myLoveList; }
QWidget *PlayList::loginPrompt() const { return ui->loginprompt_widget; }
QWidget *PlayList::noSongPrompt() const { return ui->nosongpromptui_widget; }
QLabel *PlayList::noticeLabel() const { return ui->success_label; }
