#pragma once

// Records every signal of the objects it watches in one ordered list, as
// "name(arg,arg)", so a test can check what came out and in which order.

#include <QDebug>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace HarmovoTest {

class SignalLog : public QObject
{
public:
    // Watches the signals that the sender's class declares (not those of
    // its Qt bases).
    void watch(QObject *sender, const QMetaObject *upTo = nullptr)
    {
        const QMetaObject *meta = sender->metaObject();
        const int first = upTo ? upTo->methodCount() : meta->superClass()->methodCount();
        for (int i = first; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // A signal with a default argument has a clone without it.
            if (method.methodType() != QMetaMethod::Signal || (method.attributes() & QMetaMethod::Cloned))
                continue;
            m_signals.append(method);
            QMetaObject::connect(sender, i, this, QObject::staticMetaObject.methodCount() + m_signals.size() - 1,
                                 Qt::DirectConnection);
        }
    }

    QStringList entries() const { return m_entries; }
    QStringList take()
    {
        QStringList out = m_entries;
        if (qEnvironmentVariableIsSet("SIGNALLOG_DEBUG"))
            qDebug() << out;
        m_entries.clear();
        return out;
    }
    void clear() { m_entries.clear(); }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_signals.size()) {
            const QMetaMethod &method = m_signals.at(id);
            QStringList values;
            for (int p = 0; p < method.parameterCount(); ++p) {
                const QVariant value(method.parameterType(p), args[p + 1]);
                if (value.canConvert<QVariantList>() && value.userType() != QMetaType::QString) {
                    QStringList items;
                    for (const QVariant &item : value.value<QVariantList>())
                        items << item.toString();
                    values << QLatin1Char('[') + items.join(QLatin1Char(' ')) + QLatin1Char(']');
                } else {
                    values << value.toString();
                }
            }
            m_entries << QString::fromLatin1(method.name()) + QLatin1Char('(') + values.join(QLatin1Char(',')) +
                             QLatin1Char(')');
        }
        return -1;
    }

private:
    QList<QMetaMethod> m_signals;
    QStringList m_entries;
};

} // namespace HarmovoTest
