/*
 * Gives the factory base the class name it creates CompactSkinB for, the header name and the form
 * XML with a 340 x 40 starting rectangle.
 */
#include "Ui/plug-in/CompactSkinB/Plug.h"

Plug::Plug(QObject *parent)
    : QObject(parent)
    , DesignerWidgetFactory(QStringLiteral("CompactSkinB"), QStringLiteral("compactskinb.h"),
                            designerDomXml(QStringLiteral("CompactSkinB"), QStringLiteral("m_CompactSkinB"),
                                           QRect(0, 0, 340, 40), QStringLiteral("CompactSkinB"),
                                           QStringLiteral("The compact player strip paired with QuzoPlayerUi")))
{
}
