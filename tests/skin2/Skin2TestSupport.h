#pragma once

// The faces of the second skin set as the program meets them: created by
// class name through the form loader from the staged plug-in folder, heard
// only through the skin interface's signals.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/common/SkinSignalWatch.h"

#include <QApplication>
#include <QFont>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

namespace Skin2Test {

// The staged bundle as the build left it, and one font, since the faces
// measure their texts.
inline void setUpFaces()
{
    Harmovo::registerInterfaceMetaTypes();
    BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
}

// A fixed desktop rectangle in place of the screens, for the edge rules.
inline void useDesktop(const QRect &desktop)
{
    qputenv("HARMOVO_DESKTOP_GEOMETRY", QStringLiteral("%1,%2,%3,%4")
                                            .arg(desktop.x())
                                            .arg(desktop.y())
                                            .arg(desktop.width())
                                            .arg(desktop.height())
                                            .toLatin1());
}

inline QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

inline QuzoPlayerUibaseClass *createSkin(const QString &className, QWidget *parent)
{
    return QuzoUiLoader::create<QuzoPlayerUibaseClass>(className, parent);
}

// A face the test owns (a compact face has no parent to delete it).
struct SkinDeleter {
    void operator()(QuzoPlayerUibaseClass *skin) const { delete skin; }
};
using Skin = std::unique_ptr<QuzoPlayerUibaseClass, SkinDeleter>;

using SignalWatch = HarmovoTest::SkinSignalWatch;

// An entry as SignalWatch::emitted() lists it.
inline QString call(const char *name, const QString &arguments = QString())
{
    return QString::fromLatin1(name) + QLatin1Char('=') + arguments;
}

template <class T = QWidget>
T *part(const QObject *skin, const char *name)
{
    T *found = skin->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no part named %s", name);
    return found;
}

} // namespace Skin2Test
