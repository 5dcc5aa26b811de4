// Songs a service page asks to download: the bridge's DownloadSong from a
// real page, with the save-location dialog answered as a user would.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/core/SafeFileName.h"
#include "app/downloads/DownLoadPathSelect.h"
#include "app/downloads/DownLoadSaveInfo.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/PageDownloadLink.h"
#include "app/online/CWebPage.h"
#include "app/online/SearchMusic.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWebFrame>

using WebTest::js;

namespace {

QString part(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// One download item as the download manager reads it: nine parts.
QString item(const QString &url, const QString &title, const QString &artist)
{
    // Empty parts stay as neighbouring colons, because the count of nine has to be right for the
    // item to be read.
    return QStringList{part(url), "7", part(title), part(artist), part("Album"), "245", "", "3000", ""}.join(':');
}

// With useDefault the download goes straight to the folder; without it the save-location dialog
// opens. Name type 0 gives names like Song.mp3 and type 2 names like A-One.mp3.
void setDownloadSettings(bool useDefault, int nameType, const QString &folder)
{
    QSettings s(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    s.setValue("Download/Default", useDefault);
    // Keeps singer subfolders off, so a task's dir can be compared with the folder itself.
    s.setValue("Download/SongerDir", false);
    s.setValue("Download/FileNameType", nameType);
    s.setValue("Download/SaveDir", folder);
}

} // namespace

// One page and one service are shared by the tests, so each attaches its own signal spy and counts
// from zero. The download settings are stored outside the class and are set again by init().
class TestPageDownloads : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;
    CWebPage *m_page = nullptr;
    QString m_folder;

    QWebFrame *frame() { return m_page->mainFrame(); }
    // Calls the bridge as page script would and returns its answer. The call does not return while
    // the dialog is open, so a test that expects the dialog has to arrange its answer first.
    bool download(const QString &text)
    {
        return js(frame(), QStringLiteral("Vantor.DownloadSong('%1')").arg(text)).toBool();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.startWithSongs(1));
        m_service.page("/blank.html", "<html><body></body></html>");
        m_folder = HarmovoTest::scratchDir("SaveDir");
        m_page = new CWebPage;
        QVERIFY(WebTest::load(m_page, m_service.url("/blank.html")));
    }

    // Tests that switch the dialog on would otherwise leave it on for the next one, whose call
    // would then wait for an answer.
    void init() { setDownloadSettings(true, 0, m_folder); }

    void nothingToDownloadShowsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        // Three parts instead of nine, so no song can be read from it.
        QTest::newRow("undecodable") << "a:b:c";
        QTest::newRow("a file") << item("file:///etc/passwd", "t", "a");
    }

    void nothingToDownloadShowsNothing()
    {
        // The dialog is switched on so that its absence means something: with the defaults it
        // would not open in either case.
        setDownloadSettings(false, 0, m_folder);
        QFETCH(QString, text);
        QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
        QVERIFY(!download(text));
        // The dialog may not have been created yet, so a null pointer also counts as not shown.
        QVERIFY(!DownLoadSaveInfo::getInstance()->dialog() || !DownLoadSaveInfo::getInstance()->dialog()->isVisible());
        QCOMPARE(queued.size(), 0);
    }

    void oneSongWithTheDefaults()
    {
        QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
        QVERIFY(download(item("http://h/a.mp3", "Song.MP3", "Singer")));
        QCOMPARE(queued.size(), 1);
        const auto tasks = queued.first().at(0).value<QList<DownloadMusicTask>>();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().dir, m_folder);
        QCOMPARE(tasks.first().title, QStringLiteral("Song"));
        // The title's own ending is taken off before one is added, giving Song.mp3 and not
        // Song.MP3.mp3.
        QCOMPARE(tasks.first().filename, QStringLiteral("Song.mp3"));
        QCOMPARE(tasks.first().url, QStringLiteral("http://h/a.mp3"));
    }

    void aFileItemIsLeftOut()
    {
        QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
        // Items are separated by a space. The refused one is dropped by itself: the call still
        // succeeds and the https song is queued.
        QVERIFY(download(item("file:///etc/passwd", "p", "a") + " " + item("https://h/b.mp3", "B", "a")));
        const auto tasks = queued.first().at(0).value<QList<DownloadMusicTask>>();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().url, QStringLiteral("https://h/b.mp3"));
    }

    void severalSongsSideBySide()
    {
        setDownloadSettings(true, 2, m_folder);
        QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
        QVERIFY(download(item("http://h/1.mp3", "One", "A") + " " + item("http://h/2.mp3", "Two", "B")));
        const auto tasks = queued.first().at(0).value<QList<DownloadMusicTask>>();
        QCOMPARE(tasks.size(), 2);
        // Name type 2 puts each song's own artist in front of its title, so the two tasks must not
        // share naming data.
        QCOMPARE(tasks.at(0).filename, QStringLiteral("A-One.mp3"));
        QCOMPARE(tasks.at(1).filename, QStringLiteral("B-Two.mp3"));
        QCOMPARE(tasks.at(0).dir, m_folder);
        QCOMPARE(tasks.at(1).dir, m_folder);
    }

    void hostileTitlesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("slash") << "a/b";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("climbing") << "../../x";
    }

    void hostileTitlesStayInTheFolder()
    {
        QFETCH(QString, title);
        // Each title goes once alone and once in a list of two, where the second artist also tries
        // to climb out of the folder.
        for (const QString &text : {item("http://h/1.mp3", title, "A"),
                                    item("http://h/1.mp3", title, "A") + " " + item("http://h/2.mp3", title, "../B")}) {
            // A new spy for each text makes first() this call's tasks and not those of the round
            // before.
            QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
            QVERIFY(download(text));
            for (const DownloadMusicTask &task : queued.first().at(0).value<QList<DownloadMusicTask>>()) {
                QVERIFY2(!task.filename.contains(QLatin1Char('/')), qPrintable(task.filename));
                // Compares the folder that the joined path really lies in, so a name such as
                // ../../x would show up as a different one.
                QCOMPARE(QFileInfo(task.dir + "/" + task.filename).absolutePath(), QDir(m_folder).absolutePath());
            }
        }
    }

    void theDialogAnswersAndACallMeanwhileIsRefused()
    {
        setDownloadSettings(false, 0, m_folder);
        QSignalSpy queued(m_page, &CWebPage::SignalAddDownloadTasks);
        // Starts as true so that the check below fails if the timer's code never ran.
        bool meanwhile = true;
        // The outer call blocks in the dialog's own event loop, which is where this timer fires.
        // It therefore has to be started before download().
        QTimer::singleShot(0, [&] {
            DownLoadPathSelect *dialog = DownLoadSaveInfo::getInstance()->dialog();
            QVERIFY(dialog && dialog->isVisible());
            // A second call from inside that loop is refused at once instead of opening another
            // dialog over the first.
            meanwhile = download(item("http://h/other.mp3", "Other", "A"));
            // Cancelling ends the dialog's loop; without it the outer call would not return.
            dialog->cancelButton()->click();
        });
        QVERIFY(!download(item("http://h/a.mp3", "T", "A")));
        QVERIFY(!meanwhile);
        QCOMPARE(queued.size(), 0);

        // Answered: the page gets true and the task its folder.
        const QString chosen = HarmovoTest::scratchDir("Chosen");
        QTimer::singleShot(0, [&] {
            DownLoadPathSelect *dialog = DownLoadSaveInfo::getInstance()->dialog();
            dialog->folderBox()->setEditText(chosen);
            dialog->acceptButton()->click();
        });
        QVERIFY(download(item("http://h/a.mp3", "T", "A")));
        // The count is one for the whole test, since neither the refused nor the cancelled call
        // queued anything.
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().at(0).value<QList<DownloadMusicTask>>().first().dir, chosen);
    }

    void theSearchPagesDownloadCalls()
    {
        // The search object is a temporary and is gone after this line; the loading goes on in the
        // shared page, which is why the wait is on that page's frame.
        SearchMusic().loadSearchPage(QStringLiteral("Song"), QStringLiteral("song"));
        QVERIFY(WebTest::waitForLoad(CWebPage::sharedPage()->mainFrame()));
        QWebFrame *search = CWebPage::sharedPage()->mainFrame();
        QSignalSpy queued(CWebPage::sharedPage(), &CWebPage::SignalAddDownloadTasks);
        // Runs the search page's own script, which builds the item text itself, so page and bridge
        // are tested together.
        QVERIFY(js(search, "downloadSong(0)").toBool());
        QVERIFY(js(search, "downloadAll()").toBool());
        QCOMPARE(queued.size(), 2);
        const auto one = queued.at(0).at(0).value<QList<DownloadMusicTask>>();
        // The address travelled enciphered.
        QCOMPARE(one.first().url, QString::fromStdString(m_service.server.baseUrl() + "/song1.mp3"));
        QCOMPARE(one.first().artist, QStringLiteral("Artist & Co"));
        // The service was started with one song, so downloading the whole result gives a list of
        // one.
        QCOMPARE(queued.at(1).at(0).value<QList<DownloadMusicTask>>().size(), 1);
    }

    void loginStateReachesTheDownloadManager()
    {
        PageDownloadLink::attach(m_page);
        QSignalSpy state(m_page, &CWebPage::SignalLoginStatus);
        m_page->SetLoginInfo("ann", "Ann", "cipher", "<login/>");
        m_page->Logout();
        // Login and logout each signal once, in the order of the calls: true for the login, then
        // false.
        QCOMPARE(state.size(), 2);
        QCOMPARE(state.at(0).at(0).toBool(), true);
        QCOMPARE(state.at(1).at(0).toBool(), false);
    }
};

HARMOVO_TEST_MAIN(TestPageDownloads)
#include "tst_pagedownloads.moc"
