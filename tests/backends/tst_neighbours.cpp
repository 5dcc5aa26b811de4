// The services of neighbouring subsystems that the back-ends call: the
// usage-event recorder, the favourites prompts, and the download tasks.

#include "app/dialogs/FavoriteDeleteDialog.h"
#include "app/dialogs/FavoriteMergeDialog.h"
#include "app/dialogs/PromptProvider.h"
#include "app/dialogs/WarnWindowManager.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadTaskTool.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/UsageLogQueue.h"
#include "tests/common/TestSupport.h"

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Answers every prompt on the user's behalf: records the message texts and
// lets a test act on each dialog while it is "shown".
class ScriptedPrompts : public PromptProvider
{
public:
    // Texts in the order they were requested, so a test can compare the whole run of messages at
    // once.
    QStringList messages;
    QStringList titles;
    // Run by runModal in place of a user. When it is empty the dialog is neither shown nor
    // answered, only recorded. The tests' lambdas capture locals by reference, so one must not
    // outlive the test that set it.
    std::function<void(QDialog *)> act;

    void message(QWidget *, const QString &text) override { messages << text; }
    // Nothing blocks here: the title is noted, act plays the user, then pending deferred deletions
    // are delivered before control returns to the code that opened the prompt. The title is read
    // first because act may lead to the dialog's destruction.
    void runModal(QDialog *dialog) override
    {
        titles << dialog->windowTitle();
        // The raw pointer would not show whether the dialog was destroyed; QPointer turns null
        // when that happens.
        QPointer<QDialog> guard(dialog);
        if (act)
            act(dialog);
        // The prompt goes once control is back in an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // True only if the dialog was destroyed by the time the deferred deletions ran. A test
        // that never reaches runModal leaves it false.
        gone = guard.isNull();
    }
    bool gone = false;
};

// Finds the button by object name among the dialog's descendants. QVERIFY2 returns from this
// helper alone, so after a missing button the failure is recorded but the calling test carries on.
void click(QDialog *dialog, const char *button)
{
    auto *b = dialog->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b, button);
    b->click();
}

} // namespace

class TestNeighbours : public QObject
{
    Q_OBJECT

    ScriptedPrompts m_prompts;

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows share no
    // messages, events or act.
    void init()
    {
        // Assigning a fresh object also drops the previous act, whose captured locals no longer
        // exist.
        m_prompts = ScriptedPrompts();
        PromptProvider::setCurrent(&m_prompts);
        HarmovoTest::clearRecordedEvents();
    }
    void cleanup() { PromptProvider::setCurrent(nullptr); }

    // ---- usage events -----------------------------------------------------

    void searchEventsCarryTheTextInTheirField_data()
    {
        // kind is the number passed to OptionSearch; field is the index, 0 to 3, of the dsec field
        // expected to hold the text. Both -1 and the unlisted 7 are expected to fall back to field
        // 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        QTest::newRow("song") << 30 << 1;
        QTest::newRow("singer") << 31 << 2;
        QTest::newRow("album") << 32 << 3;
        QTest::newRow("everything") << -1 << 0;
        QTest::newRow("unknown kind") << 7 << 0;
    }
    void searchEventsCarryTheTextInTheirField()
    {
        QFETCH(int, kind);
        QFETCH(int, field);
        // Quotes, a semicolon and a comment mark must come back unchanged, neither escaped nor
        // cut.
        const QString text = QStringLiteral("'; DROP TABLE log; --");
        LogManager::getInstnce()->OptionSearch(text, kind);
        const LogData event = HarmovoTest::recordedEvents().last();
        QCOMPARE(event.option, QStringLiteral("Search"));
        // The list index matches the field number. For the singer row, field is 2, so dsec2 must
        // equal the text while dsec0, dsec1 and dsec3 must be empty. A null and an empty QString
        // compare equal here.
        const QStringList fields{event.dsec0, event.dsec1, event.dsec2, event.dsec3};
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(fields.at(i), i == field ? text : QString());
        QCOMPARE(event.userName, QStringLiteral("tovel"));
        // Only the form is checked, exactly 30 lowercase hex digits, since the value differs
        // between events.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{30}$")).match(event.logID).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}$")).match(event.logTime).hasMatch());
    }

    void addedSongsAreOneEventEach()
    {
        MB::MusicInfor a;
        a.libID = QStringLiteral("id1");
        a.Title = QStringLiteral("T");
        a.Artist = QStringLiteral("A");
        a.Album = QStringLiteral("B");
        a.src = QStringLiteral("http://host/t.mp3");
        a.libUrl = QStringLiteral("http://host/lib/t");
        // The copy keeps the same libID and differs only in Title, so this also shows that songs
        // sharing an id are not merged into one event.
        MB::MusicInfor b = a;
        b.Title = QStringLiteral("U");
        LogManager::getInstnce()->OptionAddSong(QList<MB::MusicInfor>{a, b});
        const QList<LogData> events = HarmovoTest::recordedEvents();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).option, QStringLiteral("AddSong"));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{events.at(0).dsec0, events.at(0).dsec1, events.at(0).dsec2, events.at(0).dsec3,
                              events.at(0).dsec4, events.at(0).dsec5}),
                 (QStringList{"id1", "T", "A", "B", "http://host/t.mp3", "http://host/lib/t"}));
        QCOMPARE(events.at(1).dsec1, QStringLiteral("U"));
        // Both events come from one call with the same libID, so the log ID must differ even then.
        QVERIFY(events.at(0).logID != events.at(1).logID);
    }

    // ---- favourites prompts -----------------------------------------------

    void messageBoxes()
    {
        WarnWindowManager prompts;
        prompts.OpenFavoriteUploadSuccessWindow();
        prompts.OpenFavoriteUploadFailWindow();
        prompts.OpenFavoriteDownloadSuccessWindow();
        prompts.OpenFavoriteDownloadFailWindow();
        prompts.OpenFavoriteNoHistoryWindow();
        QCOMPARE(m_prompts.messages, (QStringList{QStringLiteral("列表上传成功"), QStringLiteral("列表上传失败"),
                                                  QStringLiteral("列表下载成功"), QStringLiteral("列表下载失败"),
                                                  QStringLiteral("没有历史列表")}));
    }

    void theMergePromptAnswersOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("merge") << "pushButton_merge" << 300;
        QTest::newRow("overwrite") << "pushButton_cover" << 301;
        QTest::newRow("cancel") << "pushButton_cancel" << 302;
    }
    void theMergePromptAnswersOnce()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        WarnWindowManager prompts;
        QSignalSpy answers(&prompts, SIGNAL(SignalConflictOption(int)));
        const QDateTime serverTime(QDate(2024, 3, 4), QTime(5, 6, 7));
        QString shownTime;
        // Capturing by reference is sound because act runs inside OpenFavoriteMergeWindow, while
        // these locals still exist.
        m_prompts.act = [&](QDialog *dialog) {
            // The label is read before the click, since answering may close the dialog.
            shownTime = dialog->findChild<QLabel *>(QStringLiteral("label_updateTime"))->text();
            click(dialog, button.toLatin1().constData());
        };
        prompts.OpenFavoriteMergeWindow(serverTime);
        // The count is checked before first() is used, which needs a non-empty list.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), code);
        QCOMPARE(m_prompts.titles, QStringList{QStringLiteral("苇音音乐-下载列表")});
        QCOMPARE(shownTime, serverTime.toString());
        QVERIFY(m_prompts.gone);
    }

    // Closed without an answer, the prompt is gone all the same.
    void closingTheMergePromptAnswersNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("window close") << false;
        QTest::newRow("escape") << true;
    }
    void closingTheMergePromptAnswersNothing()
    {
        QFETCH(bool, escape);
        WarnWindowManager prompts;
        QSignalSpy answers(&prompts, SIGNAL(SignalConflictOption(int)));
        m_prompts.act = [escape](QDialog *dialog) {
            // QDialog turns a close into a rejection only while it is visible, so it has to be
            // shown first.
            dialog->show();
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        };
        prompts.OpenFavoriteMergeWindow(QDateTime::currentDateTime());
        // Dismissing this prompt emits no code at all, unlike the delete prompt, where it counts
        // as cancel.
        QCOMPARE(answers.size(), 0);
        QVERIFY(m_prompts.gone);
        QVERIFY(prompts.findChildren<QDialog *>().isEmpty());
    }

    void theDeletePrompt_data()
    {
        // how is either a button's object name or one of the words "escape" and "close", which the
        // test handles itself. Every way of backing out gives 302.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("ok") << "pushButton_ok" << 303;
        QTest::newRow("cancel") << "pushButton_cancel" << 302;
        QTest::newRow("escape") << "escape" << 302;
        QTest::newRow("window close") << "close" << 302;
    }
    void theDeletePrompt()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        WarnWindowManager prompts;
        QSignalSpy answers(&prompts, SIGNAL(SignalConflictOption(int)));
        m_prompts.act = [&](QDialog *dialog) {
            if (how == QLatin1String("escape")) {
                dialog->show();
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                dialog->show();
                dialog->close();
                // A second close on the same dialog must not produce a second answer; the count of
                // 1 below checks it. The dialog must therefore outlive the first close, with its
                // deletion deferred until runModal delivers it.
                dialog->close();
            } else {
                click(dialog, how.toLatin1().constData());
            }
        };
        prompts.OpenFavoriteDeleteWindow();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().toInt(), code);
        QCOMPARE(m_prompts.titles, QStringList{QStringLiteral("苇音音乐-删除列表")});
        QVERIFY(m_prompts.gone);
    }

    // ---- download tasks ---------------------------------------------------

    void finishedTasksBecomeSongs()
    {
        DownloadMusicTask task;
        task.dir = QStringLiteral("/home/u/Music/QuzoDownload");
        task.filename = QStringLiteral("Band - Song.mp3");
        task.title = QStringLiteral("Song");
        task.artist = QStringLiteral("Band");
        task.album = QStringLiteral("Album");
        task.libID = QStringLiteral("id5");
        task.lrc = QStringLiteral("/lrc/x.lrc");
        task.addtime = QStringLiteral("20240102030405006");
        // Only the title differs, so the last comparison shows that the second task became the
        // second song, in input order.
        DownloadMusicTask second = task;
        second.title = QStringLiteral("Other");
        const QList<MB::MusicInfor> songs = DownloadTaskTool::DownloadTaskListToMusicInforList({task, second});
        QCOMPARE(songs.size(), 2);
        // src is the directory and file name joined by a single slash; the directory is given
        // without a trailing one.
        QCOMPARE(songs.at(0).src, QStringLiteral("/home/u/Music/QuzoDownload/Band - Song.mp3"));
        QCOMPARE(songs.at(0).Title, QStringLiteral("Song"));
        QCOMPARE(songs.at(0).Artist, QStringLiteral("Band"));
        QCOMPARE(songs.at(0).Album, QStringLiteral("Album"));
        QCOMPARE(songs.at(0).libID, QStringLiteral("id5"));
        QCOMPARE(songs.at(0).lrcFilePath, QStringLiteral("/lrc/x.lrc"));
        QCOMPARE(songs.at(0).createTime, QStringLiteral("20240102030405006"));
        QVERIFY(songs.at(0).type.isEmpty());
        QCOMPARE(songs.at(1).Title, QStringLiteral("Other"));
    }

    void noListNamesWithoutALogin()
    {
        // Repeated calls must return the same pointer, so callers share one object.
        QVERIFY(DownloadMusicControl::GetDownLoadMusicControlPtr() == DownloadMusicControl::GetDownLoadMusicControlPtr());
        QVERIFY(DownloadMusicControl::FavListNames().isEmpty());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output has to be included
// here, after the class definition.
HARMOVO_TEST_MAIN(TestNeighbours)
#include "tst_neighbours.moc"
