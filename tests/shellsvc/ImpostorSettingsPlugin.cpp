// A test plug-in offering "SettingsWindow1" as a plain main window that is
// no settings window: the program must refuse it.

#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QMainWindow>

class ImpostorSettingsWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ImpostorSettingsWindow(QWidget *parent = nullptr)
        : QMainWindow(parent)
    {
    }
};

class Plugin : public QObject, public DesignerWidgetFactory<ImpostorSettingsWindow>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("SettingsWindow1"), QStringLiteral("settingswindow1.h"))
    {
    }
};

#include "ImpostorSettingsPlugin.moc"
