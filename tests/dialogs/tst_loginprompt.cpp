// The log-in-first prompt: one answer per button, modal while open, shaped
// and dragged by hand.

#include "app/core/BundlePaths.h"
#include "app/dialogs/CLoginWarningPrompt.h"
#include "tests/common/TestSupport.h"

#include <QPointer>
#include <QWindow>
#include <memory>
#include <QPushButton>
#include <QSignalSpy>

// Each case makes its own prompt with new, because closing one destroys it. The drag case switches
// that off and owns the prompt itself.
class TestLoginPrompt : public QObject
{
    Q_OBJECT

private slots:
    // The prompt's pictures come from the staged bundle.
    void initTestCase() { BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR")); }

    void eachButtonAnswersOnce_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("log in") << true;
        QTest::newRow("cancel") << false;
    }
    void eachButtonAnswersOnce()
    {
        QFETCH(bool, login);
        auto *prompt = new CLoginWarningPrompt(nullptr);
        QPointer<CLoginWarningPrompt> guard(prompt);
        QSignalSpy answers(prompt, &CLoginWarningPrompt::sigLogin);
        prompt->show();
        QTest::mouseClick(login ? prompt->loginButton() : prompt->cancelButton(), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toBool(), login);
        prompt->close();
        // Qt carries out delete-on-close as a deferred deletion, so the pointer clears only after
        // the event loop has run.
        QTRY_VERIFY(!guard);  // closing destroys it
    }

    void whileOpenOtherWindowsTakeNoInput()
    {
        QWidget other;
        auto *button = new QPushButton(QStringLiteral("x"), &other);
        QSignalSpy clicks(button, &QPushButton::clicked);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto *prompt = new CLoginWarningPrompt(nullptr);
        prompt->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QCOMPARE(QApplication::activeModalWidget(), prompt);
        // Through the window system, where modality is enforced.
        const QPoint centre = button->mapTo(&other, button->rect().center());
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(clicks.count(), 0);
        prompt->close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The very same click now arrives, which shows that the earlier one was held back by
        // modality and did not simply miss the button.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(clicks.count(), 1);
    }

    void itIsRoundedAndDraggedOutsideItsButtons()
    {
        CLoginWarningPrompt *prompt = new CLoginWarningPrompt(nullptr);
        // The unique_ptr below owns the prompt, so a close must not delete it as well.
        prompt->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<CLoginWarningPrompt> owner(prompt);
        prompt->move(80, 90);
        prompt->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QCOMPARE(prompt->size(), QSize(293, 168));
        const QRegion shape = prompt->mask();
        // The prompt measures 293 by 168, so this is its centre, and the two points after it are
        // its first and last pixel, which the rounded corners cut away.
        QVERIFY(shape.contains(QPoint(146, 84)));
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(292, 167)));
        const QPoint start = prompt->pos();
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(prompt, &press);
        QMouseEvent move(QEvent::MouseMove, QPoint(60, 35), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(prompt, &move);
        // The distance is the difference between the two local points: (60, 35) less (20, 20)
        // gives (40, 15).
        QCOMPARE(prompt->pos(), start + QPoint(40, 15));
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(60, 35), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(prompt, &release);
        // This move still reports the left button as held, so it is the release event that must
        // have ended the drag. Otherwise the prompt would move by (40, 15) again and stand at
        // start plus (80, 30).
        QCoreApplication::sendEvent(prompt, &move);
        QCOMPARE(prompt->pos(), start + QPoint(40, 15));
    }
};

HARMOVO_TEST_MAIN(TestLoginPrompt)
#include "tst_loginprompt.moc"
