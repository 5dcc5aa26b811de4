#pragma once

#include "Ui/plug-in/CompactSkinA/CompactSkinA.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libCompactSkinA a plug-in of the form loader: it
// creates CompactSkinA for the class name "QuzoMiniFirst", which the
// program itself never asks for.
class Plug : public QObject, public DesignerWidgetFactory<CompactSkinA>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plug(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("QuzoMiniFirst"), QStringLiteral("compactskina.h"),
                                designerDomXml(QStringLiteral("CompactSkinA"), QStringLiteral("m_CompactSkinA"),
                                               QRect(0, 0, 340, 40), QStringLiteral("CompactSkinA"),
                                               QStringLiteral("A compact player bar with the mute button in its volume pop-up")))
    {
    }
};
