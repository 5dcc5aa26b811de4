#pragma once

// The abstract preferences window. The program shows it and opens its pages;
// the window reports which page the user applied with a change code.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QMainWindow>
#include <QMetaType>

// The page that showPage opens; other values are ignored.
enum EWidgetFlag {
    EGeneralPage = 0,
    EHotKeyPage = 1,
    EUpdatePage = 2,
    ESystemPage = 3,
    ELyricPanelPage = 4,
    EDeskLyricsPage = 5,
};

class HARMOVO_INTERFACES_EXPORT settinginterface : public QMainWindow
{
    Q_OBJECT
public:
    // The codes of settingsChanged(int).
    enum ChangeCode {
        GeneralApplied = 0,
        HotKeysApplied = 1,
        CheckForUpdate = 2,
        SystemApplied = 3,
        LyricPanelApplied = 4,
        DeskLyricsApplied = 5,
        DownloadFolderApplied = 6,
    };

    explicit settinginterface(QWidget *parent = nullptr);
    ~settinginterface() override;

    virtual void showPage(EWidgetFlag page) = 0;

signals:
    void settingsChanged(int code);
};

Q_DECLARE_METATYPE(EWidgetFlag)
