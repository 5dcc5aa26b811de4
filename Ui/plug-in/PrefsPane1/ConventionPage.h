#pragma once

// The general page: start at login, what the main panel's close button
// does, the close reminder and two list options. It reloads the store each
// time it is shown, so edits that were not applied are dropped.

#include <QWidget>

class QCheckBox;
class QRadioButton;

class ConventionPage : public QWidget
{
    Q_OBJECT
public:
    explicit ConventionPage(QWidget *parent = nullptr);

    void setSettingsForUi();
    // Writes or removes the autostart entry, then the five keys; start at
    // login keeps the entry's real state, and a failure is told once.
    void saveSettings();

public slots:
    void fetchHome();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *m_startAtLogin;
    QRadioButton *m_minimize;
    QRadioButton *m_quit;
    QCheckBox *m_noReminder;
    QCheckBox *m_autoChange;
    QCheckBox *m_autoSwap;
};
