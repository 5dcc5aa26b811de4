// CompactSkinB as the program meets it: created by the form loader from the
// staged plug-in folder, driven through the skin interface only, and kept
// on an injected desktop rectangle by the edge rules.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"

#include <QLabel>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>
#include <vector>

using namespace CompactTest;

namespace {

// Origin, width and height enter the expected corners below, for example 768 - 110 as the lowest y
// and 1024 - 350 as the largest x of a narrow strip.
const QRect kDesktop(0, 0, 1024, 768);
const char kDesktopVariable[] = "HARMOVO_DESKTOP_GEOMETRY";

// Passes the rectangle as "x,y,width,height", so kDesktop becomes "0,0,1024,768". The tests call
// it before they create the skin, so that the opening position is already worked out from it.
void useDesktop(const QRect &desktop)
{
    qputenv(kDesktopVariable, QStringLiteral("%1,%2,%3,%4")
                                  .arg(desktop.x())
                                  .arg(desktop.y())
                                  .arg(desktop.width())
                                  .arg(desktop.height())
                                  .toLatin1());
}

// Makes a fresh object for each use; QSettings objects with the same names share their data within
// a process, so the tests and the skin see each other's changes. QSettings cannot be copied, so
// returning it by value relies on the guaranteed elision of C++17. The file lands below the
// private home through XDG_CONFIG_HOME.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// A missing key reads as (0, 0), which is how a corner that was never written shows up in a
// comparison.
QPoint storedCorner()
{
    return store().value(QStringLiteral("MINIMODEL/POS")).toPoint();
}

// The skin has no parent that would delete it, so the unique_ptr is its owner.
struct SkinDeleter {
    void operator()(QuzoPlayerUibaseClass *skin) const { delete skin; }
};
using Skin = std::unique_ptr<QuzoPlayerUibaseClass, SkinDeleter>;

// As the program does: created without a parent, frameless, shown.
Skin createSkin()
{
    // A missing plug-in ends the whole program here, so the tests can use the result without a
    // null check.
    Skin skin(QuzoUiLoader::create<QuzoPlayerUibaseClass>(QStringLiteral("CompactSkinB"), nullptr));
    if (!skin)
        qFatal("CompactSkinB is not offered in %s", qPrintable(BundlePaths::pluginDir()));
    // Changing the window flags hides a widget, so show() has to come after it.
    skin->setWindowFlags(Qt::FramelessWindowHint);
    skin->show();
    return skin;
}

// Searches the whole tree below the skin by object name and gives null when the name or the class
// does not match. The tests mostly dereference the result at once, so a renamed control crashes
// instead of failing a comparison.
template <class T = QWidget>
T *part(const QWidget *skin, const char *name)
{
    return skin->findChild<T *>(QLatin1String(name));
}

QPushButton *button(const QWidget *skin, const char *name)
{
    return part<QPushButton>(skin, name);
}

// Presses on a free label of the strip and drags so that the corner would
// reach `target`.
void dragTo(QWidget *skin, const QPoint &target)
{
    // Positions are local to the skin, so the distance to travel is added to the grab point: from
    // (200, 200) to the target (400, 300) the move lands at (350, 130). There is no release, which
    // lets a caller look at the state in the middle of the drag and end it itself.
    const QPoint grab(150, 30);
    press(skin, grab);
    move(skin, target - skin->pos() + grab);
}

// Pulls the grip until the strip would be `width` wide.
void pullGripTo(QWidget *skin, int width)
{
    // The events go to the skin itself at the grip's place, not to the label. The release point is
    // worked out after the move has resized the strip: going from 350 to 500 the move is 150 px to
    // the right, but the release is at offset 0, because the strip is 500 wide by then.
    const QPoint grip = part(skin, "drag_label")->geometry().center();
    press(skin, grip);
    move(skin, grip + QPoint(width - skin->width(), 0));
    release(skin, grip + QPoint(width - skin->width(), 0));
}

// One spy per signal of the skin interface.
std::vector<std::unique_ptr<QSignalSpy>> spyOnAllSignals(QObject *skin)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject &mo = QuzoPlayerUibaseClass::staticMetaObject;
    // Starting at methodOffset() leaves out what the interface inherits, such as the signals of
    // QWidget and QObject.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod method = mo.method(i);
        // The "2" is the prefix that the SIGNAL() macro puts before a signature, which the string
        // constructor of QSignalSpy expects.
        if (method.methodType() == QMetaMethod::Signal)
            spies.push_back(std::make_unique<QSignalSpy>(skin, ("2" + method.methodSignature()).constData()));
    }
    return spies;
}

// Lists the signatures, such as "Close()", in the order of the interface and not in the order of
// emission. A signal that was sent twice appears once, so callers that care about the number use
// their own spy.
QStringList emitted(const std::vector<std::unique_ptr<QSignalSpy>> &spies)
{
    QStringList names;
    for (const auto &spy : spies) {
        if (!spy->isEmpty())
            names << QString::fromLatin1(spy->signal());
    }
    return names;
}

} // namespace

// Each test creates its own skin and reaches its controls by object name, because the concrete
// class is not linked in. Qt Test runs initTestCase() once and init() before every test and every
// data row, so no row inherits a corner or a desktop from the one before.
class TestCompactSkinB : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done first, so that the interface's own types are registered before any spy has to
        // record them as signal arguments.
        Harmovo::registerInterfaceMetaTypes();
        // The shipped plug-in, as the build staged it.
        QVERIFY(qEnvironmentVariableIsSet("HARMOVO_STAGE_DIR"));
        // Has to precede the first createSkin(), which loads the plug-in from a folder below this
        // one. A failed check above makes Qt Test skip the remaining tests.
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        useDesktop(kDesktop);
    }

    void init()
    {
        // Removing the group also removes MINIMODEL/POS, so a skin created next opens at its
        // default corner (200, 200), which many expected values build on.
        store().remove(QStringLiteral("MINIMODEL"));
        useDesktop(kDesktop);
    }

    void createdByTheFormLoader()
    {
        Skin skin = createSkin();
        QVERIFY(skin);
        QCOMPARE(skin->metaObject()->className(), "CompactSkinB");
        QVERIFY(skin->inherits("QuzoPlayerUibaseClass"));
        QVERIFY(skin->isWindow());
        QVERIFY(skin->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(skin->size(), QSize(350, 63));
        // A fresh installation opens the strip at (200, 200).
        QCOMPARE(skin->pos(), QPoint(200, 200));
        // The class name is matched exactly.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unable to create a widget of the class 'compactskinb'"));
        // The ignored message has to be announced before this call. It is also a check of its own,
        // since Qt Test fails the test when the announced warning never comes.
        QVERIFY(!QuzoUiLoader::createWidget(QStringLiteral("compactskinb"), nullptr, "QuzoPlayerUibaseClass"));
    }

    void factoryRow()
    {
        QPluginLoader file(BundlePaths::pluginDir() + QStringLiteral("/libCompactSkinB.so"));
        // The cast succeeds only when the root object of the library implements the Designer
        // interface. When it is null, the loader's error text explains a failed load.
        auto *factory = qobject_cast<QDesignerCustomWidgetInterface *>(file.instance());
        QVERIFY2(factory, qPrintable(file.errorString()));
        QCOMPARE(factory->name(), QStringLiteral("CompactSkinB"));
        QCOMPARE(factory->group(), QStringLiteral("Quzo"));
        QCOMPARE(factory->includeFile(), QStringLiteral("compactskinb.h"));
        QVERIFY(!factory->isContainer());
        const QString dom = factory->domXml();
        QVERIFY(dom.contains(QStringLiteral("class=\"CompactSkinB\" name=\"m_CompactSkinB\"")));
        // The form snippet has its own geometry of 340 x 40, which is not the 350 x 63 that a
        // created skin takes.
        QVERIFY(dom.contains(QStringLiteral("<width>340</width><height>40</height>")));

        // With a parent the skin is that parent's child.
        QWidget host;
        // Declared after the host, so it is destroyed first and takes itself off the host's child
        // list. In the other order the host would delete the child and the pointer would delete it
        // again.
        std::unique_ptr<QWidget> child(factory->createWidget(&host));
        QCOMPARE(child->parentWidget(), &host);
        QVERIFY(!child->isWindow());
    }

    // A corner outside the area falls back to (200, 200), while one that is inside but too low is
    // only raised to 110 px above the bottom. With the desktop ending at 768, a stored y of 718
    // becomes 658.
    void restoresStoredCorner_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("opened");
        QTest::newRow("inside") << kDesktop << QPoint(300, 400) << QPoint(300, 400);
        QTest::newRow("low on the desktop") << kDesktop << QPoint(100, 768 - 50) << QPoint(100, 768 - 110);
        QTest::newRow("negative x") << kDesktop << QPoint(-5, 300) << QPoint(200, 200);
        QTest::newRow("off the desktop") << kDesktop << QPoint(1500, 300) << QPoint(200, 200);
        // The available area starts below a top panel and ends at a dock.
        const QRect available(40, 30, 984, 700);
        QTest::newRow("on the top panel") << available << QPoint(300, 10) << QPoint(200, 200);
        // The area ends at 30 + 700 = 730, so a stored y of 700 becomes 620.
        QTest::newRow("above the dock") << available << QPoint(300, 700) << QPoint(300, 730 - 110);
    }
    void restoresStoredCorner()
    {
        QFETCH(QRect, desktop);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, opened);
        useDesktop(desktop);
        // Has to be written before the skin exists, because the corner is checked right after
        // creation.
        store().setValue(QStringLiteral("MINIMODEL/POS"), stored);
        Skin skin = createSkin();
        QCOMPARE(skin->pos(), opened);
    }

    // Unlike a stored corner, a dragged one is clamped. The x stays between the left edge and the
    // right edge less the width, and the y between 20 px below the top and 110 px above the
    // bottom. On kDesktop the target (900, 300) would end at 1250, so x becomes 1024 - 350 = 674.
    void dragStaysOnTheDesktop_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("reached");
        QTest::newRow("free") << kDesktop << QPoint(400, 300) << QPoint(400, 300);
        QTest::newRow("above the top") << kDesktop << QPoint(400, 5) << QPoint(400, 20);
        QTest::newRow("past the left edge") << kDesktop << QPoint(-80, 300) << QPoint(0, 300);
        QTest::newRow("past the right edge") << kDesktop << QPoint(900, 300) << QPoint(1024 - 350, 300);
        QTest::newRow("below the bottom") << kDesktop << QPoint(400, 740) << QPoint(400, 768 - 110);
        // An area that does not start at zero shows that the limits count from its own edges: the
        // lowest x is 40, the smallest y is 30 + 20 = 50 and the largest is 730 - 110 = 620.
        const QRect available(40, 30, 984, 700);
        QTest::newRow("panel: past the left edge") << available << QPoint(10, 300) << QPoint(40, 300);
        QTest::newRow("panel: above the top") << available << QPoint(400, 35) << QPoint(400, 50);
        QTest::newRow("panel: below the bottom") << available << QPoint(400, 700) << QPoint(400, 620);
    }
    void dragStaysOnTheDesktop()
    {
        QFETCH(QRect, desktop);
        QFETCH(QPoint, target);
        QFETCH(QPoint, reached);
        useDesktop(desktop);
        Skin skin = createSkin();
        dragTo(skin.get(), target);
        QCOMPARE(skin->pos(), reached);
        // Every step leaves the corner in the store, and so does the release.
        QCOMPARE(storedCorner(), reached);
        // Without this the value left by the move would still be there, and the next comparison
        // would pass even if the release wrote nothing.
        store().remove(QStringLiteral("MINIMODEL"));
        release(skin.get(), QPoint(150, 30));
        QCOMPARE(storedCorner(), reached);
    }

    // init() has emptied the store, so (200, 200) can only come from this gesture, although
    // nothing moved.
    void clickOnALabelStoresTheCorner()
    {
        Skin skin = createSkin();
        press(skin.get(), QPoint(150, 30));
        release(skin.get(), QPoint(150, 30));
        QCOMPARE(storedCorner(), QPoint(200, 200));
    }

    // At this width the controls on the right keep fixed distances from the right edge, for
    // example 350 - 137 = 213 for pre_btn and 350 - 37 = 313 for list_btn. The ones on the left
    // have fixed positions.
    void smallLayoutAt350()
    {
        Skin skin = createSkin();
        QCOMPARE(button(skin.get(), "pre_btn")->pos(), QPoint(213, 6));
        QCOMPARE(button(skin.get(), "play_btn")->pos(), QPoint(245, 5));
        // Both buttons share one place, because one of them is hidden while the other shows.
        QCOMPARE(button(skin.get(), "pause_btn")->pos(), QPoint(245, 5));
        QCOMPARE(button(skin.get(), "next_btn")->pos(), QPoint(281, 6));
        QCOMPARE(button(skin.get(), "list_btn")->pos(), QPoint(313, 8));
        QCOMPARE(part(skin.get(), "volumn_widget")->pos(), QPoint(230, 40));
        QCOMPARE(button(skin.get(), "close_btn")->pos(), QPoint(8, 6));
        QCOMPARE(button(skin.get(), "min_btn")->pos(), QPoint(8, 42));
        QCOMPARE(part(skin.get(), "drag_label")->pos(), QPoint(335, 49));
        // The background pieces close up; the lyric strip covers the middle.
        QCOMPARE(part(skin.get(), "right_label")->x(), 339);
        // QRect::right() is the last pixel inside, so adding 1 gives the edge where right_label
        // begins, with no gap between them.
        QCOMPARE(part(skin.get(), "right_mid_label")->geometry().right() + 1, 339);
        QCOMPARE(part(skin.get(), "lyrics_widget")->geometry(), QRect(37, 0, 165, 66));
        QVERIFY(part(skin.get(), "mid_mid_label")->isHidden());
        QCOMPARE(button(skin.get(), "play_btn")->focusPolicy(), Qt::NoFocus);
    }

    // The rows sit on both sides of the two limits: below 350 the strip does not shrink further,
    // and from 1000 on the larger distances of the big layout apply.
    void gripWidensTheStrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("reached");
        QTest::addColumn<int>("preFromRight");
        QTest::addColumn<int>("windowButtonsX");
        QTest::newRow("349: too narrow") << 349 << 350 << 137 << 8;
        QTest::newRow("350") << 350 << 350 << 137 << 8;
        QTest::newRow("999: small layout") << 999 << 999 << 137 << 8;
        QTest::newRow("1000: big layout") << 1000 << 1000 << 152 << 10;
    }
    void gripWidensTheStrip()
    {
        QFETCH(int, width);
        QFETCH(int, reached);
        QFETCH(int, preFromRight);
        QFETCH(int, windowButtonsX);
        Skin skin = createSkin();
        QSignalSpy sizes(skin.get(), SIGNAL(resetSize(QSize)));
        pullGripTo(skin.get(), width);
        QCOMPARE(skin->size(), QSize(reached, 63));
        QCOMPARE(button(skin.get(), "pre_btn")->x(), reached - preFromRight);
        QCOMPARE(button(skin.get(), "close_btn")->x(), windowButtonsX);
        // The margin changes with the layout, so the lyric strip gets narrower when the limit is
        // crossed: 999 - 187 + 2 = 814, but 1000 - 207 + 2 = 795.
        QCOMPARE(part(skin.get(), "lyrics_widget")->width(), reached - (reached >= 1000 ? 207 : 187) + 2);
        QCOMPARE(part(skin.get(), "drag_label")->pos(), QPoint(reached - 15, 49));
        // At 350 the size stays as it was, so no signal is required and last() could meet an empty
        // list.
        if (reached != 350)
            QCOMPARE(sizes.last().at(0).toSize(), QSize(reached, 63));
        QCOMPARE(skin->pos(), QPoint(200, 200)); // the grip never moves the strip
    }

    void bigLayoutPositions()
    {
        Skin skin = createSkin();
        pullGripTo(skin.get(), 1200);
        // Each position below is measured from the right edge, so play_btn is expected at 1200 -
        // 116 = 1084.
        const int w = 1200;
        QCOMPARE(button(skin.get(), "play_btn")->x(), w - 116);
        QCOMPARE(button(skin.get(), "next_btn")->x(), w - 76);
        QCOMPARE(button(skin.get(), "list_btn")->x(), w - 41);
        QCOMPARE(button(skin.get(), "silence_btn")->x(), w - 137);
        QCOMPARE(part(skin.get(), "volumn_widget")->pos(), QPoint(w - 120, 42));
        QCOMPARE(button(skin.get(), "maxvoice_btn")->x(), w - 27);
        QCOMPARE(part(skin.get(), "right_mid_label")->width(), 150);
        // Narrowed again, the small layout comes back; init() applies it too.
        pullGripTo(skin.get(), 900);
        QCOMPARE(part(skin.get(), "right_mid_label")->width(), 130);
        QCOMPARE(button(skin.get(), "pre_btn")->x(), 900 - 137);
        pullGripTo(skin.get(), 1200);
        // init() places the buttons by the small layout whatever the width is: pre_btn goes to
        // 1200 - 137 = 1063, although the grip had put it at 1200 - 152 = 1048.
        skin->init();
        QCOMPARE(button(skin.get(), "pre_btn")->x(), 1200 - 137);
    }

    void listShownBelowTheStrip()
    {
        Skin skin = createSkin();
        QWidget list;
        list.resize(100, 120);
        int requests = 0;
        // The program answers the first request by handing over its list.
        connect(skin.get(), &QuzoPlayerUibaseClass::openViewList, this, [&] {
            // The slot runs inside click(), so the list is handed over before the skin goes on,
            // and it is visible when click() returns. Later requests are only counted.
            if (++requests == 1)
                skin->SetExternalWidget(&list);
        });
        button(skin.get(), "list_btn")->click();
        QVERIFY(list.isVisible());
        // The list hangs directly below the strip: 200 + 63 = 263. Opening it also gives it the
        // strip's width and raises its height from 120 to 200.
        QCOMPARE(list.pos(), QPoint(200, 263));
        QCOMPARE(list.size(), QSize(350, 200));
        button(skin.get(), "list_btn")->click();
        QVERIFY(!list.isVisible());
        // The click that hides the list sends the request as well, so the program hears both.
        QCOMPARE(requests, 2);
    }

    void listFollowsDragAndGrip()
    {
        Skin skin = createSkin();
        QWidget list;
        list.resize(100, 120);
        skin->SetExternalWidget(&list);
        // Hidden, it still moves along.
        dragTo(skin.get(), QPoint(300, 250));
        release(skin.get(), QPoint(150, 30));
        // The new corner plus the strip's height: 250 + 63 = 313.
        QCOMPARE(list.pos(), QPoint(300, 313));
        QVERIFY(!list.isVisible());
        pullGripTo(skin.get(), 500);
        // The grip changes the width alone; the height stays 120 because the list has not been
        // opened.
        QCOMPARE(list.size(), QSize(500, 120));
    }

    void listDestroyedElsewhere()
    {
        Skin skin = createSkin();
        auto *list = new QWidget;
        skin->SetExternalWidget(list);
        // From here on the skin must no longer use the pointer it was given. The steps below go
        // through the actions that otherwise show, move, resize or hide the list, and a stale
        // pointer would be used in one of them.
        delete list;
        QSignalSpy requests(skin.get(), SIGNAL(openViewList()));
        button(skin.get(), "list_btn")->click();
        dragTo(skin.get(), QPoint(300, 250));
        pullGripTo(skin.get(), 500);
        button(skin.get(), "normal_btn")->click();
        QCOMPARE(requests.count(), 1);
    }

    // The last column tells apart the buttons that also put the list away, because the strip
    // itself leaves the screen, from those that leave it open.
    void buttonsAskTheProgram_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("hidesList");
        QTest::newRow("close") << "close_btn" << "Close()" << false;
        QTest::newRow("previous") << "pre_btn" << "PreMusic()" << false;
        QTest::newRow("next") << "next_btn" << "NextMusic()" << false;
        QTest::newRow("normal mode") << "normal_btn" << "Mini()" << true;
        QTest::newRow("minimise") << "min_btn" << "Minimize()" << true;
    }
    void buttonsAskTheProgram()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, signal);
        QFETCH(bool, hidesList);
        Skin skin = createSkin();
        QWidget list;
        skin->SetExternalWidget(&list);
        // Opens the list before the spies exist, so that its openViewList() does not count among
        // the signals of the tested button.
        button(skin.get(), "list_btn")->click();
        auto spies = spyOnAllSignals(skin.get());
        button(skin.get(), buttonName.toLatin1().constData())->click();
        // Comparing the whole list also proves that no other interface signal goes out, for
        // example while the list is being hidden.
        QCOMPARE(emitted(spies), QStringList{signal});
        QCOMPARE(list.isVisible(), !hidesList);
    }

    void playAndPause()
    {
        Skin skin = createSkin();
        QSignalSpy requests(skin.get(), SIGNAL(PlayPause(bool)));
        // Set from outside, the state swaps the buttons without a signal; true means playing, so
        // the pause button is the one on offer.
        skin->SetPlayPause(true);
        QVERIFY(!button(skin.get(), "pause_btn")->isHidden());
        QVERIFY(button(skin.get(), "play_btn")->isHidden());
        QCOMPARE(requests.count(), 0);

        button(skin.get(), "pause_btn")->click();
        QCOMPARE(requests.count(), 1);
        // The argument is the state asked for, not the present one. The buttons swap at once,
        // without waiting for the program to call SetPlayPause().
        QCOMPARE(requests.at(0).at(0).toBool(), false);
        QVERIFY(!button(skin.get(), "play_btn")->isHidden());
        QVERIFY(button(skin.get(), "pause_btn")->isHidden());

        button(skin.get(), "play_btn")->click();
        QCOMPARE(requests.at(1).at(0).toBool(), true);
        QVERIFY(button(skin.get(), "play_btn")->isHidden());
    }

    // The knob's left end is -2, and full volume puts it at 89 - 15 = 74 on the slider, which is
    // 89 px wide.
    void volumeButtons_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<qreal>("volume");
        QTest::addColumn<int>("knobX");
        QTest::newRow("mute") << "silence_btn" << 0.0 << -2;
        QTest::newRow("maximum") << "maxvoice_btn" << 1.0 << 89 - 15;
    }
    void volumeButtons()
    {
        QFETCH(QString, buttonName);
        QFETCH(qreal, volume);
        QFETCH(int, knobX);
        Skin skin = createSkin();
        // Starting in the middle means that both rows have to move the knob.
        skin->SetVolume(0.5);
        QSignalSpy changes(skin.get(), SIGNAL(VolumeChange(qreal)));
        button(skin.get(), buttonName.toLatin1().constData())->click();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toReal(), volume);
        QCOMPARE(part(skin.get(), "SliderBar")->x(), knobX);
    }

    void sliderDragReachesTheProgram()
    {
        Skin skin = createSkin();
        QSignalSpy changes(skin.get(), SIGNAL(VolumeChange(qreal)));
        QWidget *slider = part(skin.get(), "volumn_widget");
        press(slider, QPoint(44, 7));
        release(slider, QPoint(44, 7));
        // The press and the release each report the volume. The knob's left edge goes to 44 - 9 =
        // 35 on a travel of 71, hence 35 / 71.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.last().at(0).toReal(), 35.0 / 71);
    }

    // Calls the operations of the interface with ordinary and with odd input: a null pixmap, empty
    // names and lyrics, a position beyond the total time, no list. If one of them sent a signal,
    // the program would take its own update for a wish of the user.
    void operationsOnlyShow()
    {
        Skin skin = createSkin();
        auto spies = spyOnAllSignals(skin.get());
        skin->SetPix(QPixmap());
        skin->SetSongName(QString());
        skin->SetSongName(QStringLiteral("Harbour song"));
        skin->SetLyrcs({});
        skin->SetLyrcs(sentences(1000, {{QStringLiteral("Morning light"), 3000}}));
        skin->setTotalTime(0);
        skin->SetCurrentTime(2000);
        skin->SetCurrentTime(500000);
        skin->SetDownLoadValue(40);
        skin->SetPlayPause(true);
        skin->SetPlayPause(false);
        skin->SetVolume(0.7);
        skin->SetVolume(0);
        skin->ShowLyrics(true);
        skin->SetUserName(QStringLiteral("someone"));
        skin->SetExternalWidget(nullptr);
        skin->init();
        QCOMPARE(emitted(spies), QStringList());
        // Shows that the last SetVolume(0) did reach the slider, although nothing was sent.
        QCOMPARE(part(skin.get(), "SliderBar")->x(), -2);
    }

    void lyricStripFollowsTheSkin()
    {
        Skin skin = createSkin();
        QWidget *strip = part(skin.get(), "lyrics_widget");
        QLabel *title = part<QLabel>(strip, "songname_label");
        QLabel *line = part<QLabel>(strip, "line_label");
        skin->SetSongName(QStringLiteral("Harbour song"));
        QCOMPARE(title->text(), QStringLiteral("Harbour song"));
        // Lyrics take the place of the title, which until then was the text on show.
        skin->SetLyrcs(sentences(0, {{QStringLiteral("Morning light"), 3000}, {QStringLiteral("and gulls"), 2000}}));
        QVERIFY(title->isHidden());
        QVERIFY(!line->isHidden());

        // The lyrics panel shown means the strip shows the title, and back.
        skin->ShowLyrics(true);
        QVERIFY(!title->isHidden());
        QVERIFY(line->isHidden());
        skin->ShowLyrics(false);
        QVERIFY(title->isHidden());

        // The position moves the line: sentence 0 starts at the centre.
        skin->SetCurrentTime(0);
        // The strip is 165 px wide at this size, so the line starts at x = 82.
        QCOMPARE(line->x(), strip->width() / 2);
        // At 3000 ms the first sentence has ended and the second begins, so the line has moved to
        // the left.
        skin->SetCurrentTime(3000);
        QVERIFY(line->x() < strip->width() / 2);

        // A click on the strip asks to hide the lyrics.
        QSignalSpy lyrics(skin.get(), SIGNAL(Lyrics()));
        // The strip is showing the lyric line at this point, so the title's return below comes
        // from the click itself and not from a call of ShowLyrics().
        press(strip, QPoint(20, 20));
        release(strip, QPoint(20, 20));
        QCOMPARE(lyrics.count(), 1);
        QVERIFY(!title->isHidden());
    }

    void activeWindowAnnounced()
    {
        Skin skin = createSkin();
        QSignalSpy active(skin.get(), SIGNAL(SignalActiveWidow()));
        skin->activateWindow();
        // activateWindow() only asks the window system; this call makes the window active at once,
        // so the next check needs no waiting.
        QApplication::setActiveWindow(skin.get());
        QVERIFY(skin->isActiveWindow());
        // Both calls above may activate the window, so the exact number of announcements is left
        // open.
        QVERIFY(active.count() >= 1);
    }
};

// Needs the variant with QApplication, because widgets cannot exist without it. The include after
// it brings in the meta-object code of a test class that is defined in a .cpp file.
HARMOVO_TEST_MAIN(TestCompactSkinB)
#include "tst_compactskinb.moc"
