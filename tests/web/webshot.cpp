// harmovo-webshot: pictures of the service's pages inside the program,
// served by the local service in-process, for looking at them.
//   harmovo-webshot --mv <out.png>   a search page, then the music-video
//                                     window opened from it
//                                     (writes <out>, the window, and
//                                     <out>-page.png, the page it came from)
//   harmovo-webshot --start <out.png> <clip>
//                                     the portal's start page in the
//                                     program's view, logged in, its
//                                     embedded clip playing
//   harmovo-webshot --downloads <out.png>
//                                     the portal's downloads tab with a
//                                     finished and a running download

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/downloads/CDownLoadViewModel.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/PageDownloadLink.h"
#include "app/shell/MiniportUiLoader.h"
#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/online/MiniportPlayer.h"
#include "app/online/WebHosts.h"
#include "app/online/MVDialog.h"
#include "app/online/MvPage.h"
#include "app/online/SearchMusic.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QPushButton>

#include "ui_MiniportPlayer.h"
#include <QWebView>

#include <cstdio>

namespace {

// Gives back the exit code 1, so a caller can report and leave in one return statement.
int fail(const char *what)
{
    std::fprintf(stderr, "harmovo-webshot: %s\n", what);
    return 1;
}

// Goes the way a user goes: the search page runs in the shared CWebPage, its script opens the
// music-video window, and both are then grabbed. The shared page has to be set before
// loadSearchPage, as it is the page that shows the result.
int musicVideo(const QString &out)
{
    WebTest::PageService service;
    if (!service.startWithSongs(4))
        return fail("the local service does not start");
    CWebPage::s_webPage = new CWebPage;
    QWebView view;
    view.setPage(CWebPage::s_webPage);
    view.resize(526, 420);
    view.show();
    SearchMusic().loadSearchPage(QStringLiteral("Song"), QStringLiteral("song"));
    if (!WebTest::waitForLoad(CWebPage::s_webPage->mainFrame()))
        return fail("the search page does not load");
    CWebPage::s_webPage->mainFrame()->evaluateJavaScript(QStringLiteral("openMv(1)"));
    // Read right after the script has run, so the window has to be set up by the time openMv
    // returns.
    MVDialog *window = MVDialog::s_MvDialog;
    if (!window || !WebTest::waitForLoad(window->page()->mainFrame()))
        return fail("the music-video window does not open");
    window->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("addHistory('Song 1 - Artist & Co'); addHistory('Song 2 - 歌手')"));
    window->move(40, 40);
    QTest::qWait(300);
    // Cuts four characters for the suffix: "mv.png" gives "mv-page.png". The name passed in
    // therefore has to end in a suffix of that length.
    view.grab().save(out.left(out.size() - 4) + QStringLiteral("-page.png"));
    return window->grab().save(out) ? 0 : fail("cannot write the picture");
}

int startPage(const QString &out, const QString &clip)
{
    WebTest::PageService service;
    if (!service.startWithSongs(4))
        return fail("the local service does not start");
    // The caller's clip takes the place of the service's song, and does so before the view is
    // built, since that starts loading the start page.
    service.server.serveFile("/song1.mp3", clip.toStdString(), "audio/mpeg");
    WebHosts::setPortalHostForTesting(QString::fromStdString(service.server.baseUrl()));
    CWebView view;
    view.resize(526, 460);
    view.show();
    if (!WebTest::waitForLoad(view.getWebPage()->mainFrame()))
        return fail("the start page does not load");
    view.getWebPage()->SetLoginInfo("demo", QStringLiteral("演示用户"), "cipher", "<login/>");
    // The player exists only if the embedded clip was given one, so null ends the run with a
    // message.
    MiniportPlayer *player = view.findChild<MiniportPlayer *>();
    if (!player)
        return fail("the clip has no player");
    // A real click on the play button, followed by 1.5 seconds of waiting, so that the picture
    // shows the player at work.
    QTest::mouseClick(player->form()->play_btn, Qt::LeftButton);
    QTest::qWait(1500);
    return view.grab().save(out) ? 0 : fail("cannot write the picture");
}

// The portal's downloads tab: one song downloaded, one on its way.
int downloadsTab(const QString &out)
{
    WebTest::PageService service;
    if (!service.startWithSongs(2))
        return fail("the local service does not start");
    service.server.serveBytes("/song1.mp3", std::string(3 * 1024 * 1024, 'a'), "audio/mpeg");
    service.server.serveBytes("/song2.mp3", std::string(8 * 1024 * 1024, 'b'), "audio/mpeg");
    // At 256 KiB a second the 8 MiB song needs 32 seconds, far more than the 2.5 seconds waited
    // below, so it is still running in the picture.
    HarmovoService::Fault slow;
    slow.throttleBytesPerSec = 256 * 1024;
    service.server.setFault("/song2.mp3", slow);
    WebHosts::setPortalHostForTesting(QString::fromStdString(service.server.baseUrl()));
    QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    // Set before the portal and its download panel are loaded; the save folder is a scratch
    // folder.
    settings.setValue("Download/Default", true);
    settings.setValue("Download/SaveDir", HarmovoTest::scratchDir("QuzoDownload"));

    // The portal as it stands in the main window, on its part of the window's picture.
    QLabel window;
    const QPixmap body(BundlePaths::thirdPartyDir() + QStringLiteral("/Common/home_bg.png"));
    window.setPixmap(body.copy(320, 0, 530, 590));
    window.resize(530, 590);
    PageDownloadLink::attach(CWebPage::sharedPage());
    MiniportUiCongtrol host;
    MiniPortBaseClass *frame = host.loadUi(QString(), nullptr);
    if (!frame || !host.loader()->loadDownLoadModle())
        return fail("the portal or its download panel is missing");
    // setParent hides a widget, so show has to come after it.
    frame->setParent(&window);
    frame->show();
    window.show();
    QWebFrame *page = CWebPage::sharedPage()->mainFrame();
    if (!WebTest::waitForLoad(page))
        return fail("the start page does not load");
    page->evaluateJavaScript(QStringLiteral("downloadSong(0)"));
    CDownLoadViewModel *model = host.loader()->downloadModel();
    // Polls for up to ten seconds, 100 times 100 ms, until the first record has state 4. The row
    // count is tested first, because records().first() needs an entry. When the time is up the run
    // goes on all the same.
    for (int i = 0; i < 100 && (model->rowCount() < 1 || model->records().first().state != 4); ++i)
        QTest::qWait(100);
    page->evaluateJavaScript(QStringLiteral("downloadSong(1)"));
    page->evaluateJavaScript(QStringLiteral("Vantor.QUZO_ShowPage('download')"));
    QTest::qWait(2500);
    const bool saved = window.grab().save(out);
    // Comes after the picture, which needs the running download.
    DownloadMusicControl::ReleaseAllResource();
    return saved ? 0 : fail("cannot write the picture");
}

} // namespace

int main(int argc, char **argv)
{
    // Under a display (Xvfb) the pictures come from the real window system.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    HarmovoTest::prepareEnvironment();
    // Reads QT_QPA_PLATFORM while it is built, so the platform has to be chosen above.
    QApplication app(argc, argv);
    AppPaths::ensureFolders();
    // The pictures of the staged bundle.
    BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument, so "--mv out.png" makes three.
    if (args.size() == 3 && args.at(1) == QLatin1String("--mv"))
        return musicVideo(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--downloads"))
        return downloadsTab(args.at(2));
    if (args.size() == 4 && args.at(1) == QLatin1String("--start"))
        return startPage(args.at(2), args.at(3));
    std::fprintf(stderr, "usage: harmovo-webshot --mv <out.png> | --start <out.png> <clip> | --downloads <out.png>\n");
    // 2 stands for a wrong call, as against 1 for a picture that could not be made.
    return 2;
}
