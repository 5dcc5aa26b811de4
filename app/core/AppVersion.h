#pragma once

// The program's version text: stamped into the settings at every start and
// compared with the version that ran last, for the install and update events.

#include <QString>

namespace Harmovo {

inline QString versionText()
{
    return QStringLiteral("2.0.1");
}

} // namespace Harmovo
