/*
 * Turns page download text into tasks, tasks into song records, and a wanted file name into one
 * that is free in its folder. Text is split into items and each item into fields; an item that
 * yields neither url nor title is dropped. Saved paths come from targetPath() alone, which the
 * downloader calls too, so a song record names the path its download is saved to. The functions
 * keep no state between calls.
 */
#include "app/downloads/DownloadTaskTool.h"

#include "app/core/DesBase64.h"
#include "app/core/SafeFileName.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

const int kItemFields = 9;

QString urlText(const QString &field)
{
    return DesBase64::UrlCipherText2UrlPlainText(field);
}

} // namespace

DownloadMusicTask DownloadTaskTool::DownloadSingleInfoToTasks(const QString &item)
{
    // The split keeps empty fields, so a blank album still counts towards the nine and the fields
    // after it keep their index.
    const QStringList fields = item.split(QLatin1Char(':'));
    DownloadMusicTask task;
    if (fields.size() != kItemFields)
        return task;
    task.url = urlText(fields.at(0));
    task.libID = fields.at(1);
    task.title = urlText(fields.at(2));
    task.artist = urlText(fields.at(3));
    task.album = urlText(fields.at(4));
    bool ok = false;
    task.length = fields.at(5).toInt(&ok);
    if (!ok)
        task.length = 0;
    // Read as unsigned and then checked: text that is no number, or a number above the signed
    // 64-bit maximum, gives 0 instead of wrapping to a negative size.
    const qulonglong size = fields.at(7).toULongLong(&ok);
    task.size = ok && size <= qulonglong(std::numeric_limits<qint64>::max()) ? qint64(size) : 0;
    task.lrc = urlText(fields.at(6));
    task.sha = urlText(fields.at(8));
    task.addtime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    return task;
}

QList<DownloadMusicTask> DownloadTaskTool::DownloadInfoToTasks(const QString &text)
{
    QList<DownloadMusicTask> tasks;
    const QStringList items = text.split(QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).isEmpty())
            continue;
        DownloadMusicTask task = DownloadSingleInfoToTasks(items.at(i));
        if (task.url.isEmpty() && task.title.isEmpty())
            continue;
        // The index counts skipped items too: two items with two spaces between them split into
        // three, the middle one empty, and become 0.mp3 and 2.mp3.
        task.filename = QString::number(i) + QStringLiteral(".mp3");
        tasks.append(task);
    }
    return tasks;
}

MB::MusicInfor DownloadTaskTool::DownloadTaskToMusicInfor(const DownloadMusicTask &task)
{
    MB::MusicInfor song;
    song.Album = task.album;
    song.Artist = task.artist;
    song.Title = task.title;
    song.createTime = task.addtime;
    song.libID = task.libID;
    song.lrcFilePath = task.lrc;
    song.length = task.length;
    song.src = targetPath(task);
    return song;
}

QList<MB::MusicInfor> DownloadTaskTool::DownloadTaskListToMusicInforList(const QList<DownloadMusicTask> &tasks)
{
    QList<MB::MusicInfor> songs;
    songs.reserve(tasks.size());
    for (const DownloadMusicTask &task : tasks)
        songs.append(DownloadTaskToMusicInfor(task));
    return songs;
}

QString DownloadTaskTool::savedFileName(const QString &name)
{
    // An absolute or relative path names a file of the task's own folder,
    // never folders below it.
    const QString last = name.section(QLatin1Char('/'), -1);
    return last.isEmpty() ? QString() : SafeFileName::component(last);
}

QString DownloadTaskTool::targetPath(const DownloadMusicTask &task)
{
    const QString name = savedFileName(task.filename);
    return name.isEmpty() ? QString() : SafeFileName::pathInside(task.dir, name);
}

void DownloadTaskTool::CheckAndMidifySavingName(DownloadMusicTask &task, const QStringList &takenNames)
{
    const QDir dir(task.dir);
    // A download is written under its name plus ".tmp" and renamed at the end, so a partial file
    // reserves the final name as well.
    const auto taken = [&](const QString &name) {
        return takenNames.contains(name) || QFileInfo::exists(dir.filePath(name))
            || QFileInfo::exists(dir.filePath(name + QStringLiteral(".tmp")));
    };
    const QString name = task.filename;
    if (name.isEmpty() || !taken(name))
        return;

    QString base;
    QString extension;
    int number = 1;
    if (name.right(4).toLower() == QLatin1String(".mp3") && !name.contains(QLatin1String(".tmp"))) {
        // Numbered by how many MP3 files already carry the name.
        base = name.left(name.size() - 4);
        extension = QStringLiteral(".mp3");
        int count = 0;
        for (const QFileInfo &song : dir.entryInfoList(QDir::Files)) {
            if (song.fileName().right(4).toLower() == QLatin1String(".mp3") && song.fileName().contains(base))
                ++count;
        }
        // With a.mp3 and a(1).mp3 in the folder, a.mp3 counts 2 and the first try is a(2).mp3. The
        // count is 0 when only takenNames holds the name; numbering then starts at 1.
        number = qMax(count, 1);
    } else {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // A name whose only dot comes first is all base, so ".flac" becomes ".flac(1)" and not
        // "(1).flac".
        base = dot > 0 ? name.left(dot) : name;
        extension = dot > 0 ? name.mid(dot) : QString();
    }
    // The count can name a file that exists; the number rises until free.
    QString candidate;
    do {
        candidate = base + QLatin1Char('(') + QString::number(number++) + QLatin1Char(')') + extension;
    } while (taken(candidate));
    task.filename = candidate;
}
