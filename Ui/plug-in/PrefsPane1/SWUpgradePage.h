#pragma once

// The software-update page: the automatic-update switch and the button that
// asks the program for an update check now. It reads the store once, so an
// unapplied tick stays until Apply or the end of the program.

#include <QWidget>

class QCheckBox;

class SWUpgradePage : public QWidget
{
    Q_OBJECT
public:
    explicit SWUpgradePage(QWidget *parent = nullptr);

    void setSettingsForUi();
    void saveSettings();

public slots:
    void fetchHome();

signals:
    // The check-update button; it stores nothing.
    void updateMusic();

private:
    QCheckBox *m_autoUpdate;
};
