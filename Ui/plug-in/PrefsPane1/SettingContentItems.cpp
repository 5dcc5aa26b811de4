/*
 * Runs a strip of tab buttons and a stack of pages that share one index. Selecting an id restyles
 * the buttons, shows the page at that index and holds its button down. The derived classes fill
 * the tabs and pages in their constructors, and those with tabs then choose a starting page.
 * Saving calls the saver of the page on show and no other, so edits on the remaining pages are
 * left unsaved.
 */
#include "Ui/plug-in/PrefsPane1/SettingContentItems.h"

#include "Ui/plug-in/PrefsPane1/ConventionPage.h"
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"
#include "Ui/plug-in/PrefsPane1/HotKeyPage.h"
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"
#include "Ui/plug-in/PrefsPane1/SWUpgradePage.h"
#include "Ui/plug-in/PrefsPane1/SaveSetting.h"
#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"
#include "Ui/plug-in/PrefsPane1/SysRelatePage.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

SettingContentItem::SettingContentItem(QWidget *window)
    : QWidget(window)
    , m_pages(new QStackedWidget(window))
{
    setGeometry(BASEUIPOSX, BASEUIPOSY, BASEUIWIDTH, BASEUIHIGHT);
    // The stack is a child of the window, not of the strip, so hiding the strip does not hide the
    // pages. Its place is taken from the strip's own geometry, which must be set first.
    m_pages->setGeometry(x(), y() + height(), BASEUIWIDTH, PAGEAREAHIGHT);
}

void SettingContentItem::saveSettings()
{
    const int shown = m_pages->currentIndex();
    // An empty stack has the current index -1, and then nothing is saved.
    if (shown >= 0 && shown < m_savers.size())
        m_savers[shown]();
}

QPushButton *SettingContentItem::addTab(int id, const TabSpec &tab)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(tab.objectName));
    button->setGeometry(tab.geometry);
    button->setFocusPolicy(Qt::NoFocus);
    // Tabs may come in any id order: adding id 2 to a list of one grows it to three and leaves
    // entry 1 unfilled. ChangeStatus() and selectTab() use the button of each entry, so the gaps
    // must be filled before they run.
    if (m_tabs.size() <= id)
        m_tabs.resize(id + 1);
    m_tabs[id] = {button, tab.pictures};
    return button;
}

void SettingContentItem::addPage(QWidget *page, std::function<void()> save)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QLatin1String(page->metaObject()->className()));
    // The page and its saver are appended together, which keeps them at the same index for
    // saveSettings().
    m_pages->addWidget(page);
    m_savers.append(std::move(save));
}

void SettingContentItem::selectTab(int id)
{
    // An id outside the list falls back to the first tab. With no tabs at all, the id is 0 and the
    // loops do nothing.
    if (id < 0 || id >= m_tabs.size())
        id = 0;
    m_current = id;
    ChangeStatus(id);
    m_pages->setCurrentIndex(id);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i].button->setDown(i == id);
}

void SettingContentItem::ChangeStatus(int id)
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const TabPictures &pictures = m_tabs[i].pictures;
        // The selected tab has its after picture where the others have their click picture, and
        // selectTab() then holds that button down.
        m_tabs[i].button->setStyleSheet(pictureButtonStyle(QLatin1String(pictures.normal), QLatin1String(pictures.over),
                                                           QLatin1String(i == id ? pictures.after : pictures.click)));
    }
}

void SettingContentItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release on the strip outside the current tab selects that tab again, which renews its
    // pictures and its down state.
    if (m_current < m_tabs.size() && !m_tabs[m_current].button->geometry().contains(event->pos()))
        selectTab(m_current);
    QWidget::mouseReleaseEvent(event);
}

CBaseSettingContentItem::CBaseSettingContentItem(QWidget *window)
    : SettingContentItem(window)
{
    // By tab id, which follows the page order.
    static const TabSpec tabs[TabCount] = {
        {{"setting_menu_1_nor.png", "setting_menu_1_over.png", "setting_menu_1_click.png", "setting_menu_1_after.png"},
         {CONVENTIONPOSX, CONVENTIONPOSY, CONVENTIONWIDTH, CONVENTIONHIGHT}, "generalTab", SLOT(changConventionStatus())},
        {{"setting_menu_2_nor.png", "setting_menu_2_over.png", "setting_menu_2_click.png", "setting_menu_2_after.png"},
         {SOFTUPGRADEPOSX, SOFTUPGRADEPOSY, SOFTWAREUPGWIDTH, SOFTWAREUPGHIGHT}, "updateTab", SLOT(changSfUpgradeStatus())},
        {{"setting_menu_3_nor.png", "setting_menu_3_over.png", "setting_menu_3_click.png", "setting_menu_3_after.png"},
         {HOTKEYPOSX, HOTKEYPOSY, HOTKEYWIDTH, HOTKEYHIGHT}, "hotKeyTab", SLOT(changHotKeyStatus())},
        {{"setting_menu_4_nor.png", "setting_menu_4_over.png", "setting_menu_4_click.png", "setting_menu_4_after.png"},
         {SYSTEMRELATEPOSX, SYSTEMRELATEPOSY, SYSTEMRELATEWIDTH, SYSTEMRELATEHIGHT}, "systemTab", SLOT(changSystemStatus())},
    };
    // Made in the order of the strip: general, hot keys, software update,
    // system.
    for (const Tab id : {General, HotKeys, SoftwareUpdate, System})
        connect(addTab(id, tabs[id]), SIGNAL(clicked()), this, tabs[id].slot);
    // Hidden but not left out: the tab keeps its id and its page stays in the stack, so the
    // indexes still agree.
    tabButton(System)->hide();

    // Kept in a variable because its signal is passed on below. The addPage() calls must follow
    // the tab ids, since selectTab() uses the id as the page index.
    auto *updatePage = new SWUpgradePage;
    addPage(new ConventionPage);
    addPage(updatePage);
    addPage(new HotKeyPage);
    addPage(new SysRelatePage);
    setPagesShow(General);
    connect(updatePage, SIGNAL(updateMusic()), this, SIGNAL(updateMusic()));
}

CLyricsSettingContentItem::CLyricsSettingContentItem(QWidget *window)
    : SettingContentItem(window)
{
    static const TabSpec tabs[TabCount] = {
        {{"setting_menu_6_nor.png", "setting_menu_6_over.png", "setting_menu_6_click.png", "setting_menu_6_after.png"},
         {DESKLYRICSPOSX, DESKLYRICSPOSY, DESKLYRICSWIDTH, DESKLYRICSHIGTH}, "deskLyricsTab", SLOT(changeDeskLyricStatus())},
        {{"setting_menu_5_nor.png", "setting_menu_5_over.png", "setting_menu_5_click.png", "setting_menu_5_after.png"},
         {PANELLYRICSPOSX, PANELLYRICSPOSY, PANELLYRICSWIDTH, PANELLYRICSHIGTH}, "lyricPanelTab", SLOT(changePanLyricStatus())},
    };
    // released() also comes when the pointer is dragged off a pressed button, so these tabs can
    // switch without a full click, unlike those joined to clicked().
    for (const Tab id : {DeskLyrics, LyricPanel})
        connect(addTab(id, tabs[id]), SIGNAL(released()), this, tabs[id].slot);
    addPage(new DeskLRCPage);
    addPage(new LyricPanePage);
    setPageShow(DeskLyrics);
}

CFavSettingContentItem::CFavSettingContentItem(QWidget *window)
    : SettingContentItem(window)
{
    // With no tabs there is nothing to select: the stack shows its first page by itself, and
    // saveSettings() finds its saver at index 0.
    addPage(new SaveSetting);
}
