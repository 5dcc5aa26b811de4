// The about box: its compiled-in picture, dragging with the left button
// only, the close button (also without its pictures) and the link.

#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/dialogs/AboutDialog.h"
#include "tests/common/BrowserStandIn.h"
#include "tests/common/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

void send(QWidget *window, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, local, window->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Presses at `from` with `button`, moves by `by` with it held, releases.
void drag(QWidget *window, QPoint from, QPoint by, Qt::MouseButton button)
{
    send(window, QEvent::MouseButtonPress, from, button, button);
    send(window, QEvent::MouseMove, from + by, Qt::NoButton, button);
    send(window, QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
}

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheCompiledInPicture()
    {
        const QImage picture(QStringLiteral(":/QuzoMusic/Resources/3rd/About/about.png"));
        QCOMPARE(picture.size(), QSize(509, 329));
        AboutDialog box(nullptr);
        QCOMPARE(box.size(), QSize(509, 329));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint);
        // The picture fills the box; its rounded corner stays clear.
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.pixelColor(254, 100), picture.pixelColor(254, 100));
        QCOMPARE(shown.pixelColor(0, 0).alpha(), 0);
    }

    void dragsWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("left") << int(Qt::LeftButton) << QPoint(60, 35);
        QTest::newRow("right") << int(Qt::RightButton) << QPoint(0, 0);
        QTest::newRow("middle") << int(Qt::MiddleButton) << QPoint(0, 0);
    }

    void dragsWithTheLeftButtonOnly()
    {
        QFETCH(int, button);
        QFETCH(QPoint, moved);
        AboutDialog box(nullptr);
        box.move(100, 80);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QPoint start = box.pos();
        // A point of the picture, away from the labels and the button: the
        // picture lets the press through to the box.
        const QPoint onPicture(300, 120);
        QCOMPARE(box.childAt(onPicture), nullptr);
        drag(&box, onPicture, QPoint(60, 35), Qt::MouseButton(button));
        QCOMPARE(box.pos(), start + moved);
    }

    void closeButtonHidesTheBox_data()
    {
        QTest::addColumn<bool>("withPictures");
        QTest::newRow("pictures in the bundle") << true;
        QTest::newRow("pictures missing") << false;
    }

    void closeButtonHidesTheBox()
    {
        QFETCH(bool, withPictures);
        QTemporaryDir contents;
        const QString folder = contents.path() + QStringLiteral("/Resources/3rd/About");
        QDir().mkpath(folder);
        if (withPictures) {
            QImage picture(32, 26, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            for (const char *name : {"home_11_nor.png", "home_11_over.png", "home_11_click.png"})
                QVERIFY(picture.save(folder + QLatin1Char('/') + QLatin1String(name)));
        }
        BundlePaths::setContentsDirForTesting(contents.path());
        AboutDialog box(nullptr);
        BundlePaths::setContentsDirForTesting(QString());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *close = box.findChild<QPushButton *>(QStringLiteral("pushButton"));
        QCOMPARE(close->geometry(), QRect(19, 4, 32, 26));
        const QColor face = close->grab().toImage().pixelColor(16, 13);
        QCOMPARE(face == QColor(Qt::red), withPictures);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        // Shown again, it is the same box at work.
        box.show();
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    void linkShowsAndOpensTheServiceSite()
    {
        AboutDialog box(nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *link = box.findChild<QLabel *>(QStringLiteral("label_url"));
        const QString host = InstallationConfig::instance().serviceHost();
        QVERIFY(!host.isEmpty());
        QVERIFY(link->text().contains(QStringLiteral("href=\"%1\"").arg(host)));
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Copyright © Harmovo"));

        // A click on the address hands it to the browser; an address that
        // is not a web address never gets there.
        HarmovoTest::Browser browser;
        browser.capture();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(4, link->height() / 2));
        emit link->linkActivated(QStringLiteral("file:///etc/passwd"));
        browser.release();
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(host)});
        QVERIFY(!link->openExternalLinks());

        // A language change keeps the link.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&box, &change);
        QVERIFY(link->text().contains(host));
    }
};

HARMOVO_TEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
