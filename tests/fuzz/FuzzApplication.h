#pragma once

// The application object that Qt's network, DOM and file classes expect,
// made once for the whole fuzzing run.

#include <QCoreApplication>

inline void ensureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "harmovo-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
