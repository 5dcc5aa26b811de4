/*
 * Builds the page in the constructor and ties its tick box to one stored value, IsAutoUpdate in
 * the group BE_MAIN. setSettingsForUi() reads that value and saveSettings() writes it, while
 * fetchHome() changes just the box, so a restored default is not stored until saveSettings() runs.
 * A click on the check button leaves the page as a signal for its owner to answer.
 */
#include "Ui/plug-in/PrefsPane1/SWUpgradePage.h"

#include "Ui/plug-in/PrefsPane1/PageParts.h"
#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kText(33, 41, 46);

} // namespace

SWUpgradePage::SWUpgradePage(QWidget *parent)
    : QWidget(parent)
    , m_autoUpdate(new QCheckBox(QStringLiteral("自动更新（推荐）")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 11, 11, 11);
    layout->addLayout(PageParts::heading(QStringLiteral("软件更新"), 14, true, kText));

    // One sentence that wraps where the page ends; line breaks of its own
    // would cut a word in two.
    auto *text = new QLabel(QStringLiteral("     系统自动帮助您找到最新版本，并提示您，为保持苇音音乐总是最新，建议启动自动更新选项。"));
    text->setObjectName(QStringLiteral("updateText"));
    text->setWordWrap(true);
    text->setStyleSheet(PageParts::textStyle(12, kText));
    layout->addWidget(text);

    m_autoUpdate->setObjectName(QStringLiteral("autoUpdate"));
    m_autoUpdate->setStyleSheet(PageParts::textStyle(14, kText, true));
    // The box was made without a parent; adding it to the layout makes the page its owner.
    layout->addWidget(m_autoUpdate);

    auto *check = new QPushButton(this);
    check->setObjectName(QStringLiteral("checkUpdateButton"));
    check->setFixedSize(157, 43);
    check->setFocusPolicy(Qt::NoFocus);
    check->setStyleSheet(pictureButtonStyle(QStringLiteral("setting_checkupdate_nor.png"),
                                            QStringLiteral("setting_checkupdate_hover.png"),
                                            QStringLiteral("setting_checkupdate_click.png")));
    layout->addWidget(check);
    QPushButton *restore = PageParts::restoreButton(this);
    layout->addWidget(restore);
    layout->addStretch(1);

    // Joined signal to signal, so no slot of the page runs in between.
    connect(check, SIGNAL(clicked()), this, SIGNAL(updateMusic()));
    connect(restore, SIGNAL(clicked()), this, SLOT(fetchHome()));
    setSettingsForUi();
}

void SWUpgradePage::setSettingsForUi()
{
    QSettings settings = settingsStore();
    settings.beginGroup(QStringLiteral("BE_MAIN"));
    // A missing key reads as true, the state that fetchHome() restores, so the two defaults must
    // change together.
    m_autoUpdate->setChecked(settings.value(QStringLiteral("IsAutoUpdate"), true).toBool());
}

void SWUpgradePage::saveSettings()
{
    QSettings settings = settingsStore();
    // Must name the same group as setSettingsForUi(), or the saved tick is not found again.
    settings.beginGroup(QStringLiteral("BE_MAIN"));
    settings.setValue(QStringLiteral("IsAutoUpdate"), m_autoUpdate->isChecked());
}

void SWUpgradePage::fetchHome()
{
    m_autoUpdate->setChecked(true);
}
