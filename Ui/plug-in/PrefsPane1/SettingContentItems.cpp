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
    m_pages->setGeometry(x(), y() + height(), BASEUIWIDTH, PAGEAREAHIGHT);
}

void SettingContentItem::saveSettings()
{
    const int shown = m_pages->currentIndex();
    if (shown >= 0 && shown < m_savers.size())
        m_savers[shown]();
}

QPushButton *SettingContentItem::addTab(const QString &stem, const QRect &geometry)
{
    auto *button = new QPushButton(this);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    m_tabs.append({button, stem});
    return button;
}

void SettingContentItem::addPage(QWidget *page, std::function<void()> save)
{
    m_pages->addWidget(page);
    m_savers.append(std::move(save));
}

void SettingContentItem::selectTab(int id)
{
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
        const QString &stem = m_tabs[i].stem;
        m_tabs[i].button->setStyleSheet(pictureButtonStyle(
            stem + QStringLiteral("_nor.png"), stem + QStringLiteral("_over.png"),
            stem + (i == id ? QStringLiteral("_after.png") : QStringLiteral("_click.png"))));
    }
}

void SettingContentItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_current < m_tabs.size() && !m_tabs[m_current].button->geometry().contains(event->pos()))
        selectTab(m_current);
    QWidget::mouseReleaseEvent(event);
}

CBaseSettingContentItem::CBaseSettingContentItem(QWidget *window)
    : SettingContentItem(window)
{
    // Tab ids follow the page order, not the order on screen.
    QPushButton *general = addTab(QStringLiteral("setting_menu_1"),
                                  QRect(CONVENTIONPOSX, CONVENTIONPOSY, CONVENTIONWIDTH, CONVENTIONHIGHT));
    QPushButton *update = addTab(QStringLiteral("setting_menu_2"),
                                 QRect(SOFTUPGRADEPOSX, SOFTUPGRADEPOSY, SOFTWAREUPGWIDTH, SOFTWAREUPGHIGHT));
    QPushButton *hotKeys = addTab(QStringLiteral("setting_menu_3"),
                                  QRect(HOTKEYPOSX, HOTKEYPOSY, HOTKEYWIDTH, HOTKEYHIGHT));
    QPushButton *system = addTab(QStringLiteral("setting_menu_4"),
                                 QRect(SYSTEMRELATEPOSX, SYSTEMRELATEPOSY, SYSTEMRELATEWIDTH, SYSTEMRELATEHIGHT));
    system->hide();
    connect(general, SIGNAL(clicked()), this, SLOT(changConventionStatus()));
    connect(update, SIGNAL(clicked()), this, SLOT(changSfUpgradeStatus()));
    connect(hotKeys, SIGNAL(clicked()), this, SLOT(changHotKeyStatus()));
    connect(system, SIGNAL(clicked()), this, SLOT(changSystemStatus()));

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
    QPushButton *desk = addTab(QStringLiteral("setting_menu_6"),
                               QRect(DESKLYRICSPOSX, DESKLYRICSPOSY, DESKLYRICSWIDTH, DESKLYRICSHIGTH));
    QPushButton *panel = addTab(QStringLiteral("setting_menu_5"),
                                QRect(PANELLYRICSPOSX, PANELLYRICSPOSY, PANELLYRICSWIDTH, PANELLYRICSHIGTH));
    connect(desk, SIGNAL(released()), this, SLOT(changeDeskLyricStatus()));
    connect(panel, SIGNAL(released()), this, SLOT(changePanLyricStatus()));
    addPage(new DeskLRCPage);
    addPage(new LyricPanePage);
    setPageShow(DeskLyrics);
}

CFavSettingContentItem::CFavSettingContentItem(QWidget *window)
    : SettingContentItem(window)
{
    addPage(new SaveSetting);
}
