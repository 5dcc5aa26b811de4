#pragma once

// Hands a downloaded update package to the installation's installer
// program. The program runs detached, with the package path as its only
// argument and no shell between, so neither a new update check nor the
// player's exit cuts the installation short.

#include <QString>

class Installer
{
public:
    explicit Installer(const QString &program);

    bool start(const QString &packagePath) const;

private:
    QString m_program;
};
