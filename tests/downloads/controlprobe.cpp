// Runs the download controller as the program does, for tst_downloadcontrol
// to kill at any moment:
//   downloads_controlprobe <base url> <folder> <count> [quit-after-ms]
// Loads the stored tasks, adds those of /k/0.mp3 ... /k/<count-1>.mp3 that
// are missing, continues every unfinished one, and quits through the exit
// sequence when all are finished (printing "done") or after quit-after-ms.

#include "app/downloads/DownloadMusicControl.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString base = args.at(1);
    const QString dir = args.at(2);
    const int count = args.at(3).toInt();
    DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
    control->UpdateData();
    QSet<QString> present;
    for (const DownloadMusicTask &task : control->tasks())
        present.insert(task.url);
    for (int i = 0; i < count; ++i) {
        DownloadMusicTask task;
        task.url = base + QStringLiteral("/k/%1.mp3").arg(i);
        if (present.contains(task.url))
            continue;
        task.dir = dir;
        task.filename = QStringLiteral("k%1.mp3").arg(i);
        task.title = task.filename;
        control->AddNewTask({task});
    }
    const auto quit = [&app](const char *word) {
        DownloadMusicControl::ReleaseAllResource();
        std::printf("%s\n", word);
        std::fflush(stdout);
        app.quit();
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        QList<int> idle;
        int finished = 0;
        for (int row = 0; row < control->tasks().size(); ++row) {
            const int state = control->tasks().at(row).state;
            finished += state == DownloadMusicTask::Finished;
            if (state != DownloadMusicTask::Finished && state != DownloadMusicTask::Downloading
                && state != DownloadMusicTask::Waiting)
                idle << row;
        }
        if (finished == count && control->tasks().size() == count) {
            tick.stop();
            quit("done");
            return;
        }
        control->ContinueTask(idle);
    });
    tick.start(50);
    if (args.size() > 4)
        QTimer::singleShot(args.at(4).toInt(), [&] { tick.stop(); quit("quit"); });
    return app.exec();
}
