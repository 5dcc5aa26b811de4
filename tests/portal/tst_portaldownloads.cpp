// The portal's downloads tab: the portal host with the staged frame and
// download panel, the shared page, the real download controller and the
// local service.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/downloads/CDownLoadViewModel.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/downloads/PageDownloadLink.h"
#include "app/online/CWebPage.h"
#include "app/online/WebHosts.h"
#include "app/shell/MiniportUiLoader.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QWebFrame>

#include <memory>

using WebTest::js;

namespace {

// Builds a paused task from the four values that differ between the stored ones. For a.mp3, size 3
// with 1 byte received gives the model a known share to turn into a percentage, while size 0 for
// b.mp3 leaves it none.
DownloadMusicTask storedTask(const QString &dir, const QString &name, qint64 size, qint32 downloaded)
{
    DownloadMusicTask task;
    task.dir = dir;
    task.filename = name;
    task.title = name;
    task.url = QStringLiteral("http://127.0.0.1:1/") + name;
    task.size = size;
    task.downloaded = downloaded;
    task.state = DownloadMusicTask::Paused;
    // Both stored tasks carry this same time, so it can't be what puts b.mp3 ahead of a.mp3 in the
    // order check.
    task.addtime = QStringLiteral("20240102030405006");
    return task;
}

QStringList names(const CDownLoadViewModel *model)
{
    QStringList out;
    for (const SongRecord &record : model->records())
        out << record.name;
    return out;
}

} // namespace

// The test functions share one host, one model and one download controller, and Qt Test runs them
// in the order they are declared. The stored tasks fill rows 0 and 1, the page's download then
// adds a finished row at the end, and the last test picks that row for the list actions. Moving a
// function changes the rows that later ones find.
class TestPortalDownloads : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    std::unique_ptr<MiniportUiCongtrol> m_host;
    // Loaded without a parent, so the test owns it and deletes it in cleanupTestCase().
    MiniPortBaseClass *m_frame = nullptr;
    QString m_folder;

    MiniportUiLoader *loader() { return m_host->loader(); }
    CDownLoadViewModel *model() { return loader()->downloadModel(); }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.startWithSongs(2));
        // 48 KiB per song; the download test compares the saved file with this size.
        const std::string clip(48 * 1024, 'x');
        m_service.server.serveBytes("/song1.mp3", clip, "audio/mpeg");
        m_service.server.serveBytes("/song2.mp3", clip, "audio/mpeg");
        // Set before the host is created and its pages attached, so that the portal page is
        // fetched from the local service.
        WebHosts::setPortalHostForTesting(QString::fromStdString(m_service.server.baseUrl()));

        // The folder goes into the settings before a download starts, since the download test
        // looks for "Song 1.mp3" directly in it.
        m_folder = HarmovoTest::scratchDir("QuzoDownload");
        QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        settings.setValue("Download/Default", true);
        settings.setValue("Download/SongerDir", false);
        settings.setValue("Download/FileNameType", 0);
        settings.setValue("Download/SaveDir", m_folder);

        // Two tasks stored before the start, in this order.
        DownloadMusicXmlManager file;
        // The names are deliberately out of alphabetical order: b.mp3 first and a.mp3 second shows
        // that the rows keep the stored order and aren't sorted.
        QVERIFY(file.addNewRecord(storedTask(m_folder, "b.mp3", 0, 0)));
        QVERIFY(file.addNewRecord(storedTask(m_folder, "a.mp3", 3, 1)));

        PageDownloadLink::attach(CWebPage::sharedPage());
        m_host.reset(new MiniportUiCongtrol);
        // As the program does once its first window is up.
        m_host->attachPages();
        m_frame = m_host->loadUi(QString(), nullptr);
        QVERIFY(m_frame);
        QVERIFY(loader()->loadDownLoadModle());
        // The later tests run functions of this page, so setup has to wait until its load has
        // ended.
        QVERIFY(WebTest::waitForLoad(CWebPage::sharedPage()->mainFrame()));
    }

    void cleanupTestCase()
    {
        // The controller is released while the host still exists, then the host goes, and the
        // frame is deleted last.
        DownloadMusicControl::ReleaseAllResource();
        m_host.reset();
        delete m_frame;
    }

    void storedTasksComeFirstWithTheirProgress()
    {
        // Looks at the first two rows alone, so rows added behind the stored ones don't matter
        // here.
        QCOMPARE(names(model()).mid(0, 2), (QStringList{"b.mp3", "a.mp3"}));
        QCOMPARE(model()->records().at(0).progress, 0); // size unknown
        QCOMPARE(model()->records().at(1).progress, 33); // 1 of 3 bytes
        // Asking for the panel twice must give the same object, not a second panel.
        QCOMPARE(loader()->loadDownLoadModle(), loader()->loadDownLoadModle());
    }

    void aPageDownloadEndsFinishedInTheTab()
    {
        QWebFrame *page = CWebPage::sharedPage()->mainFrame();
        QList<QThread *> changedIn;
        connect(model(), &QAbstractItemModel::dataChanged, this, [&] { changedIn << QThread::currentThread(); });
        const int before = model()->rowCount();
        QVERIFY(js(page, "downloadSong(0)").toBool());
        // Queued before the page's call returned.
        QCOMPARE(DownloadMusicControl::GetDownLoadMusicControlPtr()->tasks().size(), before + 1);
        // The row is there as soon as the page's call returns, while the transfer itself still has
        // to be waited for below.
        QCOMPARE(model()->rowCount(), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(model()->records().last().state, int(DownloadMusicTask::Finished), 20000);
        QCOMPARE(model()->records().last().progress, 100);
        QVERIFY(QFile::exists(m_folder + "/Song 1.mp3"));
        // Equal to the length of the served clip, so the file was saved whole.
        QCOMPARE(QFileInfo(m_folder + "/Song 1.mp3").size(), qint64(48 * 1024));
        QVERIFY(!changedIn.isEmpty());
        for (QThread *thread : changedIn)
            QCOMPARE(thread, qApp->thread());

        // The page's script changes the tab through the Vantor object. The second call goes back
        // to the music library, which is where the frame stood before.
        js(page, "Vantor.QUZO_ShowPage('download')");
        QVERIFY(m_frame->findChild<QRadioButton *>("downLownd_btn")->isChecked());
        js(page, "Vantor.QUZO_ShowPage('miniportal')");
    }

    void theNewListActionWorksOnlyForALists()
    {
        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        control->SlotLoginStatus(true);
        QSignalSpy newList(control, &DownloadMusicControl::SignalAddDownloadTaskToNewList);
        DownLoadBaseClass *panel = loader()->loadDownLoadModle();
        // Rows 0 and 1 are stored unfinished tasks; the last one finished.
        const int finished = model()->rowCount() - 1;
        // Emitting the panel's own signal takes the same path as a choice made in the panel. A
        // single finished row given as a plain index must not reach the new-list signal.
        emit panel->downLoadAction(finished, DLAddToNew);
        QCOMPARE(newList.size(), 0);
        // Three rows go in and one task comes out: the paused rows 0 and 1 are dropped, the
        // finished one is kept.
        emit panel->downLoadAction(QList<int>{0, 1, finished}, DLAddToNew);
        QCOMPARE(newList.size(), 1);
        QCOMPARE(newList.first().at(0).value<QList<DownloadMusicTask>>().size(), 1);

        QSignalSpy defaults(control, &DownloadMusicControl::SignalAddDownloadTaskToDefList);
        // Unlike the new-list action, this one accepts a single row, provided that its task is
        // finished: row 1 is paused and gives no signal, the last row gives one.
        emit panel->downLoadAction(1, DLAddToDefault);
        QCOMPARE(defaults.size(), 0);
        emit panel->downLoadAction(finished, DLAddToDefault);
        QCOMPARE(defaults.size(), 1);
        control->SlotLoginStatus(false);
    }
};

HARMOVO_TEST_MAIN(TestPortalDownloads)
#include "tst_portaldownloads.moc"
