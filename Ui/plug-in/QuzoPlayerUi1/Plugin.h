/*
 * Binds the generic widget factory to QuzoPlayerUi and gives it a Qt plug-in identity, so that a
 * loader can obtain the object and cast it to QDesignerCustomWidgetInterface.
 */
#pragma once

// The plug-in file's factory: the form loader creates "QuzoPlayerUi" here.

#include "Ui/plug-in/QuzoPlayerUi1/QuzoPlayerUi.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

class Plugin : public QObject, public DesignerWidgetFactory<QuzoPlayerUi>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("QuzoPlayerUi"), QStringLiteral("quzoplayerui.h"))
    {
    }
};
