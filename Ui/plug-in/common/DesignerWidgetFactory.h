#pragma once

// What makes a plug-in file a widget plug-in of the program's form loader: a
// factory that tells the loader under which class name it creates which
// widget. Each plug-in declares its factory class (Plugin or Plug) as
//
//     class Plug : public QObject, public DesignerWidgetFactory<CompactSkinB>
//     {
//         Q_OBJECT
//         Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
//         Q_INTERFACES(QDesignerCustomWidgetInterface)
//     public:
//         explicit Plug(QObject *parent = nullptr)
//             : QObject(parent)
//             , DesignerWidgetFactory(QStringLiteral("CompactSkinB"),
//                                     QStringLiteral("compactskinb.h"))
//         {}
//     };
//
// Qt's plug-in loader makes the one factory object of the file on its first
// request and keeps it until the end of the program.

#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

template <class Widget>
class DesignerWidgetFactory : public QDesignerCustomWidgetInterface
{
public:
    // name: the class name the loader files the factory under, matched
    // exactly. domXml: the form editor's description; empty gives Qt's.
    DesignerWidgetFactory(const QString &name, const QString &includeFile,
                          const QString &domXml = QString())
        : m_name(name)
        , m_includeFile(includeFile)
        , m_domXml(domXml)
    {
    }

    QString name() const override { return m_name; }
    QString group() const override { return QStringLiteral("Quzo"); }
    QString toolTip() const override { return QString(); }
    QString whatsThis() const override { return QString(); }
    QString includeFile() const override { return m_includeFile; }
    QIcon icon() const override { return QIcon(); }
    bool isContainer() const override { return false; }

    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface *) override { m_initialized = true; }

    // A fresh widget on every call; it belongs to parent, or to the caller.
    QWidget *createWidget(QWidget *parent) override { return new Widget(parent); }

    QString domXml() const override
    {
        return m_domXml.isEmpty() ? QDesignerCustomWidgetInterface::domXml() : m_domXml;
    }

private:
    const QString m_name;
    const QString m_includeFile;
    const QString m_domXml;
    bool m_initialized = false;
};

// A form-editor description with an object name, a geometry, a tool tip and
// a what's-this entry.
inline QString designerDomXml(const QString &className, const QString &objectName,
                              const QRect &geometry, const QString &toolTip,
                              const QString &whatsThis)
{
    return QStringLiteral(
               "<ui language=\"c++\">\n"
               " <widget class=\"%1\" name=\"%2\">\n"
               "  <property name=\"geometry\">\n"
               "   <rect><x>%3</x><y>%4</y><width>%5</width><height>%6</height></rect>\n"
               "  </property>\n"
               "  <property name=\"toolTip\"><string>%7</string></property>\n"
               "  <property name=\"whatsThis\"><string>%8</string></property>\n"
               " </widget>\n"
               "</ui>\n")
        .arg(className, objectName)
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height())
        .arg(toolTip.toHtmlEscaped(), whatsThis.toHtmlEscaped());
}
