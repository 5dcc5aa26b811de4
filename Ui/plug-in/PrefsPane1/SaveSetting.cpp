/*
 * Carries the download choices between the form and the store. Each showing reloads the form and
 * so drops edits that were not saved; saveSettings() writes the four keys back. The button
 * handlers change the form alone. A new path text, typed or set by code, reaches pathChange()
 * through the textChanged connection and is coloured by whether the folder exists.
 */
#include "Ui/plug-in/PrefsPane1/SaveSetting.h"

#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"

#include "app/core/AppPaths.h"
#include "ui_SaveSetting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kSaveDir = QStringLiteral("Download/SaveDir");
const QString kDefault = QStringLiteral("Download/Default");
const QString kSingerDir = QStringLiteral("Download/SongerDir");
const QString kFileNameType = QStringLiteral("Download/FileNameType");

} // namespace

SaveSetting::SaveSetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SaveSetting)
{
    // Also connects the on_..._clicked slots by object name, so a button renamed in the form loses
    // its slot.
    ui->setupUi(this);
    connect(ui->pathEdit, SIGNAL(textChanged(QString)), this, SLOT(pathChange(QString)));
}

SaveSetting::~SaveSetting()
{
    delete ui;
}

QString SaveSetting::defaultFolder()
{
    QString folder = AppPaths::downloadDir();
    // Strips every trailing slash: "/a/b//" becomes "/a/b".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void SaveSetting::showEvent(QShowEvent *event)
{
    setSettingsForUi();
    QWidget::showEvent(event);
}

void SaveSetting::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void SaveSetting::setSettingsForUi()
{
    const QString folder = defaultFolder();
    QDir().mkpath(folder);

    const QSettings settings = settingsStore();
    // "/" is stored as an empty text; like the download manager, read it as
    // the default folder rather than as no folder.
    const QString stored = settings.value(kSaveDir, folder).toString();
    ui->pathEdit->setText(stored.isEmpty() ? folder : stored);
    // setText does not tell an unchanged text; the colour must follow the
    // folder as it is now.
    pathChange(ui->pathEdit->text());
    ui->checkBox->setChecked(settings.value(kDefault, false).toBool());
    ui->checkBox_2->setChecked(settings.value(kSingerDir, false).toBool());
    // A number outside 0 to 2 leaves the buttons as they were.
    switch (settings.value(kFileNameType, 0).toInt()) {
    case 0: ui->radioButton->setChecked(true); break;
    case 1: ui->radioButton_2->setChecked(true); break;
    case 2: ui->radioButton_3->setChecked(true); break;
    default: break;
    }
}

void SaveSetting::saveSettings()
{
    QString text = ui->pathEdit->text();
    // "/a/b/" is stored as "/a/b", the form that defaultFolder() returns too.
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    QSettings settings = settingsStore();
    settings.setValue(kSaveDir, text);
    settings.setValue(kDefault, ui->checkBox->isChecked());
    settings.setValue(kSingerDir, ui->checkBox_2->isChecked());
    // The numbers must match the cases in setSettingsForUi(); anything but the first two buttons
    // is stored as 2.
    settings.setValue(kFileNameType, ui->radioButton->isChecked() ? 0 : ui->radioButton_2->isChecked() ? 1 : 2);
}

void SaveSetting::pathChange(const QString &path)
{
    // An empty text names no folder either, so it gives red.
    ui->pathEdit->setStyleSheet(QFileInfo(path).isDir() ? QStringLiteral("color:black;")
                                                        : QStringLiteral("color:red;"));
}

void SaveSetting::on_pathButton_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), QDir::homePath(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty text, and the old path then stays.
    if (!folder.isEmpty())
        ui->pathEdit->setText(folder);
}

void SaveSetting::on_m_restoreBtn_clicked()
{
    // These are the values that setSettingsForUi() falls back on when a key is missing; keep the
    // two in step.
    ui->radioButton->setChecked(true);
    ui->pathEdit->setText(defaultFolder());
    ui->checkBox->setChecked(false);
    ui->checkBox_2->setChecked(false);
}
