#pragma once

#include "Ui/plug-in/FetchFrame1/DownLoadFrame.h"
#include "Ui/plug-in/common/DesignerWidgetFactory.h"

#include <QObject>

// The factory that makes libFetchFrame1 a plug-in of the form loader: it
// creates the download panel DownLoadFrame for the class name "FetchFrame1".
class Plugin : public QObject, public DesignerWidgetFactory<DownLoadFrame>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plugin(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("FetchFrame1"), QStringLiteral("downloadframe.h"),
                                designerDomXml(QStringLiteral("FetchFrame1"), QStringLiteral("downLoadFrame"),
                                               QRect(0, 0, 491, 432), QStringLiteral("DownLoadFrame"),
                                               QStringLiteral("The download panel")))
    {
    }
};
