// The desktop-lyrics toolbar as its host meets it: loaded from the staged
// file with QPluginLoader, cast by its identifier, driven through the
// interface and answered inside its own emissions.

#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

#include <functional>

namespace {

// If the variable is unset, the path starts at "/Resources", the load fails, and createToolbar()
// reports the loader's error text.
QString pluginFile()
{
    return qEnvironmentVariable("HARMOVO_STAGE_DIR") + QStringLiteral("/Resources/3rd/Lyrics/LyricsPanl/libLyricsBarPlugin.so");
}

// Each call makes a short-lived QSettings. Objects with the same organisation and application
// names share their data within the process, so a value set through one call is seen by the next
// and by the toolbar.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// A key that was never written reads as an empty string, which is distinct from any stored colour
// word.
QString colourKey()
{
    return store().value(QStringLiteral("UI_DeskLyrics/colorkey")).toString();
}

// The object names double as the texts the toolbar reports: everyButtonReportsItsNameOnce()
// expects each click to arrive under the name listed here.
const QStringList kButtons{
    "pushButton_close",        "pushButton_swap",         "pushButton_lock",       "pushButton_option",
    "pushButton_color_white",  "pushButton_color_orange", "pushButton_color_green", "pushButton_color_purple",
    "pushButton_color_red",    "pushButton_pre",          "pushButton_play",       "pushButton_next",
    "pushButton_lyrics_pre",   "pushButton_lyrics_next",  "pushButton_enlarge",    "pushButton_reduce",
    "pushButton_loudspeaker",  "pushButton_karaOk",       "pushButton_logo",
};

// The colour buttons by the word the toolbar stores for them.
const QList<QPair<QString, QString>> kColourButtons{
    {"white", "pushButton_color_white"},   {"orange", "pushButton_color_orange"},
    {"green", "pushButton_color_green"},   {"purple", "pushButton_color_purple"},
    {"red", "pushButton_color_red"},
};

// Stands in for the desktop-lyrics window: connected by the signature the
// window uses, directly, and able to answer inside the emission.
class Host : public QObject
{
    Q_OBJECT
public:
    // Copies of the action's text and data, because the action is only lent by reference for the
    // length of the emission.
    struct Seen
    {
        QString text;
        QVariant data;
    };
    QList<Seen> seen;
    // Empty by default, in which case the host only records. A test sets it to call back into the
    // toolbar, or destroy it, before the emission returns.
    std::function<void(const QAction &)> answer;

public slots:
    // SLOT(onAction(QAction)) finds this slot because signature normalisation drops the const
    // reference.
    void onAction(const QAction &action)
    {
        // Recorded before answering, since the answer may delete the toolbar and whatever it owns.
        seen.append({action.text(), action.data()});
        if (answer)
            answer(action);
    }
};

} // namespace

// init() empties the settings and builds a toolbar and a host; a test then clicks or calls the
// interface and compares style sheets, fill width, stored key and the host's records. m_root and
// m_bar point at the same object, but only m_root, a QPointer, turns null when a host window
// destroys it.
class TestLyricsBarPlugin : public QObject
{
    Q_OBJECT

    QPointer<QObject> m_root;
    // Usable only while m_root is non-null; it is not reset when the toolbar dies, so it must be
    // fetched again after every renewal.
    DeskLyricsToolbarWidgetInterface *m_bar = nullptr;
    Host *m_host = nullptr;

    QWidget *toolbar() const { return m_bar->widget(); }
    QPushButton *button(const QString &name) const { return toolbar()->findChild<QPushButton *>(name); }
    // The style sheet is where a button's picture is named, so tests search it for a file name.
    // The button must exist, as the result of the lookup is dereferenced.
    QString look(const QString &name) const { return button(name)->styleSheet(); }
    // Width in pixels of the inner widget that marks the volume: 37 at full volume, 18 at one
    // half, 0 when muted.
    int fill() const { return toolbar()->findChild<QWidget *>(QStringLiteral("widget_volume"))->findChild<QWidget *>(QStringLiteral("widget"))->width(); }
    QWidget *volumeBar() const { return toolbar()->findChild<QWidget *>(QStringLiteral("widget_volume")); }

    // The one colour button showing its chosen look, or "" when none does.
    QString chosenColour() const
    {
        // "several" makes a broken one-at-a-time rule show up as its own value in a failed
        // comparison, instead of passing as the first colour found.
        QString chosen;
        for (const auto &colour : kColourButtons) {
            if (look(colour.second).contains(QLatin1String("_after.png"))) {
                if (!chosen.isEmpty())
                    return QStringLiteral("several");
                chosen = colour.first;
            }
        }
        return chosen;
    }

    // A fresh toolbar, as the host gets it after its previous window died.
    void createToolbar()
    {
        // The loader hands out the same root object for as long as it lives, so the old one must
        // go first; otherwise a test that has just written settings would get a toolbar built
        // before them. Deleting a null m_root does nothing.
        delete m_root;
        QPluginLoader loader(pluginFile());
        m_root = loader.instance();
        QVERIFY2(m_root, qPrintable(loader.errorString()));
        m_bar = qobject_cast<DeskLyricsToolbarWidgetInterface *>(m_root);
        QVERIFY(m_bar);
        delete m_host;
        // A new host starts with no records and no answer, and deleting the old one drops its
        // connections.
        m_host = new Host;
        // The signal belongs to a class known here only as a QWidget, so it is connected by name.
        // A name mismatch is found only at run time, hence the check on the result. The direct
        // connection keeps onAction() inside the emission.
        QVERIFY(QObject::connect(toolbar(), SIGNAL(signalWidgetAction(QAction)), m_host, SLOT(onAction(QAction)),
                                 Qt::DirectConnection));
    }

    // Sends the event straight to the widget without hit testing, so x may lie outside it, as it
    // does when a drag leaves the bar. held is the button state after the event: none for a
    // release. A move carries no button of its own.
    void mouse(QWidget *widget, QEvent::Type type, int x, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(x, 12), widget->mapToGlobal(QPoint(x, 12)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

private slots:
    void init()
    {
        // Must precede createToolbar(), because the toolbar reads its colour and volume from the
        // settings while it is being built.
        store().clear();
        createToolbar();
    }

    void cleanup()
    {
        // m_root may already be null if the test let a window destroy the toolbar. m_host is a
        // plain pointer, so it is nulled by hand to keep the next createToolbar() from deleting it
        // twice.
        delete m_root;
        delete m_host;
        m_host = nullptr;
    }

    void rootObjectIsOneToolbarRenewedAfterItsHostDestroyedIt()
    {
        QPluginLoader loader(pluginFile());
        QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("Harmovo.LyricsBarPlugin"));
        // A second loader for the same file shares the loaded library and therefore its root
        // object.
        QCOMPARE(loader.instance(), m_root.data());
        QCOMPARE(toolbar(), qobject_cast<QWidget *>(m_root));
        QVERIFY(!toolbar()->parent());
        QCOMPARE(toolbar()->size(), QSize(511, 187));
        // The picture lives in the plug-in's own resources, which become readable to the whole
        // process once the library is loaded.
        QCOMPARE(QImage(QStringLiteral(":/dl_04_after.png")).size(), QSize(23, 23));

        // Muted and paused, then destroyed with a host window.
        m_bar->respSetSilence(true);
        // Both states are moved away from their starting values, so that the renewed toolbar can
        // be told apart from one that kept them.
        m_bar->respPlayPause(1);
        QWidget window;
        toolbar()->setParent(&window);
        // Giving the toolbar a parent does not make the loader create another; only its
        // destruction does.
        QCOMPARE(loader.instance(), m_root.data());
        delete toolbar();
        QVERIFY(!m_root);

        QObject *renewed = loader.instance();
        QVERIFY(renewed);
        // Tracking the new object lets cleanup() delete it. It is not connected to m_host, as
        // createToolbar() was not used.
        m_root = renewed;
        m_bar = qobject_cast<DeskLyricsToolbarWidgetInterface *>(renewed);
        QVERIFY(m_bar);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));
        QVERIFY(look("pushButton_play").contains("dl_play_nor.png"));
        QCOMPARE(fill(), 37);
    }

    void firstStartShowsWhiteSoundAndAFullBar()
    {
        QCOMPARE(chosenColour(), QStringLiteral("white"));
        // With nothing stored, the toolbar not only shows white but also writes the word to the
        // settings.
        QCOMPARE(colourKey(), QStringLiteral("white"));
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));
        QCOMPARE(fill(), 37);
        for (const QString &name : kButtons)
            QCOMPARE(button(name)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button("pushButton_lyrics_pre")->toolTip(), QStringLiteral("后退0.5秒"));
        QCOMPARE(button("pushButton_logo")->toolTip(), QString());
    }

    void storedVolumeZeroStartsMuted()
    {
        // The toolbar from init() was built on empty settings, so the value is written first and a
        // second toolbar built to read it.
        store().setValue(QStringLiteral("MusicPlayUiControl/volume"), 0.0);
        createToolbar();
        QVERIFY(look("pushButton_loudspeaker").contains("dl_mute.png"));
        QCOMPARE(fill(), 0);
    }

    void colourClickIsReportedThenChosenThenStoredAsItsWord()
    {
        QString lookDuringEmission;
        // Captures the look in the middle of the click: red still has its unchosen picture while
        // the host is being told.
        m_host->answer = [&](const QAction &) { lookDuringEmission = look("pushButton_color_red"); };
        button("pushButton_color_red")->click();
        QCOMPARE(m_host->seen.size(), 1);
        QVERIFY(lookDuringEmission.contains("dl_08_nor.png"));
        QCOMPARE(chosenColour(), QStringLiteral("red"));
        // Right after the click the button's whole name is stored. The next click on another
        // button, here pushButton_pre, rewrites it as the plain word.
        QCOMPARE(colourKey(), QStringLiteral("pushButton_color_red"));

        button("pushButton_pre")->click();
        QCOMPARE(colourKey(), QStringLiteral("red"));
        QCOMPARE(chosenColour(), QStringLiteral("red"));
    }

    void storedColourKeyChoosesItsFirstWord_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chosen");
        // Position in the text does not decide: "white red" gives red because red is looked for
        // before white.
        QTest::newRow("red before white") << "white red" << "red";
        QTest::newRow("a button's name") << "pushButton_color_green" << "green";
        QTest::newRow("no colour word") << "blue" << "";
        QTest::newRow("case matters") << "Purple" << "";
    }

    void storedColourKeyChoosesItsFirstWord()
    {
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        store().setValue(QStringLiteral("UI_DeskLyrics/colorkey"), key);
        createToolbar();
        QCOMPARE(chosenColour(), chosen);
        // Building the toolbar leaves a non-empty key as it was, even one like
        // "pushButton_color_green" that is not a plain word.
        QCOMPARE(colourKey(), key);
    }

    void setColorChoosesByScheme_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("1") << 1 << "purple";
        QTest::newRow("2") << 2 << "red";
        QTest::newRow("3") << 3 << "orange";
        QTest::newRow("4") << 4 << "white";
        QTest::newRow("5") << 5 << "green";
        QTest::newRow("0 changes nothing") << 0 << "";
        QTest::newRow("6 changes nothing") << 6 << "";
    }

    void setColorChoosesByScheme()
    {
        QFETCH(int, code);
        QFETCH(QString, chosen);
        // "blue" matches no colour, so the test starts with no button chosen. A code that is
        // ignored then shows as "" with "blue" still stored, while code 2 gives "red" in both
        // places.
        store().setValue(QStringLiteral("UI_DeskLyrics/colorkey"), QStringLiteral("blue"));
        createToolbar();
        m_bar->setColor(code);
        QCOMPARE(chosenColour(), chosen);
        QCOMPARE(colourKey(), chosen.isEmpty() ? QStringLiteral("blue") : chosen);
    }

    void playClicksWithoutHostAlternate()
    {
        QVERIFY(look("pushButton_play").contains("dl_play_nor.png"));
        // No answer is set, so the toolbar changes its picture by itself: pause, play, pause.
        for (const char *expected : {"dl_pause_nor.png", "dl_play_nor.png", "dl_pause_nor.png"}) {
            button("pushButton_play")->click();
            QVERIFY2(look("pushButton_play").contains(expected), qPrintable(look("pushButton_play")));
        }
        // The host's last word stands until the next click toggles it.
        m_bar->respPlayPause(1);
        // The third click left the pause picture, and alternation alone would now give play. After
        // status 1 this click gives pause again.
        button("pushButton_play")->click();
        QVERIFY(look("pushButton_play").contains("dl_pause_nor.png"));
    }

    void playClickShowsWhatTheHostAnswered_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("playing and pausing") << QList<int>{1, 2, 1, 2};
        QTest::newRow("no song loaded") << QList<int>{2, 2, 2};
        // Only 1 gives the pause picture; 0 and 5 give the play picture just as 2 does.
        QTest::newRow("other statuses") << QList<int>{1, 0, 5, 1};
    }

    void playClickShowsWhatTheHostAnswered()
    {
        QFETCH(QList<int>, answers);
        // Captured by reference, so the one lambda answers with whatever the loop has set before
        // each click.
        int status = 0;
        m_host->answer = [&](const QAction &action) {
            if (action.text() == QLatin1String("pushButton_play"))
                m_bar->respPlayPause(status);
        };
        for (int answer : answers) {
            status = answer;
            button("pushButton_play")->click();
            const char *expected = answer == 1 ? "dl_pause_nor.png" : "dl_play_nor.png";
            QVERIFY2(look("pushButton_play").contains(expected), qPrintable(QString::number(answer)));
        }
    }

    void loudspeakerShowsTheHostsMuteAnswer()
    {
        bool muted = false;
        // The mute state is kept on the host's side; the toolbar shows what respSetSilence() tells
        // it during the click.
        m_host->answer = [&](const QAction &action) {
            if (action.text().contains(QLatin1String("loudspeaker"))) {
                muted = !muted;
                m_bar->respSetSilence(muted);
            }
        };
        button("pushButton_loudspeaker")->click();
        QVERIFY(look("pushButton_loudspeaker").contains("dl_mute.png"));
        QCOMPARE(fill(), 0);
        button("pushButton_loudspeaker")->click();
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));
    }

    void volumeAndMuteLooks()
    {
        m_bar->respVolumeChanged(0.5);
        // 0.5 of 37 pixels is 18.5, cut to 18.
        QCOMPARE(fill(), 18);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));
        m_bar->respSetSilence(true);
        QCOMPARE(fill(), 0);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_mute.png"));
        m_bar->respSetSilence(false);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));
        // Unmuting brings back the sound picture but not the fill, which waits for the next volume
        // report.
        QCOMPARE(fill(), 0);

        m_bar->respVolumeChanged(0.0);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_mute.png"));
        QCOMPARE(fill(), 0);
        // Outside 0..1 the bar stays, and the look is the sound look.
        m_bar->respVolumeChanged(1.5);
        QCOMPARE(fill(), 0);
        QVERIFY(look("pushButton_loudspeaker").contains("dl_sound_nor.png"));

        QAction setVolume(QStringLiteral("setVolume"));
        setVolume.setData(0.25);
        // Called by name, since the slot is reached through the QWidget alone. On the same thread
        // the call runs at once, and as the fill was 0 before, 9 (0.25 of 37 is 9.25) shows that
        // it took effect.
        QMetaObject::invokeMethod(toolbar(), "slotWidgetAction", Q_ARG(QAction, setVolume));
        QCOMPARE(fill(), 9);
    }

    void volumeBarReportsThePointersPlaceWithinZeroToOne()
    {
        QWidget *bar = volumeBar();
        // A release without a press before it still sets the volume: 18 of 37 pixels is reported
        // and filled.
        mouse(bar, QEvent::MouseButtonRelease, 18, Qt::NoButton);
        QCOMPARE(m_host->seen.size(), 1);
        QCOMPARE(m_host->seen[0].text, QStringLiteral("volumeChanged"));
        QCOMPARE(m_host->seen[0].data.userType(), int(QMetaType::Double));
        QCOMPARE(m_host->seen[0].data.toDouble(), 18.0 / 37.0);
        QCOMPARE(fill(), 18);

        mouse(bar, QEvent::MouseButtonPress, 10, Qt::LeftButton);
        // Pointer places beyond either end are held to the range: -12 reports 0.0 and 60 reports
        // 1.0, not 60/37.
        mouse(bar, QEvent::MouseMove, -12, Qt::LeftButton);
        QCOMPARE(m_host->seen.last().data.toDouble(), 0.0);
        QCOMPARE(fill(), 0);
        mouse(bar, QEvent::MouseMove, 60, Qt::LeftButton);
        QCOMPARE(m_host->seen.last().data.toDouble(), 1.0);
        QCOMPARE(fill(), 37);
        mouse(bar, QEvent::MouseButtonRelease, 80, Qt::NoButton);
        QCOMPARE(m_host->seen.last().data.toDouble(), 1.0);
        // Five events were sent but four reports arrived, so an event added above changes this
        // count.
        QCOMPARE(m_host->seen.size(), 4);
    }

    void everyButtonReportsItsNameOnce()
    {
        for (const QString &name : kButtons) {
            // Cleared for each button so that a size of 1 means exactly one report per click.
            // pushButton_close comes first, and the later buttons are still found, so closing is
            // left to the host.
            m_host->seen.clear();
            QVERIFY2(button(name), qPrintable(name));
            button(name)->click();
            QCOMPARE(m_host->seen.size(), 1);
            QCOMPARE(m_host->seen[0].text, name);
        }
    }

    void logoChangesNoLook()
    {
        // Half volume is neither of the fill's extremes, so a click that reset the bar either way
        // would be noticed.
        m_bar->respVolumeChanged(0.5);
        QStringList before;
        for (const QString &name : kButtons)
            before << look(name);
        button("pushButton_logo")->click();
        QStringList after;
        for (const QString &name : kButtons)
            after << look(name);
        QCOMPARE(after, before);
        QCOMPARE(fill(), 18);
    }

    // Closing or switching the lyrics view may destroy the host window, and
    // the toolbar with it, while the host answers.
    void hostMayDestroyTheToolbarInsideTheEmission()
    {
        // On the heap, because the answer deletes it in the middle of the click and the toolbar
        // goes with it as its child. The test passes only if the button's click handling touches
        // nothing of the toolbar after the emission.
        QWidget *window = new QWidget;
        toolbar()->setParent(window);
        m_host->answer = [&](const QAction &) { delete window; };
        button("pushButton_close")->click();
        // The null pointer also makes the delete in cleanup() harmless; the host is no child of
        // the window and outlives it.
        QVERIFY(!m_root);
    }
};

// The classes with Q_OBJECT are declared in this source file, so the generated moc code has to be
// included after them.
HARMOVO_TEST_MAIN(TestLyricsBarPlugin)
#include "tst_lyricsbarplugin.moc"
