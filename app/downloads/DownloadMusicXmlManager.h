#pragma once

// The task file download/download.xml: one record per download task, in the
// order of the download panel's rows. Every operation reads the whole file,
// changes it and writes it back atomically; a file that does not parse, or
// is nested deeper or larger than XmlLimits allows, is moved aside
// (download.xml.broken) and a later add starts a new file.

#include "app/downloads/DownloadMusicTask.h"

#include <QList>
#include <QObject>

class QDomDocument;

class DownloadMusicXmlManager : public QObject
{
    Q_OBJECT
public:
    explicit DownloadMusicXmlManager(QObject *parent = nullptr);

    // The task file's path, from the data folder as it stands now.
    static QString taskFilePath();

    bool addNewRecord(const DownloadMusicTask &task);
    // Appends a record for every task, in order, in one write; what one
    // addNewRecord per task would give.
    bool addNewRecords(const QList<DownloadMusicTask> &tasks);
    // The first record with the task's dir, filename and url.
    bool updateRecord(const DownloadMusicTask &task);
    bool removeRecord(const DownloadMusicTask &task);
    QList<DownloadMusicTask> readRecord();
    // As readRecord; false when a task file is there but could not be read,
    // so that it is left where it is and must not be written over.
    bool readRecords(QList<DownloadMusicTask> *tasks);

    // Reads the task file at path and changes nothing: reentrant, so that
    // it may run in another thread. A broken file is for the caller to set
    // aside (readRecords does).
    enum class Read { Missing, Loaded, Unreadable, Broken };
    static Read readFile(const QString &path, QList<DownloadMusicTask> *tasks);
    // Follows a readFile: sets a broken file aside; false when the file
    // could not be read and must be left as it is.
    static bool settle(const QString &path, Read read);

    // Rewrites every given task's record in one write; what one
    // updateRecord per task would give.
    bool updateRecords(const QList<DownloadMusicTask> &tasks);

    // Writes the whole task file at path from the tasks, in order, in one
    // atomic write. Reentrant: the task store calls it in its own thread.
    static bool writeTasks(const QString &path, const QList<DownloadMusicTask> &tasks);

    // Reads tasks from bytes of a task file; false when they do not parse.
    static bool parseTasks(const QByteArray &bytes, QList<DownloadMusicTask> *tasks);

    // Whether a file kept aside is a task file (not a play list).
    static bool isSetAsideTaskFile(const QString &kept);

private:
    enum class Load { Missing, Broken, Loaded };
    Load load(QDomDocument *document);
    static bool setDocument(const QByteArray &bytes, QDomDocument *document);
    bool save(const QDomDocument &document);
};
