/*
 * Launches the installer program for a package; true means it started, not that the installation
 * succeeded.
 */
#include "platform/update/Installer.h"

#include <QProcess>

Installer::Installer(const QString &program)
    : m_program(program)
{
}

bool Installer::start(const QString &packagePath) const
{
    if (m_program.isEmpty())
        return false;
    return QProcess::startDetached(m_program, {packagePath});
}
