#pragma once

#include "Ui/plug-in/CompactSkinB/CompactSkinB.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libCompactSkinB a plug-in of the form loader: it
// creates CompactSkinB for the class name "CompactSkinB".
class Plug : public QObject, public DesignerWidgetFactory<CompactSkinB>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plug(QObject *parent = nullptr);
};
