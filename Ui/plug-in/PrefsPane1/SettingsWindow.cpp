/*
 * Lays out a frameless window at fixed positions and switches it between three categories, each a
 * tab strip plus a page area that is a separate child of the window. Category clicks and showPage
 * both go through showCategory, which shows one category and holds its button down. Apply looks
 * for the visible strip, has it save its current page and, except for the software update tab,
 * emits settingsChanged with a code for that page. A left press that reaches the window in its top
 * band starts a drag, which lasts until a button is released.
 */
#include "Ui/plug-in/PrefsPane1/SettingsWindow.h"

#include "Ui/plug-in/PrefsPane1/SettingContentItems.h"
#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The values index m_categoryButtons, the button table in InitToolsbar and the items array in
// showCategory, so all of them must keep this order.
enum Category { Basic, Lyrics, DownloadFolder };

// The band above the tab strips in which a press drags the window.
constexpr int kDragBandBottom = BASEUIPOSY;

} // namespace

SettingsWindow::SettingsWindow(QWidget *parent)
    : settinginterface(parent)
    , m_picPath(QStringLiteral(PICPATH))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("设置"));

    // Made before the other children, since later siblings are stacked above earlier ones and
    // nothing lowers this label afterwards.
    m_background = new QLabel(this);
    m_background->setPixmap(QPixmap(m_picPath + QStringLiteral("setting_bg.png")));
    m_background->setGeometry(0, 0, BACKGROUNDWIDTH, BACKGROUNDHIGHT);
    resize(BACKGROUNDWIDTH, BACKGROUNDHIGHT);

    InitCloseMini();
    InitToolsbar();
    // Matches the strip that InitBaseSetting leaves visible; the constructor does not go through
    // showCategory, which would otherwise set it.
    m_categoryButtons[Basic]->setDown(true);
    InitBaseSetting();
    InitLyricsSetting();
    InitFaviteSetting();
    InitApplyButton();
    SignalsConnectSlots();

    // With tracking on, moves also arrive while no button is pressed, so mouseMoveEvent has to
    // check m_dragging.
    setMouseTracking(true);
    m_background->setMouseTracking(true);
    show();
}

void SettingsWindow::InitCloseMini()
{
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setGeometry(CLOSEPOSX, CLOSEPOSY, CLOSEMINIWIDTH, CLOSEMINIHIGHT);
    m_close->setStyleSheet(pictureButtonStyle(QStringLiteral("setting_top_l_nor.png"),
                                              QStringLiteral("setting_top_l_over.png"),
                                              QStringLiteral("setting_top_l_clickr.png")));
    m_minimize = new QPushButton(this);
    m_minimize->setObjectName(QStringLiteral("minimizeButton"));
    m_minimize->setGeometry(MINIPOSX, MINIPOSY, CLOSEMINIWIDTH, CLOSEMINIHIGHT);
    m_minimize->setStyleSheet(pictureButtonStyle(QStringLiteral("setting_top_r_nor.png"),
                                                 QStringLiteral("setting_top_r_over.png"),
                                                 QStringLiteral("setting_top_r_click.png")));
}

void SettingsWindow::InitToolsbar()
{
    static const struct
    {
        const char *objectName;
        int x, y;
        const char *normal, *over, *pressed;
    } buttons[] = {
        {"baseButton", BASEBUTTONPOSX, BASEBUTTONPOSY,
         "setting_button_1_nor.png", "setting_button_1_over.png", "setting_button_1_click.png"},
        {"lyricsButton", LYRICSBUTTONPOSX, LYRICSBUTTONPOSY,
         "setting_button_2_nor.png", "setting_button_2_over.png", "setting_button_2_click.png"},
        {"favButton", FAVITEBUTTONPOSX, FAVITEBUTTONPOSY,
         "setting_button_3_nor.png", "setting_button_3_over.png", "setting_button_3_click.png"},
    };
    // The buttons are 60 wide but stand 57 apart: the first covers x 14 to 73 and the second
    // starts at 71, so neighbours overlap by 3 pixels and the later one lies on top.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(buttons[i].objectName));
        button->setGeometry(buttons[i].x, buttons[i].y, TOOLSBUTTONWIDTH, TOOLSBUTTIONHIGHT);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(pictureButtonStyle(QLatin1String(buttons[i].normal), QLatin1String(buttons[i].over),
                                                 QLatin1String(buttons[i].pressed), true));
        m_categoryButtons[i] = button;
    }
}

void SettingsWindow::InitBaseSetting()
{
    m_baseItem = new CBaseSettingContentItem(this);
    m_baseItem->setObjectName(QStringLiteral("baseStrip"));
}

void SettingsWindow::InitLyricsSetting()
{
    m_lyricsItem = new CLyricsSettingContentItem(this);
    m_lyricsItem->setObjectName(QStringLiteral("lyricsStrip"));
    // The page area is a child of the window, not of the strip, so each has to be hidden by
    // itself; otherwise both would appear with show() in the constructor.
    m_lyricsItem->hide();
    m_lyricsItem->getStackWidgetPtr()->hide();
}

void SettingsWindow::InitFaviteSetting()
{
    m_favItem = new CFavSettingContentItem(this);
    m_favItem->setObjectName(QStringLiteral("favStrip"));
    m_favItem->hide();
    m_favItem->getStackWidgetPtr()->hide();
}

void SettingsWindow::InitApplyButton()
{
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    // By the layout constants the page area ends at 94 + 36 + 355 = 485, so the button at 494
    // stays clear of it.
    m_apply->setGeometry(APPLYPOSX, APPLYPOSY, APPLYWIDTH, APPLYHIGHT);
    m_apply->setStyleSheet(pictureButtonStyle(QStringLiteral("apply_r_nor.png"), QStringLiteral("apply_r_over.png"),
                                              QStringLiteral("apply_r_click.png")));
    connect(m_apply, SIGNAL(clicked()), this, SLOT(applySetting()));
}

void SettingsWindow::SignalsConnectSlots()
{
    connect(m_close, SIGNAL(clicked()), this, SLOT(close()));
    connect(m_minimize, SIGNAL(clicked()), this, SLOT(showMinimized()));
    // A button lets go of its pressed look before it emits clicked(), so these slots matter for
    // the current category too: showCategory holds it down again.
    connect(m_categoryButtons[Basic], SIGNAL(clicked()), this, SLOT(showBaseSetting()));
    connect(m_categoryButtons[Lyrics], SIGNAL(clicked()), this, SLOT(showLyricsSetting()));
    connect(m_categoryButtons[DownloadFolder], SIGNAL(clicked()), this, SLOT(showFaviteSetting()));
    connect(m_baseItem, SIGNAL(updateMusic()), this, SLOT(updateMusic()));
}

void SettingsWindow::showPage(EWidgetFlag page)
{
    // The category is shown first and the tab chosen second; showCategory itself leaves the
    // strips' current tabs alone. A value not listed here changes nothing.
    switch (page) {
    case EGeneralPage:
        showBaseSetting();
        m_baseItem->setPagesShow(CBaseSettingContentItem::General);
        break;
    case EHotKeyPage:
        showBaseSetting();
        m_baseItem->setPagesShow(CBaseSettingContentItem::HotKeys);
        break;
    case EUpdatePage:
        showBaseSetting();
        m_baseItem->setPagesShow(CBaseSettingContentItem::SoftwareUpdate);
        break;
    case ESystemPage:
        showBaseSetting();
        m_baseItem->setPagesShow(CBaseSettingContentItem::System);
        break;
    case ELyricPanelPage:
        showLyricsSetting();
        m_lyricsItem->setPageShow(CLyricsSettingContentItem::LyricPanel);
        break;
    case EDeskLyricsPage:
        showLyricsSetting();
        m_lyricsItem->setPageShow(CLyricsSettingContentItem::DeskLyrics);
        break;
    }
}

void SettingsWindow::updateMusic()
{
    emit settingsChanged(CheckForUpdate);
}

void SettingsWindow::applySetting()
{
    // Relies on showCategory keeping one strip shown, so the last branch takes the download folder
    // for granted. Saving comes before the signal, so a receiver that rereads the settings does so
    // after the save.
    if (m_baseItem->isVisible()) {
        const int tab = m_baseItem->getPrsBtnId();
        m_baseItem->saveSettings();
        // The update switch is read at start-up only: nothing to tell.
        if (tab == CBaseSettingContentItem::General)
            emit settingsChanged(GeneralApplied);
        else if (tab == CBaseSettingContentItem::HotKeys)
            emit settingsChanged(HotKeysApplied);
        else if (tab == CBaseSettingContentItem::System)
            emit settingsChanged(SystemApplied);
    } else if (m_lyricsItem->isVisible()) {
        m_lyricsItem->saveSettings();
        emit settingsChanged(m_lyricsItem->getPrsBtnId() == CLyricsSettingContentItem::DeskLyrics
                                 ? DeskLyricsApplied
                                 : LyricPanelApplied);
    } else {
        m_favItem->saveSettings();
        emit settingsChanged(DownloadFolderApplied);
    }
}

void SettingsWindow::showBaseSetting() { showCategory(Basic); }
void SettingsWindow::showLyricsSetting() { showCategory(Lyrics); }
void SettingsWindow::showFaviteSetting() { showCategory(DownloadFolder); }

void SettingsWindow::showCategory(int category)
{
    // category must be 0 to 2, as it is used as an index unchecked. The other two are hidden
    // before the chosen one is shown, so two page areas are not visible together.
    SettingContentItem *items[] = {m_baseItem, m_lyricsItem, m_favItem};
    for (int i = 0; i < 3; ++i)
        m_categoryButtons[i]->setDown(i == category);
    for (int i = 0; i < 3; ++i) {
        if (i != category) {
            items[i]->hide();
            items[i]->getStackWidgetPtr()->hide();
        }
    }
    items[category]->show();
    items[category]->raise();
    items[category]->getStackWidgetPtr()->show();
}

void SettingsWindow::mousePressEvent(QMouseEvent *event)
{
    // The band includes its last row, so y runs from 0 to 94. Presses that a button accepts do not
    // get here.
    const QPoint point = event->pos();
    if (event->button() == Qt::LeftButton && point.x() >= 0 && point.x() < BACKGROUNDWIDTH && point.y() >= 0
        && point.y() <= kDragBandBottom) {
        m_dragging = true;
        m_dragStart = point;
    }
    settinginterface::mousePressEvent(event);
}

void SettingsWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The event position is relative to the window, which follows the pointer, so m_dragStart
    // stays valid for the whole drag. After a press at (100, 20), a move to (110, 25) shifts the
    // window by (10, 5), which puts the pointer back at (100, 20) inside it.
    if (m_dragging)
        move(pos() + event->pos() - m_dragStart);
    settinginterface::mouseMoveEvent(event);
}

void SettingsWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    settinginterface::mouseReleaseEvent(event);
}
