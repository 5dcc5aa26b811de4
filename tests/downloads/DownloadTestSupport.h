#pragma once

// What the download tests share: songs of random bytes, a local service
// that serves them, and a run of one task in a real download thread.

#include "app/downloads/DownloadMusicTask.h"
#include "app/downloads/DownloadMusicThread.h"
#include "app/downloads/iHttpDownloadS.h"
#include "tests/common/TestSupport.h"
#include "tests/service/TestService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace DownloadTest {

const qint64 B = iHttpDownloadS::kBlockSize;

inline QByteArray song(qint64 size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

inline QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return sha256(file.readAll());
}

inline qint64 fileSize(const QString &path)
{
    return QFileInfo::exists(path) ? QFileInfo(path).size() : -1;
}

// The block requests the service saw for a path, as their Range texts.
inline QStringList rangesAsked(const HarmovoService::TestService &service, const std::string &path)
{
    QStringList ranges;
    for (const auto &request : service.requests()) {
        if (request.path == path)
            ranges << QString::fromStdString(request.header("Range"));
    }
    return ranges;
}

// One task in its own download thread, with every report it makes.
struct Run
{
    DownloadMusicThread thread;
    QSignalSpy reports;
    QSignalSpy finished;

    explicit Run(const DownloadMusicTask &task)
        : thread(task), reports(&thread, &DownloadMusicThread::signalLatestData),
          finished(&thread, &DownloadMusicThread::signalDownloadFinished)
    {
        thread.start();
    }
    ~Run()
    {
        thread.quit();
        thread.wait();
    }

    bool waitFinished(int ms = 20000) { return !finished.isEmpty() || finished.wait(ms); }

    DownloadMusicTask last() const
    {
        return reports.isEmpty() ? DownloadMusicTask() : reports.last().at(0).value<DownloadMusicTask>();
    }
    int count(int state) const
    {
        int n = 0;
        for (const QList<QVariant> &report : reports)
            n += report.at(0).value<DownloadMusicTask>().state == state;
        return n;
    }
    // Waits until a report shows at least `bytes` downloaded.
    bool waitDownloaded(qint64 bytes, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (!reports.isEmpty() && last().downloaded >= bytes)
                return true;
            reports.wait(50);
        }
        return false;
    }
};

} // namespace DownloadTest
