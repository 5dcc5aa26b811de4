#pragma once

// The process-wide usage-event recorder: turns the program's usage events
// into LogData records. Until the usage-log store exists the records are
// kept in memory, in the order they were made; texts are carried as values
// only, never spliced into a query.

#include "app/core/MusicRecords.h"
#include "app/housekeeping/LogData.h"

#include <QList>
#include <QObject>

class LogManager : public QObject
{
    Q_OBJECT
public:
    static LogManager *getInstnce();
    static void DelLogManager();

    void OptionStart();
    void OptionClose();
    // The installed version; after an update the version that ran before.
    void OptionInstall(const QString &version);
    void OptionUpdate(const QString &oldVersion, const QString &newVersion);
    // Kind 30 puts the text in the song field, 31 the singer, 32 the album;
    // any other kind in the general keyword field.
    void OptionSearch(const QString &text, int kind);
    void OptionAddSong(const MB::MusicInfor &song);
    void OptionAddSong(const QList<MB::MusicInfor> &songs);
    // The first song started after a play request from the lists, and every
    // later start until the next such request.
    void OptionUserPlaySong(const MB::MusicInfor &song);
    void OptionAutonPlaySong(const MB::MusicInfor &song);

    // 30 lower-case hexadecimal digits of the MD5 of a new braced UUID.
    static QString GetLogId();
    // A record with id, time, user and the song fields; the option empty.
    static LogData MusicInfor2LogData(const MB::MusicInfor &song);

    // The events recorded so far, oldest first.
    const QList<LogData> &recordedEvents() const { return m_events; }
    void clearRecordedEvents() { m_events.clear(); }

private:
    LogManager();
    static LogData newRecord(const QString &option);
    void appendSongEvent(const QString &option, const MB::MusicInfor &song);

    QList<LogData> m_events;
    static LogManager *instance;
};
