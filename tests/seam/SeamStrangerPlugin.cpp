// A test plug-in offering "SeamStranger", a widget that implements none of
// the plug-in interfaces: hosts must refuse it.

#include "Ui/plug-in/common/DesignerWidgetFactory.h"

class SeamStranger : public QWidget
{
    Q_OBJECT
public:
    explicit SeamStranger(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

class Plugin : public QObject, public DesignerWidgetFactory<SeamStranger>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("SeamStranger"), QStringLiteral("seamstranger.h"))
    {
    }
};

#include "SeamStrangerPlugin.moc"
