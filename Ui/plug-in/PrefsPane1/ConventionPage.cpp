/*
 * Lays out the general settings page and carries its choices between the boxes and the settings
 * store. Each show fills the boxes from the store through setSettingsForUi(), and saveSettings()
 * writes them back. Starting at login also involves the desktop: that choice goes to Autostart
 * first, and the outcome, not the wish, is stored. The restore button changes the boxes alone.
 */
#include "Ui/plug-in/PrefsPane1/ConventionPage.h"

#include "Ui/plug-in/PrefsPane1/PageParts.h"
#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"
#include "app/core/CloseChoice.h"
#include "app/dialogs/PromptProvider.h"
#include "platform/autostart/Autostart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QColor kText(17, 17, 17);

const QString kStart = QStringLiteral("CloseWindow/start");
const QString kAutoChange = QStringLiteral("BE_UICTR/IsAutoChange");
const QString kAutoSwap = QStringLiteral("BE_UICTR/IsAutoSwapList");

// The box is made without a parent; the page adopts it when its row joins the layout.
template <class Box>
Box *option(const QString &text, const char *objectName)
{
    auto *box = new Box(text);
    box->setObjectName(QLatin1String(objectName));
    box->setStyleSheet(PageParts::textStyle(12, kText));
    return box;
}

} // namespace

ConventionPage::ConventionPage(QWidget *parent)
    : QWidget(parent)
    , m_startAtLogin(option<QCheckBox>(QStringLiteral("开机自动运行"), "startAtLogin"))
    , m_minimize(option<QRadioButton>(QStringLiteral("最小化到系统托盘，不退出程序"), "minimizeRadio"))
    , m_quit(option<QRadioButton>(QStringLiteral("退出程序"), "quitRadio"))
    , m_noReminder(option<QCheckBox>(QStringLiteral("每次关闭时候不再提醒我"), "noReminder"))
    , m_autoChange(option<QCheckBox>(QStringLiteral("自动切换列表"), "autoChange"))
    , m_autoSwap(option<QCheckBox>(QStringLiteral("随便听听列表自动换换听"), "autoSwap"))
{
    // The group is exclusive by default, so checking one radio button clears the other; the code
    // elsewhere only ever checks the one it wants.
    auto *closeChoice = new QButtonGroup(this);
    closeChoice->addButton(m_minimize);
    closeChoice->addButton(m_quit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 4, 11, 4);
    layout->setSpacing(3);
    auto indented = [layout](QWidget *widget, int indent) { layout->addLayout(PageParts::indented(widget, indent)); };
    layout->addLayout(PageParts::heading(QStringLiteral("启动时"), 14, false, kText));
    indented(m_startAtLogin, 10);
    layout->addLayout(PageParts::heading(QStringLiteral("点击关闭主面板时"), 14, false, kText));
    indented(m_minimize, 30);
    indented(m_quit, 30);
    indented(m_noReminder, 10);
    layout->addLayout(PageParts::heading(QStringLiteral("播放时"), 14, false, kText));
    indented(m_autoChange, 10);
    indented(m_autoSwap, 10);
    QPushButton *restore = PageParts::restoreButton(this);
    indented(restore, 10);
    layout->addStretch(1);
    // Connected by name at run time: if fetchHome is renamed or is no longer a slot, this still
    // compiles but the button does nothing.
    connect(restore, SIGNAL(clicked()), this, SLOT(fetchHome()));

    m_minimize->setChecked(true);
}

void ConventionPage::showEvent(QShowEvent *event)
{
    // Reloading on each show drops edits that were not saved before the page was hidden.
    setSettingsForUi();
    QWidget::showEvent(event);
}

void ConventionPage::setSettingsForUi()
{
    const QSettings settings = settingsStore();
    // Reads the stored value and does not ask the desktop; saveSettings() stored what Autostart
    // reported at that time.
    m_startAtLogin->setChecked(settings.value(kStart, false).toBool());
    (CloseChoice::showsQuit(settings) ? m_quit : m_minimize)->setChecked(true);
    m_noReminder->setChecked(settings.value(CloseChoice::noReminderKey(), false).toBool());
    m_autoChange->setChecked(settings.value(kAutoChange, false).toBool());
    m_autoSwap->setChecked(settings.value(kAutoSwap, false).toBool());
}

void ConventionPage::saveSettings()
{
    // One entry however often this is applied; unticking removes it. What
    // is stored and shown is what the desktop will do at the next login.
    const bool wanted = m_startAtLogin->isChecked();
    const bool changed = Autostart::setEnabled(wanted);
    // If switching on fails and no entry exists, wanted is true but starts is false: the tick goes
    // off, false is stored, and the message below names the entry that could not be written.
    const bool starts = changed ? wanted : Autostart::isEnabled();
    m_startAtLogin->setChecked(starts);

    QSettings settings = settingsStore();
    settings.setValue(kAutoChange, m_autoChange->isChecked());
    settings.setValue(kAutoSwap, m_autoSwap->isChecked());
    settings.setValue(CloseChoice::noReminderKey(), m_noReminder->isChecked());
    // One of the two radio buttons is checked from construction on, so "not minimize" means quit.
    settings.setValue(CloseChoice::quitKey(), !m_minimize->isChecked());
    settings.setValue(kStart, starts);
    // Written out before any failure message, so a login entry that cannot be changed does not
    // hold back the other choices.
    settings.sync();

    if (!changed) {
        const QString entry = QDir::toNativeSeparators(Autostart::entryPath());
        PromptProvider::current()->message(
            this, wanted ? QStringLiteral("无法设置开机自动运行：%1 无法写入。").arg(entry)
                         : QStringLiteral("无法取消开机自动运行：%1 无法删除。").arg(entry));
    }
}

// Nothing is stored here: the defaults take effect with the next saveSettings(), and showing the
// page again before that brings the stored values back.
void ConventionPage::fetchHome()
{
    m_startAtLogin->setChecked(false);
    (CloseChoice::kQuitByDefault ? m_quit : m_minimize)->setChecked(true);
    m_noReminder->setChecked(false);
    m_autoChange->setChecked(false);
    m_autoSwap->setChecked(false);
}
