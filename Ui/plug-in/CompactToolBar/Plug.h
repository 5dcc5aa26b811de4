#pragma once

#include "Ui/plug-in/CompactToolBar/BaseToolBar.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libCompactToolBar a plug-in of the form loader: it
// creates BaseToolBar for the class name "QuzoMiniModule".
class Plug : public QObject, public DesignerWidgetFactory<BaseToolBar>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plug(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("QuzoMiniModule"), QStringLiteral("basetoolbar.h"),
                                designerDomXml(QStringLiteral("BaseToolBar"), QStringLiteral("m_BaseToolBar"),
                                               QRect(0, 0, 340, 40), QStringLiteral("BaseToolBar"),
                                               QStringLiteral("The compact toolbar paired with DivirEvozov2")))
    {
    }
};
