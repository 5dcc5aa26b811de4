#pragma once

// One usage event as the usage log stores and uploads it. The fields are in
// the order of the columns of the log table.

#include <QMetaType>
#include <QString>

struct LogData
{
    QString logID;    // 30 hexadecimal digits, new for every event
    QString logTime;  // "yyyyMMddhhmmss", local time
    QString option;   // the event kind: "Start", "Search", "AddSong" …
    QString userName;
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

    static constexpr int kFieldCount = 14;
    // Field i in column order.
    QString &field(int i);
    const QString &field(int i) const { return const_cast<LogData *>(this)->field(i); }
};

inline QString &LogData::field(int i)
{
    QString *const fields[kFieldCount] = {&logID, &logTime, &option, &userName, &dsec0, &dsec1, &dsec2,
                                          &dsec3, &dsec4, &dsec5, &dsec6, &dsec7, &dsec8, &dsec9};
    return *fields[i];
}

Q_DECLARE_METATYPE(LogData)
