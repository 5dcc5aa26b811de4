// Adds and removes task records without end, so that tst_taskfile can kill
// it at any moment: record k is added, then record k - 3 removed, so the
// file always holds three or four consecutive records.

#include "app/downloads/DownloadMusicXmlManager.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DownloadMusicXmlManager manager;
    int first = 0;
    QList<DownloadMusicTask> stored = manager.readRecord();
    if (!stored.isEmpty())
        first = stored.last().title.toInt() + 1;
    // A kill between an add and its remove left one record too many.
    while (stored.size() > 3)
        manager.removeRecord(stored.takeFirst());
    for (int k = first;; ++k) {
        DownloadMusicTask task;
        task.dir = QStringLiteral("/music");
        task.filename = QStringLiteral("%1.mp3").arg(k);
        task.url = QStringLiteral("http://127.0.0.1/%1.mp3").arg(k);
        task.title = QString::number(k);
        task.size = qint64(k) * 1000;
        manager.addNewRecord(task);
        if (k >= 3) {
            task.filename = QStringLiteral("%1.mp3").arg(k - 3);
            task.url = QStringLiteral("http://127.0.0.1/%1.mp3").arg(k - 3);
            manager.removeRecord(task);
        }
    }
}
