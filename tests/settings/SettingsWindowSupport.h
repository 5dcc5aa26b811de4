#pragma once

// The settings window as the program meets it: made by class name through
// the form loader from the staged plug-in folder, held as a settings
// interface, its controls found by object name.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/settinginterface.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace SettingsTest {

inline QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

inline void useStagedPlugins()
{
    BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
}

inline std::unique_ptr<settinginterface> makeWindow()
{
    return std::unique_ptr<settinginterface>(
        QuzoUiLoader::create<settinginterface>(QStringLiteral("SettingsWindow1"), nullptr));
}

template <class T = QWidget>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline void click(QWidget *window, const char *name)
{
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

inline void apply(QWidget *window)
{
    click(window, "applyButton");
}

// The page of the window that is on screen.
inline QString shownPage(QWidget *window)
{
    static const char *const pages[] = {"ConventionPage", "SWUpgradePage", "HotKeyPage", "SysRelatePage",
                                        "DeskLRCPage",    "LyricPanePage", "SaveSetting"};
    QString shown;
    for (const char *page : pages) {
        if (child(window, page)->isVisible())
            shown += QLatin1String(page);
    }
    return shown;
}

} // namespace SettingsTest
