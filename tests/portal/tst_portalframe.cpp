// The mini-portal frame as the program meets it: created by class name
// through the form loader from the staged plug-in folder, driven through
// the portal interface.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/MiniPortBaseClass.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

const QString kKey = QStringLiteral("MusicPlayerSettingBe/MINIPORT");

// A new object for each call. QSettings can't be copied, so returning it by value relies on C++17
// building the result directly in the caller.
QSettings settings()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Finds a form's widget by its object name. The result is null when the name or the type doesn't
// match, and callers use it unchecked, so renaming a widget in the form crashes these tests
// instead of failing them politely.
template <class T>
T *child(QWidget *frame, const char *name)
{
    return frame->findChild<T *>(QLatin1String(name));
}

// The network-error page: the frame's child that holds the retry button.
QWidget *errorPage(QWidget *frame)
{
    return child<QPushButton>(frame, "refreshButton")->parentWidget();
}

} // namespace

// Each test function, and each data row, gets its own frame from init(), with a plain widget in
// place of the web view and another for the download panel. The tests drive the frame through its
// slots and buttons, then read back widget visibility, signals and settings. No state passes from
// one test to the next, since init() also removes the stored choice.
class TestPortalFrame : public QObject
{
    Q_OBJECT

    std::unique_ptr<MiniPortBaseClass> m_frame;
    // Made anew by init(). The frame becomes the parent of the view and deletes it along with
    // itself, so neither pointer may be used after cleanup().
    QWidget *m_view = nullptr;
    QWidget *m_downloads = nullptr;

    // Created without a parent, so the unique_ptr is the sole owner. A test that gives the frame a
    // parent must take it back before that parent dies.
    std::unique_ptr<MiniPortBaseClass> make()
    {
        return std::unique_ptr<MiniPortBaseClass>(QuzoUiLoader::create<MiniPortBaseClass>("PortalFrame1", nullptr));
    }

private slots:
    void initTestCase()
    {
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        // QSignalSpy can record arguments of these enum types only once they are known to the
        // meta-type system.
        qRegisterMetaType<MiniPort::PAGE>();
        qRegisterMetaType<MiniPort::WebAction>();
    }

    void init()
    {
        // Has to come before make(): the frame reads the stored choice while it is being built.
        settings().remove(kKey);
        m_frame = make();
        QVERIFY(m_frame);
        m_view = new QWidget;
        m_downloads = new QWidget;
        m_frame->setVebView(m_view);
        m_frame->setDownloadPage(m_downloads);
        // A child counts as visible only when its window is shown, so without this the isVisible()
        // checks would fail for the view as well.
        m_frame->show();
    }

    void cleanup() { m_frame.reset(); }

    void theFormAsDrawn()
    {
        QCOMPARE(m_frame->size(), QSize(526, 586));
        QCOMPARE(m_view->parentWidget(), m_frame.get());
        QCOMPARE(m_view->geometry(), QRect(0, 68, 498, 475));
        QCOMPARE(m_downloads->geometry(), QRect(0, 68, 498, 475));
        QVERIFY(m_view->isVisible());
        QVERIFY(!m_downloads->isVisible());
        QVERIFY(!errorPage(m_frame.get())->isVisible());
        // The form has a button for the local page, but it stays hidden.
        QVERIFY(!child<QRadioButton>(m_frame.get(), "local_btn")->isVisible());
        // The tooltip means "forward": back_btn is the right arrow and go_btn the left one, the
        // reverse of what the names suggest.
        QCOMPARE(child<QPushButton>(m_frame.get(), "back_btn")->toolTip(), QStringLiteral("前进"));
        // The space at the end belongs to the title.
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("苇音曲库 "));
    }

    void theBoxFollowsTheStoredChoice_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checked");
        // The box is ticked when the stored text contains "yes" in any case, as "xYESx" shows.
        // "NO" and a missing key both leave it clear.
        QTest::newRow("yes") << QVariant("yes") << true;
        QTest::newRow("inside a longer text") << QVariant("xYESx") << true;
        QTest::newRow("NO") << QVariant("NO") << false;
        QTest::newRow("absent") << QVariant() << false;
    }

    void theBoxFollowsTheStoredChoice()
    {
        QFETCH(QVariant, stored);
        // An invalid variant means that nothing is written, and the key stays absent as init()
        // left it.
        if (stored.isValid())
            settings().setValue(kKey, stored);
        // m_frame was built before the value was stored, so a second frame is needed to see it.
        auto frame = make();
        QTEST(child<QCheckBox>(frame.get(), "prompt_cBox")->isChecked(), "checked");
    }

    void togglingTheBoxWritesAtOnce()
    {
        QCheckBox *box = child<QCheckBox>(m_frame.get(), "prompt_cBox");
        // The new frame starts with a clear box because init() removed the key, so both calls are
        // real changes and each one writes. The value is read back while the frame is still alive,
        // which shows that the write doesn't wait for its destruction.
        box->setChecked(true);
        QCOMPARE(settings().value(kKey).toString(), QStringLiteral("YES"));
        box->setChecked(false);
        QCOMPARE(settings().value(kKey).toString(), QStringLiteral("NO"));
    }

    void pages()
    {
        QSignalSpy changed(m_frame.get(), &MiniPortBaseClass::currentPageChange);
        m_frame->showPage(MiniPort::DownloadPage);
        QVERIFY(m_downloads->isVisible());
        QVERIFY(!m_view->isVisible());
        // The three navigation buttons act on the web view, so they disappear along with it.
        for (const char *button : {"back_btn", "go_btn", "refresh_btn"})
            QVERIFY2(!child<QPushButton>(m_frame.get(), button)->isVisible(), button);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<MiniPort::PAGE>(), MiniPort::DownloadPage);
        // Showing the page that is already in front sends no second signal.
        m_frame->showPage(MiniPort::DownloadPage);
        QCOMPARE(changed.size(), 1);

        m_frame->showPage(MiniPort::LocalMusicPage);
        QVERIFY(!m_downloads->isVisible() && !m_view->isVisible());
        QCOMPARE(changed.size(), 2);
        // The pages are numbered 0 to 2. A value outside them is ignored: no signal comes, and the
        // count stays at 2 until the library page raises it to 3.
        m_frame->showPage(MiniPort::PAGE(3));
        QCOMPARE(changed.size(), 2);

        m_frame->showPage(MiniPort::MusicLibPage);
        QVERIFY(m_view->isVisible());
        QVERIFY(child<QPushButton>(m_frame.get(), "refresh_btn")->isVisible());
        QCOMPARE(changed.size(), 3);
    }

    void progress()
    {
        QProgressBar *bar = child<QProgressBar>(m_frame.get(), "progressBar");
        m_frame->SLOT_loadProgress(40);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), 40);
        // At 100 the bar takes the value and then hides, so a finished load leaves 100 in a hidden
        // bar. The 0 that follows must not bring it back.
        m_frame->SLOT_loadProgress(100);
        QCOMPARE(bar->value(), 100);
        QVERIFY(!bar->isVisible());
        m_frame->SLOT_loadProgress(0);
        QVERIFY(!bar->isVisible());
    }

    void buttonsAskForNavigation()
    {
        QSignalSpy actions(m_frame.get(), &MiniPortBaseClass::webAction);
        QTest::mouseClick(child<QPushButton>(m_frame.get(), "go_btn"), Qt::LeftButton);   // left arrow
        QTest::mouseClick(child<QPushButton>(m_frame.get(), "back_btn"), Qt::LeftButton); // right arrow
        QTest::mouseClick(child<QPushButton>(m_frame.get(), "refresh_btn"), Qt::LeftButton);
        // The retry button sits on the error page, which has to be visible before it can be
        // clicked.
        m_frame->SLOT_NetwkErr();
        QTest::mouseClick(child<QPushButton>(m_frame.get(), "refreshButton"), Qt::LeftButton);
        QList<int> asked;
        for (const QList<QVariant> &call : actions)
            asked << int(call.at(0).value<MiniPort::WebAction>());
        // Left arrow 0, right arrow 1, then 2 twice: the retry button asks for the same action as
        // the toolbar's refresh.
        QCOMPARE(asked, (QList<int>{0, 1, 2, 2}));
    }

    void theErrorPageCoversTheViewUntilTheServiceIsBack()
    {
        QWidget *page = errorPage(m_frame.get());
        m_frame->SLOT_NetwkErr();
        QVERIFY(page->isVisible());
        QVERIFY(!m_view->isVisible());
        QCOMPARE(page->geometry(), QRect(8, 53, 465, 440));
        m_frame->SLOT_NetwkOK();
        QVERIFY(!page->isVisible());
        QVERIFY(m_view->isVisible());
        // The view is on top of its siblings again.
        const QObjectList children = m_frame->children();
        // Qt keeps siblings in stacking order within children(), with the topmost last, so a
        // higher index means closer to the front.
        int viewAt = children.indexOf(m_view), pageAt = children.indexOf(page);
        QVERIFY(viewAt > pageAt);
    }

    // A view with the focus hands it to the retry button of the error page
    // that replaces it, not to whatever follows the frame in the window.
    void theErrorPageTakesTheFocusFromTheView()
    {
        QWidget window;
        m_frame->setParent(&window);
        // Created after the frame joined the window, so it follows the frame in the focus chain
        // and is where the focus could go when the view is hidden.
        auto *after = new QLineEdit(&window);
        m_view->setFocusPolicy(Qt::StrongFocus);
        window.show();
        // A widget reports the focus only while its window is the active one, so the window is
        // activated and waited for before any focus check.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        m_view->setFocus();
        QVERIFY(m_view->hasFocus());
        m_frame->SLOT_NetwkErr();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QPushButton>(m_frame.get(), "refreshButton")));
        // Without the focus, the error page leaves it where it is.
        m_frame->SLOT_NetwkOK();
        after->setFocus();
        m_frame->SLOT_NetwkErr();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
        // The window is a local object and deletes its children when the function ends. Taking the
        // frame out first leaves m_frame as its only owner.
        m_frame->setParent(nullptr);
    }

    // The frame keeps the network state; the error page and the web view
    // show only on the music-library tab, and what is shown takes the clicks.
    void theNetworkStateShowsOnlyOnTheMusicLibraryTab_data()
    {
        // Words separated by blanks, each one a step, starting from a new frame on the library
        // page. In "down downloads up library" the service fails, the tab changes, the service
        // comes back unseen, and the return to the library must show the view and not the error
        // page.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("front"); // what a click in the page area hits
        QTest::newRow("down on downloads") << "downloads down" << "downloads";
        QTest::newRow("down and back on downloads") << "downloads down up" << "downloads";
        QTest::newRow("down on downloads, then library") << "downloads down library" << "error";
        QTest::newRow("down on library, then downloads") << "down downloads" << "downloads";
        QTest::newRow("back while on downloads, then library") << "down downloads up library" << "view";
        QTest::newRow("down, downloads and library again") << "down downloads library" << "error";
        QTest::newRow("down on local") << "local down" << "none";
    }

    void theNetworkStateShowsOnlyOnTheMusicLibraryTab()
    {
        QFETCH(QString, steps);
        QFETCH(QString, front);
        // Any word other than the four tested here, in these rows "local", opens the local page.
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("down"))
                m_frame->SLOT_NetwkErr();
            else if (step == QLatin1String("up"))
                m_frame->SLOT_NetwkOK();
            else if (step == QLatin1String("downloads"))
                m_frame->showPage(MiniPort::DownloadPage);
            else if (step == QLatin1String("library"))
                m_frame->showPage(MiniPort::MusicLibPage);
            else
                m_frame->showPage(MiniPort::LocalMusicPage);
        }
        QWidget *page = errorPage(m_frame.get());
        QCOMPARE(m_downloads->isVisible(), front == QLatin1String("downloads"));
        QCOMPARE(page->isVisible(), front == QLatin1String("error"));
        QCOMPARE(m_view->isVisible(), front == QLatin1String("view"));
        // The navigation buttons depend on the tab and not on the network state, so they stay
        // while the error page is up.
        const bool library = front == QLatin1String("error") || front == QLatin1String("view");
        for (const char *button : {"back_btn", "go_btn", "refresh_btn"})
            QCOMPARE(child<QPushButton>(m_frame.get(), button)->isVisible(), library);
        // The middle of the page area is (248, 305), a point that also lies within the error page
        // at (8, 53), 465 by 440. childAt() passes over hidden widgets and returns the innermost
        // visible one.
        QWidget *hit = m_frame->childAt(QRect(0, 68, 498, 475).center());
        const QMap<QString, QWidget *> shown{{"downloads", m_downloads}, {"error", page}, {"view", m_view}};
        QWidget *expected = shown.value(front);
        // The hit may be a child of the expected page, such as a label on it, so an ancestor
        // counts too. "none" isn't in the map and gives a null pointer; then nothing visible may
        // be hit.
        QVERIFY2(expected ? hit == expected || expected->isAncestorOf(hit) : !hit || !hit->isVisible(),
                 hit ? hit->metaObject()->className() : "nothing");
    }

    void closeOnlyAsks()
    {
        // The frame reports the click and stays open with its view; whoever receives the signal
        // decides what to close.
        QSignalSpy close(m_frame.get(), &MiniPortBaseClass::sendClose);
        QTest::mouseClick(child<QPushButton>(m_frame.get(), "close_btn"), Qt::LeftButton);
        QCOMPARE(close.size(), 1);
        QVERIFY(m_frame->isVisible());
        QVERIFY(m_view->isVisible());
    }
};

HARMOVO_TEST_MAIN(TestPortalFrame)
#include "tst_portalframe.moc"
