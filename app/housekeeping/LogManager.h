#pragma once

// The process-wide usage-event recorder: turns the program's usage events
// into LogData records and hands them to the usage-log store at once, in
// the caller's thread.

#include "app/core/MusicRecords.h"
#include "app/housekeeping/LogData.h"

#include <QList>
#include <QObject>

class LogThread;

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

private:
    LogManager();
    ~LogManager() override;
    static LogData newRecord(const QString &option);
    static LogData songRecord(const QString &option, const MB::MusicInfor &song);
    void appendSongEvent(const QString &option, const MB::MusicInfor &song);

    LogThread *m_pLogThread;
    static LogManager *instance;
};
