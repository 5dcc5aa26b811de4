#pragma once

// The test plug-ins of the test bundle, loaded straight with Qt's plug-in
// loader (not through the form loader).

#include "app/core/BundlePaths.h"

#include <QObject>
#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace SeamPlugins {

inline QString filePath(const QString &name)
{
    return BundlePaths::pluginDir() + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

// The root object of the test plug-in lib<name>.so, or null.
inline QObject *rootObject(const QString &name)
{
    QPluginLoader loader(filePath(name));
    QObject *root = loader.instance();
    if (!root)
        qWarning("%s", qPrintable(loader.errorString()));
    return root;
}

inline QDesignerCustomWidgetInterface *factory(const QString &name)
{
    return qobject_cast<QDesignerCustomWidgetInterface *>(rootObject(name));
}

} // namespace SeamPlugins
