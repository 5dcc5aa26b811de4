#pragma once

// The system page: nothing to set yet, so its restore button does nothing
// and saving stores nothing. Its tab is hidden; only showPage reaches it.

#include <QWidget>

class SysRelatePage : public QWidget
{
    Q_OBJECT
public:
    explicit SysRelatePage(QWidget *parent = nullptr);

    void saveSettings() {}
};
