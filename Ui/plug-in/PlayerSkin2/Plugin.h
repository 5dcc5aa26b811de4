/*
 * Exposes the player face through Qt's custom-widget plug-in interface, leaving the work of
 * creating it to the shared factory template.
 */
#pragma once

// The plug-in file's factory: the form loader creates "DivirEvozov2" here.

#include "Ui/plug-in/PlayerSkin2/DivirEvozov2.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// QObject must stay the first base, as moc requires of a class with several.
class Plugin : public QObject, public DesignerWidgetFactory<DivirEvozov2>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("DivirEvozov2"), QStringLiteral("divirevozov2.h"))
    {
    }
};
