#pragma once

#include "Ui/plug-in/PrefsPane1/SettingsWindow.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libPrefsPane1 a plug-in of the form loader: it
// creates the settings window for the class name "SettingsWindow1".
class Plugin : public QObject, public DesignerWidgetFactory<SettingsWindow>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("SettingsWindow1"), QStringLiteral("settingswindow.h"),
                                designerDomXml(QStringLiteral("SettingsWindow"), QStringLiteral("m_SettingsWindow"),
                                               QRect(0, 0, 320, 555), QStringLiteral("SettingsWindow"),
                                               QStringLiteral("The player's preferences window")))
    {
    }
};
