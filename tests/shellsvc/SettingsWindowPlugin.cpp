// A test stand-in for the settings plug-in: "SettingsWindow1" as a settings
// window that notes the pages it was asked to show in its property "pages".

#include "Ui/plug-in/common/DesignerWidgetFactory.h"
#include "interfaces/settinginterface.h"

#include <QVariantList>

class SettingsWindow1 : public settinginterface
{
    Q_OBJECT
public:
    explicit SettingsWindow1(QWidget *parent = nullptr)
        : settinginterface(parent)
    {
        resize(400, 300);
        // As the real window does, at wherever the platform puts it.
        show();
    }

    void showPage(EWidgetFlag page) override
    {
        QVariantList pages = property("pages").toList();
        pages.append(int(page));
        setProperty("pages", pages);
    }
};

class Plugin : public QObject, public DesignerWidgetFactory<SettingsWindow1>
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

#include "SettingsWindowPlugin.moc"
