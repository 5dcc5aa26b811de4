// The add-URL dialog: which addresses pass, what a valid entry sends and
// clears, what cancel and close keep, and the skin pictures it takes.

#include "app/dialogs/AddUrl.h"
#include "app/dialogs/PromptProvider.h"
#include "tests/common/TestSupport.h"
#include "tests/dialogs/RecordingPrompts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Finds a child widget by object name and type together, so the tests depend on the names set in
// the dialog. A renamed widget or a changed class gives a null child, which the assert catches in
// a debug build before a caller uses it.
template <typename T>
T *part(const AddUrl &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QLatin1String(name));
    Q_ASSERT(child);
    return child;
}

// Typed key by key where the keys exist (QTest has no keys for Chinese).
void type(QLineEdit *field, const QString &text)
{
    // Emptying first makes an empty text a real entry: type(field, QString()) leaves the field
    // blank.
    field->clear();
    // The cursor stands at the end after each step, so keys and inserts keep their order: " 歌 "
    // becomes a blank key, an insert for U+6B4C, which is above 0x80, and another blank key.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            field->insert(QString(c));
    }
}

} // namespace

// QTest runs the private slots by itself: a slot ending in _data fills the table for its namesake,
// and init() and cleanup() run around every row of it.
class TestAddUrl : public QObject
{
    Q_OBJECT

    RecordingPrompts m_prompts;

private slots:
    void init()
    {
        // The assignment empties the recorder but keeps its address, so boxes from an earlier row
        // cannot be counted in this one.
        m_prompts = RecordingPrompts();
        PromptProvider::setCurrent(&m_prompts);
    }
    // QTest calls this after a failed row too, so the provider never keeps pointing at the
    // recorder once the test object is gone.
    void cleanup() { PromptProvider::setCurrent(nullptr); }

    void onlyAPlainHttpAddressPasses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("passes");
        QTest::newRow("scheme alone") << QStringLiteral("http://") << false;
        QTest::newRow("scheme and blanks") << QStringLiteral("http://  ") << false;
        QTest::newRow("capital scheme") << QStringLiteral("HTTP://x") << false;
        QTest::newRow("leading blank") << QStringLiteral(" http://x") << false;
        QTest::newRow("https") << QStringLiteral("https://x") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
        QTest::newRow("shortest") << QStringLiteral("http://a") << true;
        QTest::newRow("trailing blank") << QStringLiteral("http://a/b.mp3 ") << true;
    }
    // Each row fills the dialog, clicks OK and then checks one of two outcomes: one signal with
    // the entry and cleared fields, or one warning with everything left as typed.
    void onlyAPlainHttpAddressPasses()
    {
        QFETCH(QString, url);
        QFETCH(bool, passes);
        AddUrl dialog;
        QSignalSpy added(&dialog, &AddUrl::sendAddUrl);
        QSignalSpy closed(&dialog, &AddUrl::sendClose);
        type(part<QLineEdit>(dialog, "url_lineEdit"), url);
        // The blanks around the title and the empty singer show that these two fields are neither
        // trimmed nor required.
        type(part<QLineEdit>(dialog, "song_lineEdit"), QStringLiteral(" 歌 "));
        type(part<QLineEdit>(dialog, "singer_lineEdit"), QString());
        // OK is enabled even for a bad address, so the address is judged on the click. A disabled
        // button would ignore the click and no warning would come.
        QVERIFY(part<QPushButton>(dialog, "ok_btn")->isEnabled());
        QTest::mouseClick(part<QPushButton>(dialog, "ok_btn"), Qt::LeftButton);
        if (passes) {
            QCOMPARE(added.count(), 1);
            // The arguments come in the order address, title, singer, and the address keeps its
            // trailing blank.
            QCOMPARE(added.first(), (QVariantList{url, QStringLiteral(" 歌 "), QString()}));
            QCOMPARE(closed.count(), 1);
            QVERIFY(m_prompts.boxes.isEmpty());
            QVERIFY(part<QLineEdit>(dialog, "url_lineEdit")->text().isEmpty());
            QVERIFY(part<QLineEdit>(dialog, "song_lineEdit")->text().isEmpty());
        } else {
            QCOMPARE(added.count(), 0);
            QCOMPARE(closed.count(), 0);
            QCOMPARE(m_prompts.boxes, QStringList{QStringLiteral("URL错误警告: 请输入正确的网络 URL!")});
            // After a refusal the user can correct the entry, so the address and title must still
            // be there and the dialog must not have asked to close.
            QCOMPARE(part<QLineEdit>(dialog, "url_lineEdit")->text(), url);
            QCOMPARE(part<QLineEdit>(dialog, "song_lineEdit")->text(), QStringLiteral(" 歌 "));
        }
    }

    // A single blank is enough to enable OK, though the click would refuse it. Taking it out with
    // Backspace disables the button again, so the state follows each edit in both directions.
    void okIsEnabledWhileTheAddressHoldsACharacter()
    {
        AddUrl dialog;
        QVERIFY(!part<QPushButton>(dialog, "ok_btn")->isEnabled());
        QTest::keyClick(part<QLineEdit>(dialog, "url_lineEdit"), Qt::Key_Space);
        QVERIFY(part<QPushButton>(dialog, "ok_btn")->isEnabled());
        QTest::keyClick(part<QLineEdit>(dialog, "url_lineEdit"), Qt::Key_Backspace);
        QVERIFY(!part<QPushButton>(dialog, "ok_btn")->isEnabled());
    }

    void cancelClearsAndCloseKeeps_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("close") << false;
    }
    // Both buttons ask to close exactly once and add nothing; they differ only in what happens to
    // the typed text.
    void cancelClearsAndCloseKeeps()
    {
        QFETCH(bool, cancel);
        AddUrl dialog;
        QSignalSpy added(&dialog, &AddUrl::sendAddUrl);
        QSignalSpy closed(&dialog, &AddUrl::sendClose);
        type(part<QLineEdit>(dialog, "url_lineEdit"), QStringLiteral("http://a"));
        type(part<QLineEdit>(dialog, "singer_lineEdit"), QStringLiteral("B"));
        QTest::mouseClick(cancel ? part<QPushButton>(dialog, "cancel_btn") : part<QPushButton>(dialog, "close_btn"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(added.count(), 0);
        QCOMPARE(part<QLineEdit>(dialog, "url_lineEdit")->text(), cancel ? QString() : QStringLiteral("http://a"));
        QCOMPARE(part<QLineEdit>(dialog, "singer_lineEdit")->text(), cancel ? QString() : QStringLiteral("B"));
    }

    void theSkinFolderGivesThePictures_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("pottery") << QStringLiteral("pottery");
        QTest::newRow("deepgray") << QStringLiteral("deepgray");
    }
    void theSkinFolderGivesThePictures()
    {
        QFETCH(QString, skin);
        // HARMOVO_STAGE_DIR has to name the folder that holds Resource. When it is unset the path
        // starts at "/Resource/", and the file checks below look there.
        const QString folder = qEnvironmentVariable("HARMOVO_STAGE_DIR") + QStringLiteral("/Resource/") + skin;
        AddUrl dialog;
        dialog.setCHPic(folder);
        const QString menu = folder + QStringLiteral("/Playlist/menu/");
        // The style sheet is compared as a whole, so even a changed space in the dialog's text
        // fails here.
        QCOMPARE(part<QLabel>(dialog, "bg_label")->styleSheet(),
                 QStringLiteral("border-image:url(%1url_bg.png);").arg(menu));
        const QString ok = part<QPushButton>(dialog, "ok_btn")->styleSheet();
        // Three buttons with three states make nine files. A style sheet that names a missing
        // picture raises no error in Qt, so the files are looked up on disk.
        for (const QString &state : {QStringLiteral("nor"), QStringLiteral("over"), QStringLiteral("click")}) {
            for (const QString &button : {QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("close")})
                QVERIFY2(QFileInfo::exists(menu + button + QStringLiteral("_url_") + state + QStringLiteral(".png")),
                         qPrintable(button + state));
        }
        QVERIFY(ok.contains(QStringLiteral("QPushButton:hover{border-image:url(%1ok_url_over.png);}").arg(menu)));
        QVERIFY(QFileInfo::exists(menu + QStringLiteral("url_bg.png")));

        // The window shows only its width and height less 2: the frame of
        // the background lies inside that, darker than the body, which in
        // turn stands apart from the light pages the dialog opens over.
        const QImage face(menu + QStringLiteral("url_bg.png"));
        const QSize size = face.size();
        // The body colour is sampled half way across and 30 pixels above the bottom edge, clear of
        // the rim points below.
        const int body = QColor(face.pixel(size.width() / 2, size.height() - 30)).lightness();
        // With a picture 300 wide, the columns shown are 0 to 297, so width - 3 is the last
        // visible one. Each rim point must be more than 60 darker than the body on the 0 to 255
        // scale.
        for (const QPoint &rim : {QPoint(size.width() - 3, size.height() / 2), QPoint(size.width() / 2, size.height() - 3),
                                  QPoint(1, size.height() / 2)})
            QVERIFY2(QColor(face.pixel(rim)).lightness() < body - 60, qPrintable(QStringLiteral("%1,%2").arg(rim.x()).arg(rim.y())));
        // Lightness is the mean of the largest and smallest channel: (251 + 242) / 2 is about 247,
        // so the body may reach about 232 at most.
        QVERIFY(QColor(0xfb, 0xf7, 0xf2).lightness() - body >= 15);
    }

    void aDragMovesTheDialog()
    {
        AddUrl dialog;
        dialog.move(50, 60);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read after the window is exposed, because a window manager may place it elsewhere than
        // the 50, 60 asked for.
        const QPoint start = dialog.pos();
        // This constructor takes only a local point and fills the global one from the real cursor,
        // so the expected shift has to come from the local points.
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(150, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        QMouseEvent move(QEvent::MouseMove, QPoint(170, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &move);
        // From 150, 20 to 170, 30 is a shift of 20, 10. sendEvent delivers at once, so the
        // position can be read without waiting.
        QCOMPARE(dialog.pos(), start + QPoint(20, 10));
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(170, 30), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &release);
        // Once the button is up, the dialog must show the pointing hand.
        QCOMPARE(dialog.cursor().shape(), Qt::PointingHandCursor);
    }
};

HARMOVO_TEST_MAIN(TestAddUrl)
#include "tst_addurl.moc"
