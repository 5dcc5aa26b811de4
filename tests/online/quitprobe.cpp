// Runs the worker threads with a picture download hanging, then ends the
// application either through its event loop ("exec") or by destroying the
// application object alone; exits 0 when both threads have ended by then.

#include "app/online/CThreadMgr.h"
#include "app/online/PicDownloadThread.h"
#include "app/online/RecRandThread.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    HarmovoTest::prepareEnvironment();
    const bool exec = argc > 1 && std::strcmp(argv[1], "exec") == 0;
    // Outlives the application, so the download still hangs when it ends.
    OnlineTest::Service service;
    QThread *threads[2] = {nullptr, nullptr};
    {
        QCoreApplication app(argc, argv);
        if (!service.start())
            return 2;
        service.hang(HarmovoService::Paths::artistPicture);
        CThreadMgr *manager = CThreadMgr::GetThreadMgr();
        threads[0] = manager->randThread();
        threads[1] = manager->picThread();
        manager->DownArtistPic(QStringLiteral("5"), QStringLiteral("Title"), QStringLiteral("Singer"), QString());
        // Let the request reach the service before the end.
        while (service.requestsTo(HarmovoService::Paths::artistPicture).empty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (exec) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            app.exec();
        }
    }
    const bool ended = threads[0]->isFinished() && threads[1]->isFinished();
    std::printf("threads %s\n", ended ? "ended" : "still running");
    return ended ? 0 : 1;
}
