/*
 * Registers EngineState by name, so that queued signal connections can carry it.
 */
#include "app/core/engine/PlayEngineBaseClass.h"

PlayEngineBaseClass::PlayEngineBaseClass(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<EngineState>("EngineState");
}

PlayEngineBaseClass::~PlayEngineBaseClass() = default;
