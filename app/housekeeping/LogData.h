#pragma once

// One usage event as the usage log stores and uploads it.

#include <QMetaType>
#include <QString>

struct LogData
{
    QString logID;    // 30 hexadecimal digits, new for every event
    QString logTime;  // "yyyyMMddhhmmss", local time
    QString userName;
    QString option;   // the event kind: "Start", "Search", "AddSong" …
    QString dsec0;
    QString dsec1;
    QString dsec2;
    QString dsec3;
    QString dsec4;
    QString dsec5;
    QString dsec6;
    QString dsec7;
    QString dsec8;
    QString dsec9;
};

Q_DECLARE_METATYPE(LogData)
