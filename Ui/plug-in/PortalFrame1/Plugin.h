#pragma once

#include "Ui/plug-in/PortalFrame1/MiniPortFrame.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libPortalFrame1 a plug-in of the form loader: it
// creates MiniPortFrame for the class name "PortalFrame1".
class Plugin : public QObject, public DesignerWidgetFactory<MiniPortFrame>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("PortalFrame1"), QStringLiteral("miniportframe.h"),
                                designerDomXml(QStringLiteral("MiniPortFrame"), QStringLiteral("m_MiniPortFrame"),
                                               QRect(0, 0, 526, 586), QStringLiteral("MiniPortFrame"),
                                               QStringLiteral("The mini-portal frame beside the player")))
    {
    }
};
