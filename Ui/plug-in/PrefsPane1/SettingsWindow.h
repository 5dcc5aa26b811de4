#pragma once

// The preferences window: three categories (basic, lyrics, download folder)
// with their tabs and pages, and one Apply button that saves the page on
// screen and reports it with settingsChanged(code).

#include "interfaces/settinginterface.h"

#include <QPoint>

class CBaseSettingContentItem;
class CFavSettingContentItem;
class CLyricsSettingContentItem;
class QLabel;
class QPushButton;

class SettingsWindow : public settinginterface
{
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget *parent = nullptr);

    void showPage(EWidgetFlag page) override;

protected:
    // A left-button press in the band above the tab strips drags the window.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void updateMusic();
    void applySetting();
    void showBaseSetting();
    void showLyricsSetting();
    void showFaviteSetting();

private:
    void InitCloseMini();
    void InitToolsbar();
    void InitBaseSetting();
    void InitLyricsSetting();
    void InitFaviteSetting();
    void InitApplyButton();
    void SignalsConnectSlots();
    void showCategory(int category);

    QString m_picPath;
    QLabel *m_background = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_minimize = nullptr;
    QPushButton *m_categoryButtons[3] = {};
    QPushButton *m_apply = nullptr;
    CBaseSettingContentItem *m_baseItem = nullptr;
    CLyricsSettingContentItem *m_lyricsItem = nullptr;
    CFavSettingContentItem *m_favItem = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart;
};
