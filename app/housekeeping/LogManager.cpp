/*
 * Builds one LogData for each usage event and passes it to LogThread, whose addRecord() runs in
 * the caller's thread. newRecord() supplies id, time and user, and the event methods then fill the
 * dsec fields, whose meaning depends on the option. Song events share one layout through
 * songRecord(). The single instance is made on first use and lives until DelLogManager().
 */
#include "app/housekeeping/LogManager.h"

#include "app/core/MD5.h"
#include "app/housekeeping/LogDataBase.h"

#include <QDateTime>
#include <QUuid>

LogManager *LogManager::instance = nullptr;

namespace {
const char *const kUserName = "tovel";
}

LogManager::LogManager()
    : m_pLogThread(new LogThread)
{
    qRegisterMetaType<LogData>("LogData");
}

// The thread object ends itself and takes the store with it.
LogManager::~LogManager()
{
    delete m_pLogThread;
}

LogManager *LogManager::getInstnce()
{
    if (!instance)
        instance = new LogManager;
    return instance;
}

void LogManager::DelLogManager()
{
    // Does nothing harmful without an instance, since deleting null is allowed. Pointers fetched
    // earlier are dead afterwards, and the next getInstnce() starts a new thread and store.
    delete instance;
    instance = nullptr;
}

QString LogManager::GetLogId()
{
    const QByteArray uuid = QUuid::createUuid().toString().toUtf8();
    MD5 digest(uuid.constData(), size_t(uuid.size()));
    // Cuts the last two of the digest's 32 digits.
    return QString::fromStdString(digest.toString()).toLower().left(30);
}

LogData LogManager::newRecord(const QString &option)
{
    LogData record;
    record.logID = GetLogId();
    // Without an AM/PM mark "hh" counts 24 hours, so 2 p.m. is written as 14.
    record.logTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    record.userName = QString::fromLatin1(kUserName);
    record.option = option;
    return record;
}

LogData LogManager::MusicInfor2LogData(const MB::MusicInfor &song)
{
    LogData record = newRecord(QString());
    record.dsec0 = song.libID;
    record.dsec1 = song.Title;
    record.dsec2 = song.Artist;
    record.dsec3 = song.Album;
    record.dsec4 = song.src;
    record.dsec5 = song.libUrl;
    return record;
}

void LogManager::OptionStart()
{
    m_pLogThread->addRecord(newRecord(QStringLiteral("Start")));
}

void LogManager::OptionClose()
{
    m_pLogThread->addRecord(newRecord(QStringLiteral("Stop")));
}

void LogManager::OptionInstall(const QString &version)
{
    LogData record = newRecord(QStringLiteral("Install"));
    record.dsec0 = version;
    m_pLogThread->addRecord(record);
}

void LogManager::OptionUpdate(const QString &oldVersion, const QString &newVersion)
{
    LogData record = newRecord(QStringLiteral("Update"));
    record.dsec0 = oldVersion;
    record.dsec1 = newVersion;
    m_pLogThread->addRecord(record);
}

void LogManager::OptionSearch(const QString &text, int kind)
{
    LogData record = newRecord(QStringLiteral("Search"));
    // Kinds 30 to 32 use the fields that hold title, artist and album in song events: kind 31 with
    // "abc" fills dsec2 and leaves the others empty.
    switch (kind) {
    case 30: record.dsec1 = text; break;
    case 31: record.dsec2 = text; break;
    case 32: record.dsec3 = text; break;
    default: record.dsec0 = text; break;
    }
    m_pLogThread->addRecord(record);
}

void LogManager::OptionAddSong(const MB::MusicInfor &song)
{
    appendSongEvent(QStringLiteral("AddSong"), song);
}

void LogManager::OptionAddSong(const QList<MB::MusicInfor> &songs)
{
    // Handed over as one list, the songs cost one transaction and at most one upload signal, yet
    // each record has its own id.
    QList<LogData> records;
    records.reserve(songs.size());
    for (const MB::MusicInfor &song : songs)
        records.append(songRecord(QStringLiteral("AddSong"), song));
    if (!records.isEmpty())
        m_pLogThread->addRecord(records);
}

void LogManager::OptionUserPlaySong(const MB::MusicInfor &song)
{
    appendSongEvent(QStringLiteral("UserPlaySong"), song);
}

void LogManager::OptionAutonPlaySong(const MB::MusicInfor &song)
{
    appendSongEvent(QStringLiteral("AutoPlaySong"), song);
}

LogData LogManager::songRecord(const QString &option, const MB::MusicInfor &song)
{
    // The song's record comes with an empty option, so the event kind is set afterwards.
    LogData record = MusicInfor2LogData(song);
    record.option = option;
    return record;
}

void LogManager::appendSongEvent(const QString &option, const MB::MusicInfor &song)
{
    m_pLogThread->addRecord(songRecord(option, song));
}
