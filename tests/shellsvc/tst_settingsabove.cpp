// The settings window asked for from the always-on-top desktop lyrics, on
// an X server without a window manager: it lies above them, also when they
// are made anew while it is open (as applying their page does); asked for
// another way it is an ordinary window.

#include "app/core/PlayerWindowArea.h"
#include "app/shell/MusicPlayerSettingBe.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/settinginterface.h"
#include "tests/common/TestSupport.h"

#include <QUiLoader>

#include <memory>

namespace {

// A band like the desktop lyrics: frameless, always on top.
std::unique_ptr<QWidget> showBand()
{
    auto band = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    band->setGeometry(300, 300, 600, 150);
    band->show();
    return band;
}

} // namespace

class TestSettingsAbove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QUiLoader *loader = QuzoUiLoader::loader();
        loader->clearPluginPaths();
        loader->addPluginPath(qEnvironmentVariable("SHELLSVC_PLUGIN_DIR") + QStringLiteral("/present"));
        PlayerWindowArea::setSource([] { return QRect(400, 100, 400, 300); });
    }

    void aboveTheLyrics_data()
    {
        QTest::addColumn<bool>("fromTheLyrics");
        QTest::addColumn<bool>("lyricsMadeAnew");
        QTest::addColumn<bool>("settingsOnTop");
        QTest::newRow("from the lyrics") << true << false << true;
        QTest::newRow("from the lyrics, the lyrics made anew") << true << true << true;
        QTest::newRow("from the menu, the lyrics made anew") << false << true << false;
    }

    void aboveTheLyrics()
    {
        QFETCH(bool, fromTheLyrics);
        QFETCH(bool, lyricsMadeAnew);
        QFETCH(bool, settingsOnTop);
        QWidget controller;
        MusicPlayerSettingBe be(&controller);
        std::unique_ptr<QWidget> band = showBand();
        QVERIFY(QTest::qWaitForWindowExposed(band.get()));
        if (fromTheLyrics)
            be.SetDeskLyricSettingWindow();
        else
            be.ShowSettingWindow();
        settinginterface *window = be.SettingWidget();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->frameGeometry(), QRect(400, 100, 400, 300));
        if (lyricsMadeAnew) {
            band = showBand();
            QVERIFY(QTest::qWaitForWindowExposed(band.get()));
        }
        const QPoint overlap(500, 350);
        QWidget *expected = settingsOnTop ? static_cast<QWidget *>(window) : band.get();
        QTRY_COMPARE(QApplication::topLevelAt(overlap), expected);
    }

    // Closed and asked for another way, it no longer stays above them.
    void openedAnotherWayItIsOrdinaryAgain()
    {
        QWidget controller;
        MusicPlayerSettingBe be(&controller);
        std::unique_ptr<QWidget> band = showBand();
        be.SetDeskLyricSettingWindow();
        settinginterface *window = be.SettingWidget();
        QVERIFY(window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window->close();
        be.ShowSettingWindow();
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        band = showBand();
        QVERIFY(QTest::qWaitForWindowExposed(band.get()));
        QTRY_COMPARE(QApplication::topLevelAt(QPoint(500, 350)), band.get());
    }
};

HARMOVO_TEST_MAIN(TestSettingsAbove)
#include "tst_settingsabove.moc"
