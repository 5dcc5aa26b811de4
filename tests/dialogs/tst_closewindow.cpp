// The close prompt: what it starts with, what OK stores and asks for, that
// cancel and Escape change nothing, its rounded shape and dragging.

#include "app/dialogs/CloseWindow.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UsageLogQueue.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Opens the settings under the names the prompt must use as well, or the tests would look at
// another store. QSettings cannot be copied, so returning it by value needs the guaranteed elision
// of C++17.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Adds one for each recorded event whose option is "Stop". The count starts from zero in every row
// because init() clears the events.
int stopEvents()
{
    int count = 0;
    for (const LogData &event : HarmovoTest::recordedEvents())
        count += event.option == QLatin1String("Stop");
    return count;
}

void sendMouse(QWidget *to, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // A move names no button of its own; what is held travels in `buttons`, which describes the
    // state after the event and is therefore empty for a release. The global point is worked out
    // at sending time, so it follows a window that has already moved.
    QMouseEvent event(type, pos, to->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

} // namespace

class TestCloseWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Removing the group drops both keys beneath it, so an answer stored by one row cannot
        // decide how the next prompt starts.
        store().remove(QStringLiteral("CloseWindow"));
        HarmovoTest::clearRecordedEvents();
    }

    // An invalid QVariant stands for a missing key, in which case quitting is preselected.
    void theChoiceStartsFromTheStoredAnswer_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("quitChecked");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("quits") << QVariant(true) << true;
        QTest::newRow("minimises") << QVariant(false) << false;
    }
    void theChoiceStartsFromTheStoredAnswer()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, quitChecked);
        // Storing the invalid value would create an entry, which is not the same case as no key at
        // all. The store has to be ready before the prompt is built, since the choices are checked
        // straight after.
        if (stored.isValid())
            store().setValue(QStringLiteral("CloseWindow/quite"), stored);
        CloseWindow prompt;
        QCOMPARE(prompt.quitChoice()->isChecked(), quitChecked);
        QCOMPARE(prompt.minimizeChoice()->isChecked(), !quitChecked);
        QVERIFY(!prompt.dontAskAgain()->isChecked());
        QCOMPARE(prompt.size(), QSize(338, 193));
        QVERIFY(prompt.windowFlags() & Qt::FramelessWindowHint);
    }

    void okWithMinimiseStoresAndMinimises()
    {
        CloseWindow prompt;
        QSignalSpy minimise(&prompt, &CloseWindow::MiniSize);
        prompt.show();
        QTest::mouseClick(prompt.minimizeChoice(), Qt::LeftButton);
        // The click goes near the left end, where the tick box is drawn; the centre of a wide
        // check box can lie beyond the part that takes clicks.
        QTest::mouseClick(prompt.dontAskAgain(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        QTest::mouseClick(prompt.okButton(), Qt::LeftButton);
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(store().value(QStringLiteral("CloseWindow/quite")), QVariant(false));
        // ShowMessage holds the state of the don't-ask box: true here, where it was ticked, and
        // false in the quit test, where it was left alone.
        QCOMPARE(store().value(QStringLiteral("CloseWindow/ShowMessage")), QVariant(true));
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        QVERIFY(!prompt.isVisible());
        QCOMPARE(stopEvents(), 0);
    }

    void okWithQuitRecordsOneStopAndQuits()
    {
        CloseWindow prompt;
        QSignalSpy minimise(&prompt, &CloseWindow::MiniSize);
        prompt.show();
        // The quit takes effect in the event loop that runs.
        QEventLoop loop;
        // The zero timer fires only once loop.exec() is running. A quit asked for before that
        // would have no loop to end.
        QTimer::singleShot(0, &prompt, [&] { QTest::mouseClick(prompt.okButton(), Qt::LeftButton); });
        // If no quit comes, the loop ends with 7 after three seconds and the comparison with 0
        // fails, instead of the test hanging. With the loop as context, the timer is dropped when
        // the loop goes.
        QTimer::singleShot(3000, &loop, [&] { loop.exit(7); });
        QCOMPARE(loop.exec(), 0);
        QCOMPARE(stopEvents(), 1);
        QCOMPARE(minimise.count(), 0);
        QCOMPARE(store().value(QStringLiteral("CloseWindow/quite")), QVariant(true));
        QCOMPARE(store().value(QStringLiteral("CloseWindow/ShowMessage")), QVariant(false));
    }

    void cancelAndEscapeChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("cancel, nothing stored") << false << QVariant();
        QTest::newRow("cancel, minimise stored") << false << QVariant(false);
        QTest::newRow("escape, quit stored") << true << QVariant(true);
    }
    // Changes both controls first, then leaves by the button or the key, and compares the store
    // with what it held before the prompt opened.
    void cancelAndEscapeChangeNothing()
    {
        QFETCH(bool, escape);
        QFETCH(QVariant, stored);
        if (stored.isValid()) {
            store().setValue(QStringLiteral("CloseWindow/quite"), stored);
            // Stored as false so that the tick made below would show if it were written.
            store().setValue(QStringLiteral("CloseWindow/ShowMessage"), false);
        }
        CloseWindow prompt;
        QSignalSpy minimise(&prompt, &CloseWindow::MiniSize);
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        QTest::mouseClick(prompt.minimizeChoice(), Qt::LeftButton);
        QTest::mouseClick(prompt.dontAskAgain(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        // Escape goes to the prompt itself; QDialog answers that key with a rejection, the same
        // result the cancel button must give.
        if (escape)
            QTest::keyClick(&prompt, Qt::Key_Escape);
        else
            QTest::mouseClick(prompt.cancelButton(), Qt::LeftButton);
        QVERIFY(!prompt.isVisible());
        QCOMPARE(prompt.result(), int(QDialog::Rejected));
        QCOMPARE(minimise.count(), 0);
        // For a missing key value() returns an invalid QVariant, so the row with nothing stored
        // also proves that no key was created.
        QCOMPARE(store().value(QStringLiteral("CloseWindow/quite")), stored);
        QCOMPARE(store().value(QStringLiteral("CloseWindow/ShowMessage")),
                 stored.isValid() ? QVariant(false) : QVariant());
        QCOMPARE(stopEvents(), 0);
    }

    void theMaskCutsTheCorners()
    {
        CloseWindow prompt;
        prompt.show();
        const QRegion shape = prompt.mask();
        // The prompt is 338 by 193, so 169, 96 is its centre, and 169, 1 lies on the straight part
        // of the top edge.
        QVERIFY(shape.contains(QPoint(169, 96)));
        QVERIFY(shape.contains(QPoint(169, 1)));
        for (const QPoint corner : {QPoint(1, 1), QPoint(335, 1), QPoint(1, 190), QPoint(335, 190)})
            QVERIFY2(!shape.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // At mid height the rounding plays no part, so this pins the right edge: 334 columns
        // starting at 1 end at 334.
        QVERIFY(!shape.contains(QPoint(336, 96)));  // width − 4 from x 1
    }

    void aDragMovesThePrompt()
    {
        CloseWindow prompt;
        prompt.move(100, 100);
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        const QPoint start = prompt.pos();
        sendMouse(&prompt, QEvent::MouseButtonPress, QPoint(200, 20), Qt::LeftButton);
        sendMouse(&prompt, QEvent::MouseMove, QPoint(230, 45), Qt::LeftButton);
        // From 200, 20 to 230, 45 is a shift of 30, 25.
        QCOMPARE(prompt.pos(), start + QPoint(30, 25));
        sendMouse(&prompt, QEvent::MouseButtonRelease, QPoint(230, 45), Qt::NoButton);
        // With the button up, a further move must leave the prompt where the drag put it; this
        // fails if the release does not end the drag.
        sendMouse(&prompt, QEvent::MouseMove, QPoint(260, 60), Qt::NoButton);
        QCOMPARE(prompt.pos(), start + QPoint(30, 25));
    }
};

HARMOVO_TEST_MAIN(TestCloseWindow)
#include "tst_closewindow.moc"
