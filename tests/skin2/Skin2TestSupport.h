#pragma once

// The faces of the second skin set as the program meets them: created by
// class name through the form loader from the staged plug-in folder, heard
// only through the skin interface's signals.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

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

// Every signal of the interface, each with its own spy.
class SignalWatch
{
public:
    explicit SignalWatch(QObject *skin)
    {
        const QMetaObject &meta = QuzoPlayerUibaseClass::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                m_spies.emplace_back(new QSignalSpy(skin, method));
                m_names << QString::fromLatin1(method.name());
            }
        }
    }

    // "name=arguments" of everything emitted so far, grouped by signal
    // (the interface has no overloaded signals).
    QStringList emitted() const
    {
        QStringList all;
        for (size_t i = 0; i < m_spies.size(); ++i)
            for (const QList<QVariant> &args : *m_spies[i]) {
                QStringList values;
                for (const QVariant &v : args)
                    values << v.toString();
                all << m_names.at(int(i)) + QLatin1Char('=') + values.join(QLatin1Char(','));
            }
        return all;
    }

    // What the user asked for: everything but the notice that the face's
    // window became active, which a pop-up's opening and closing bring.
    QStringList requests() const
    {
        QStringList all = emitted();
        all.removeAll(QStringLiteral("SignalActiveWidow="));
        return all;
    }

    // The names of the signals emitted so far.
    QStringList names() const
    {
        QStringList all;
        for (size_t i = 0; i < m_spies.size(); ++i)
            if (!m_spies[i]->isEmpty())
                all << m_names.at(int(i));
        return all;
    }

    void clear()
    {
        for (const auto &spy : m_spies)
            spy->clear();
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    QStringList m_names;
};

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
