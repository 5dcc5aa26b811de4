#pragma once

// The download folder page: where downloaded songs are saved, whether that
// folder is used without asking, a folder per singer, and how song files are
// named. It reloads the store each time it is shown, and makes sure the
// default download folder exists.

#include <QWidget>

namespace Ui {
class SaveSetting;
}

class SaveSetting : public QWidget
{
    Q_OBJECT
public:
    explicit SaveSetting(QWidget *parent = nullptr);
    ~SaveSetting() override;

    void setSettingsForUi();
    void saveSettings();

    // The default download folder, without a trailing "/".
    static QString defaultFolder();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_m_restoreBtn_clicked();
    void on_pathButton_clicked();
    // A path that names no folder is shown in red.
    void pathChange(const QString &path);

private:
    Ui::SaveSetting *ui;
};
