#pragma once

// Hears a skin only through the skin interface's signals, as the program does.

#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

namespace HarmovoTest {

// Every signal of the interface, each with its own spy.
class SkinSignalWatch
{
public:
    explicit SkinSignalWatch(QObject *skin)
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

} // namespace HarmovoTest
