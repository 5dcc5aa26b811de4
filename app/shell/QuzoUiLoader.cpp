#include "app/shell/QuzoUiLoader.h"

#include "app/core/BundlePaths.h"

#include <QCoreApplication>
#include <QUiLoader>
#include <QWidget>

QuzoUiLoader *QuzoUiLoader::m_pQuzoLoader = nullptr;

QuzoUiLoader::QuzoUiLoader()
{
    // QUiLoader scans "<library path>/designer" of every Qt library path as
    // soon as it is built, which would load foreign Designer plug-ins (and
    // QtQuick with them) into the process, and would look beside the
    // executable too. With the library paths empty for that moment it
    // starts with nothing to scan; only our folder is added.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths(QStringList());
    m_loader = new QUiLoader(QCoreApplication::instance());
    QCoreApplication::setLibraryPaths(libraryPaths);

    m_loader->clearPluginPaths();
    m_loader->addPluginPath(BundlePaths::pluginDir());
}

QuzoUiLoader *QuzoUiLoader::instance()
{
    if (!m_pQuzoLoader)
        m_pQuzoLoader = new QuzoUiLoader;
    return m_pQuzoLoader;
}

QWidget *QuzoUiLoader::createWidget(const QString &className, QWidget *parent,
                                    const char *interfaceName)
{
    QWidget *widget = loader()->createWidget(className, parent, QString());
    if (widget && !widget->inherits(interfaceName)) {
        qWarning("QuzoUiLoader: the plug-in widget %s is not a %s; not used",
                 qPrintable(className), interfaceName);
        delete widget;
        return nullptr;
    }
    return widget;
}

bool QuzoUiLoader::offers(const QString &className)
{
    return loader()->availableWidgets().contains(className);
}
