#pragma once

// A session bus of the test's own (dbus-daemon --session), so that nothing
// reaches the desktop's bus of whoever runs the tests. The daemon ends with
// the object.

#include <QProcess>
#include <QString>

class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1")});
        m_daemon.setReadChannel(QProcess::StandardOutput);
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateSessionBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(3000))
                m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // The address for DBUS_SESSION_BUS_ADDRESS; empty when the daemon did
    // not start.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
