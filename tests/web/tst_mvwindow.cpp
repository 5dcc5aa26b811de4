// The music-video history file and the music-video window, opened from a
// search page of the local service as a user would.

#include "app/core/AppPaths.h"
#include "app/core/PlayerWindowArea.h"
#include "app/online/CWebPage.h"
#include "app/online/MVDataControl.h"
#include "app/online/MVDialog.h"
#include "app/online/MvPage.h"
#include "app/online/SearchMusic.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"
#include "tests/web/WebTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWebFrame>
#include <QWebView>

using WebTest::js;

namespace {

// Checks the music-video history, first through MVDataControl and then through the script bridges
// of loaded pages, and the size, place, dragging and address rules of the video window. init()
// removes the history file and its set-aside copy, so each test starts with no entries, and
// cleanup() deletes a window that is still open. entries() reads the history through the class
// while fileBytes() reads the raw file, so a test can check both what is returned and what is
// stored. Window tests that start from a search page put it in CWebPage::s_webPage, let its script
// open a video, and clear that pointer before they delete the page.
MVDataControl *history()
{
    return MVDataControl::GetMvDataControl();
}

// A missing file and an empty one both give empty bytes, so tests that must tell them apart ask
// QFile::exists().
QByteArray fileBytes()
{
    QFile file(MVDataControl::historyPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. The destructor flushes and closes the file, so a reader right after
// the call sees all the bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries()
{
    QStringList out;
    for (int i = 0; i < history()->MvCount(); ++i)
        out << history()->MvData(i);
    return out;
}

// The shared page on a search page of the local service; null when it
// does not load.
CWebPage *loadSearchPage()
{
    auto *page = new CWebPage;
    // Set before the search starts, because loadSearchPage() is given no page and loads into the
    // shared one. The caller owns the page that is returned.
    CWebPage::s_webPage = page;
    SearchMusic().loadSearchPage(QStringLiteral("Song"), QStringLiteral("song"));
    if (WebTest::waitForLoad(page->mainFrame()))
        return page;
    // Cleared before the delete so that the shared pointer never names a deleted page.
    CWebPage::s_webPage = nullptr;
    delete page;
    return nullptr;
}

// The caller passes the held buttons, because the drag test needs moves both with and without the
// left button down.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestMvWindow : public QObject
{
    Q_OBJECT

    WebTest::PageService m_service;

private slots:
    void initTestCase()
    {
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.startWithSongs(3));
    }

    void init()
    {
        QFile::remove(MVDataControl::historyPath());
        QFile::remove(MVDataControl::historyPath() + ".broken");
    }

    void cleanup()
    {
        // Does nothing when no window was opened. Later tests rely on the pointer being null again
        // after the delete.
        delete MVDialog::s_MvDialog;
    }

    // ---- the history file ---------------------------------------------------

    void addDeleteAndRead()
    {
        QCOMPARE(history()->MvCount(), 0);
        QVERIFY(history()->MvData(0).isEmpty());
        for (const char *text : {"a", "b", "c"})
            QVERIFY(history()->addMvData(text));
        // Indices start at 0, so this removes "b" and "c" moves down to index 1.
        history()->delMvData(1);
        QCOMPARE(entries(), (QStringList{"a", "c"}));
        QCOMPARE(history()->MvData(1), QStringLiteral("c"));
        // No declaration, one space per level, one line per entry.
        QCOMPARE(fileBytes(), QByteArray("<history>\n <mvData>a</mvData>\n <mvData>c</mvData>\n</history>\n"));

        // Duplicates are kept: an entry already present is appended again and the older one stays
        // where it is.
        QVERIFY(history()->addMvData("a"));
        QCOMPARE(entries(), (QStringList{"a", "c", "a"}));
    }

    void entryTextsComeBackUnchanged()
    {
        const QString text = QStringLiteral("<a&b> \"标题\" {\"id\":1}");
        QVERIFY(history()->addMvData(text));
        QCOMPARE(history()->MvData(0), text);
        // The less-than sign and the ampersand are escaped, while the greater-than sign may stand
        // as it is in XML text.
        QVERIFY(fileBytes().contains("&lt;a&amp;b>"));
    }

    void indicesOutOfRange()
    {
        QVERIFY(history()->addMvData("a"));
        QVERIFY(history()->addMvData("b"));
        const QByteArray before = fileBytes();
        // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
        // Reads give an empty text and deletes leave the file byte for byte as it was.
        for (int index : {-1, 2, 5}) {
            QVERIFY2(history()->MvData(index).isEmpty(), qPrintable(QString::number(index)));
            history()->delMvData(index);
            QCOMPARE(fileBytes(), before);
        }
    }

    void clearThenAdd()
    {
        QVERIFY(history()->addMvData("a"));
        QVERIFY(history()->ClearMVData());
        QVERIFY(!QFile::exists(MVDataControl::historyPath()));
        QCOMPARE(history()->MvCount(), 0);
        // Clearing removes the file itself, so a second clear finds nothing to remove and reports
        // false.
        QVERIFY(!history()->ClearMVData());
        QVERIFY(history()->addMvData("b"));
        QCOMPARE(entries(), QStringList{"b"});
    }

    void aBrokenFileIsKeptAside()
    {
        // Cut off inside the second entry. The first is complete, yet the count below is 0: a file
        // that does not parse yields no entries at all.
        const QByteArray broken("<history>\n <mvData>a</mvData>\n <mvDa");
        QVERIFY(writeFile(MVDataControl::historyPath(), broken));
        QCOMPARE(history()->MvCount(), 0);
        QVERIFY(history()->MvData(0).isEmpty());
        // Reading leaves it where it is; the write that replaces it moves it.
        QCOMPARE(fileBytes(), broken);
        QVERIFY(!QFile::exists(MVDataControl::historyPath() + ".broken"));
        QVERIFY(history()->addMvData("new"));
        QCOMPARE(entries(), QStringList{"new"});
        QFile aside(MVDataControl::historyPath() + ".broken");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), broken);

        // An empty file is no loss: it is simply replaced.
        QFile::remove(aside.fileName());
        QVERIFY(writeFile(MVDataControl::historyPath(), QByteArray()));
        // There is nothing to delete, but the file is still rewritten as an empty history, unlike
        // an index out of range in a valid file.
        history()->delMvData(0);
        QCOMPARE(fileBytes(), QByteArray("<history/>\n"));
        QVERIFY(!QFile::exists(aside.fileName()));
    }

    void aFailedWriteReportsFalseAndKeepsTheFile()
    {
        QVERIFY(history()->addMvData("a"));
        const QByteArray before = fileBytes();
        {
            // The new entry alone is 64 bytes, so the write cannot fit in 16. The block keeps the
            // limit away from the writes further down.
            HarmovoTest::FileSizeLimit limit(16);
            QVERIFY(!history()->addMvData(QString(64, QLatin1Char('x'))));
        }
        // The old bytes survive the failed write, which they could not if the file were truncated
        // and rewritten in place.
        QCOMPARE(fileBytes(), before);

        // A data folder that cannot exist (a file stands in its path).
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QString blocker = HarmovoTest::scratchDir("blocked") + "/file";
        QVERIFY(writeFile(blocker, "x"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + "/share"));
        // The result is kept and checked only after the variable is restored, because a failing
        // QVERIFY returns at once and would leave the broken folder set for the tests that follow.
        const bool added = history()->addMvData("b");
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(!added);
        QCOMPARE(fileBytes(), before);
    }

    // ---- the window ---------------------------------------------------------

    void openedFromASearchPage()
    {
        CWebPage *page = loadSearchPage();
        QVERIFY(page);

        js(page->mainFrame(), "openMv(1)");
        // The window exists as soon as the script call returns, so no wait is needed before this.
        MVDialog *window = MVDialog::s_MvDialog;
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The frame adds 18 to the width and 46 to the height, so this is a view of 480 by 270.
        QCOMPARE(window->size(), QSize(498, 316));
        QLabel *title = nullptr;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            // The title is recognised by having text. The pointer is kept, as the same label is
            // checked again after each change of title.
            if (!label->text().isEmpty())
                title = label;
        }
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Song 2"));

        // The video page resizes and retitles its window through its own bridge.
        QVERIFY(WebTest::waitForLoad(window->page()->mainFrame()));
        QTRY_COMPARE(window->size(), QSize(658, 406));
        // The view sits 9 from the left and 36 from the top: 9 + 640 + 9 = 658 and 36 + 360 + 10 =
        // 406.
        QCOMPARE(window->viewContainer()->geometry(), QRect(9, 36, 640, 360));
        QCOMPARE(title->text(), QStringLiteral("Song 2 - 歌手"));

        // Its history calls reach the file; a script number is truncated.
        QWebFrame *video = window->page()->mainFrame();
        js(video, "addHistory('a'); addHistory('b'); addHistory('c')");
        QCOMPARE(js(video, "Vantor.QUZO_GetMVData(1.9)").toString(), QStringLiteral("b"));
        // Truncation goes towards zero, so -0.5 becomes index 0 and is not refused as negative.
        QCOMPARE(js(video, "Vantor.QUZO_GetMVData(-0.5)").toString(), QStringLiteral("a"));
        // 0.99 becomes 0 as well, so "a" is removed; rounding would have removed "b".
        js(video, "deleteHistory(0.99)");
        QCOMPARE(entries(), (QStringList{"b", "c"}));
        QCOMPARE(js(video, "document.getElementById('result').textContent").toString(), QStringLiteral("历史记录 2 条"));
        QCOMPARE(js(video, "document.getElementById('history').children.length").toInt(), 2);
        js(video, "clearHistory()");
        QCOMPARE(history()->MvCount(), 0);
        // The shared page's bridge keeps the same history.
        js(page->mainFrame(), "Vantor.QUZO_AddMVData('from the portal')");
        QCOMPARE(js(video, "listHistory()").toInt(), 1);

        // A second video reuses the window.
        js(page->mainFrame(), "openMv(0)");
        QCOMPARE(MVDialog::s_MvDialog, window);
        QCOMPARE(title->text(), QStringLiteral("Song 1"));

        // After the close button a new window is built.
        QPushButton *close = window->findChild<QPushButton *>();
        QVERIFY(close);
        // The button was found by type alone, so its geometry confirms that it is the close
        // button.
        QCOMPARE(close->geometry(), QRect(12, 0, 33, 27));
        // The shared pointer is cleared at once but the window is destroyed later from the event
        // loop, so the QPointer is needed to see its end.
        QPointer<MVDialog> closed(window);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!MVDialog::s_MvDialog);
        QTRY_VERIFY(!closed);
        js(page->mainFrame(), "openMv(0)");
        QVERIFY(MVDialog::s_MvDialog);

        CWebPage::s_webPage = nullptr;
        delete page;
    }

    // It opens centred over the player and on the desktop, also once its
    // page has given it its size.
    void opensOverThePlayer_data()
    {
        QTest::addColumn<QRect>("player");
        QTest::addColumn<QPoint>("centre");
        QTest::newRow("player in the middle") << QRect(500, 200, 320, 545) << QPoint(660, 472);
        // The player's centre is near (1139, 649), where a window of 658 by 406 would leave the
        // desktop. Pushed back inside, it starts at (622, 394), which puts its centre at (950,
        // 596).
        QTest::newRow("player in the bottom right corner") << QRect(1000, 500, 280, 300) << QPoint(950, 596);
        // An empty rectangle stands for no player, and the window then goes to the middle of the
        // 1280 by 800 desktop.
        QTest::newRow("no player") << QRect() << QPoint(640, 400);
    }

    void opensOverThePlayer()
    {
        QFETCH(QRect, player);
        QFETCH(QPoint, centre);
        // Desktop and player area are both set before the window opens, since its place is worked
        // out from them; both hold for the whole process and are undone at the end.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        PlayerWindowArea::setSource([player] { return player; });
        CWebPage *page = loadSearchPage();
        QVERIFY(page);
        js(page->mainFrame(), "openMv(1)");
        MVDialog *window = MVDialog::s_MvDialog;
        QVERIFY(window && window->isVisible());
        QVERIFY(WebTest::waitForLoad(window->page()->mainFrame()));
        QTRY_COMPARE(window->size(), QSize(658, 406));
        const QRect frame = window->frameGeometry();
        QVERIFY2(QRect(0, 0, 1280, 800).contains(frame), qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
        // Allows for QRect::center() rounding down on even sizes, in the window as well as in the
        // player.
        QVERIFY2((frame.center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(frame.center().x()).arg(frame.center().y())));
        PlayerWindowArea::setSource(nullptr);
        qunsetenv("HARMOVO_DESKTOP_GEOMETRY");
        CWebPage::s_webPage = nullptr;
        delete page;
    }

    void onlyWebAddressesOpen()
    {
        CWebPage page;
        page.mainFrame()->setHtml(QString(), m_service.url("/"));
        for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x"}) {
            // The size is valid, so only the address can be the reason that no window appears.
            page.bridge()->QUZO_OpenMVWindow("t", url, {{"cx", 100}, {"cy", 100}}, {}, {});
            QVERIFY2(!MVDialog::s_MvDialog, url);
        }
        page.bridge()->QUZO_OpenMVWindow("t", m_service.url("/x").toString(), {{"cx", 100}}, {}, {});
        QVERIFY(MVDialog::s_MvDialog);
        // A missing key counts as 0.
        QCOMPARE(MVDialog::s_MvDialog->size(), QSize(118, 46));
    }

    void sizesFitTheScreen()
    {
        // Builds the window when there is none, so no page is needed here.
        MVDialog *window = MVDialog::getMvDialog();
        const QSize room = QGuiApplication::primaryScreen()->availableSize();
        window->setSize(QSize(100000, 100000));
        // The limit holds for the whole window with its frame, not for the view inside it.
        QCOMPARE(window->size(), room);
        window->setSize(QSize(-5, -5));
        // Negative sizes count as 0, which leaves just the frame of 18 by 46.
        QCOMPARE(window->size(), QSize(18, 46));
        window->setSize(QSize(480, 270));
        QCOMPARE(window->size(), QSize(498, 316));
    }

    // The band covers the rows 0 to 45, so 45 and 46 test both sides of its edge.
    void dragBand_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("drags");
        QTest::newRow("y 0") << 0 << true;
        QTest::newRow("y 45") << 45 << true;
        QTest::newRow("y 46") << 46 << false;
    }

    void dragBand()
    {
        QFETCH(int, y);
        MVDialog *window = MVDialog::getMvDialog();
        window->setSize(QSize(300, 200));
        window->move(100, 100);
        window->show();
        // Read back rather than assumed, since the window system may not place the window exactly
        // where it was asked to.
        const QPoint start = window->pos();
        sendMouse(window, QEvent::MouseButtonPress, QPoint(200, y), Qt::LeftButton);
        sendMouse(window, QEvent::MouseMove, QPoint(230, y + 20), Qt::LeftButton);
        QFETCH(bool, drags);
        // The pointer moved from (200, y) to (230, y + 20), so a dragged window moves by the same
        // 30 and 20.
        QCOMPARE(window->pos(), drags ? start + QPoint(30, 20) : start);
        sendMouse(window, QEvent::MouseButtonRelease, QPoint(230, y + 20), Qt::NoButton);
        const QPoint after = window->pos();
        // No button is held after the release, so this move must not carry the window on.
        sendMouse(window, QEvent::MouseMove, QPoint(260, y + 40), Qt::NoButton);
        QCOMPARE(window->pos(), after);
    }
};

HARMOVO_TEST_MAIN(TestMvWindow)
#include "tst_mvwindow.moc"
