// How a page's download request becomes tasks: the page download text, the
// unique file name in a real folder, the save location from the settings,
// the save-location dialog while a request waits, and hostile names.

#include "app/core/DesBase64.h"
#include "app/core/PlayerWindowArea.h"
#include "app/dialogs/PromptProvider.h"
#include "app/downloads/DownLoadPathSelect.h"
#include "app/downloads/DownLoadSaveInfo.h"
#include "app/downloads/DownloadTaskTool.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

// Each call opens the same store that setDownloadSettings() writes. QSettings objects for one
// organisation and application share their data inside a process, so values written through
// another object are seen here without a sync().
QSettings settings()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// Prepares what the next request will read. An invalid saveDir leaves the folder key absent, while
// a null QString still makes a valid QVariant and so stores an empty folder. Callers rely on both
// cases.
void setDownloadSettings(bool isDefault, bool artistFolder, int type, const QVariant &saveDir = QVariant())
{
    QSettings s(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    // Removing the group drops its keys too, so a SaveDir left by an earlier row cannot leak into
    // a row that passes none.
    s.remove(QStringLiteral("Download"));
    s.setValue(QStringLiteral("Download/Default"), isDefault);
    s.setValue(QStringLiteral("Download/SongerDir"), artistFolder);
    s.setValue(QStringLiteral("Download/FileNameType"), type);
    if (saveDir.isValid())
        s.setValue(QStringLiteral("Download/SaveDir"), saveDir);
}

// WriteOnly creates a missing file but not a missing folder, so the parent must exist. A failed
// QVERIFY returns from this helper alone: the test is marked failed, yet the caller runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Answers the folder chooser without a window.
struct FolderAnswer : PromptProvider
{
    QString folder;
    // Returns at once and ignores the parent widget, so a click on the dialog's choose button
    // completes without a nested window.
    QString chooseFolder(QWidget *) override { return folder; }
};

} // namespace

// The requests go through the one DownLoadSaveInfo instance and the shared settings store, so each
// test writes its settings first and reads the saved path and name straight after its own request.
class TestDownloadNaming : public QObject
{
    Q_OBJECT

    QString m_root;

    // A fresh folder with the given files in it.
    QString folderWith(const QString &name, const QStringList &files)
    {
        // The folder is emptied before it is filled, because the rows of one test reuse the same
        // name and a leftover file would change the number given to a duplicate.
        const QString dir = m_root + QLatin1Char('/') + name;
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (const QString &file : files)
            touch(dir + QLatin1Char('/') + file);
        return dir;
    }

private slots:
    // Qt Test runs this before it asks for any data rows, so the _data() functions may already
    // build paths from m_root.
    void initTestCase()
    {
        m_root = HarmovoTest::scratchDir(QStringLiteral("naming"));
    }

    // A page text is a list of items parted by blanks, each with nine fields parted by colons. A
    // colon that belongs to a value must therefore arrive as %3A, as in the address of the shared
    // item.
    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("filenames");
        // Eight colons make nine fields, the last one empty. Appending ":x" in a later row makes
        // ten, and that item is dropped whole.
        const QString item = QStringLiteral("http%3A//h/a.mp3:7:T:A:Al:200:l:1000:");
        QTest::newRow("no nine fields") << "a b" << QStringList() << QStringList() << QStringList();
        // The file name comes from the item's position, and empty pieces count: two leading blanks
        // give pieces 0 and 1 as empty strings, so the item is piece 2 and becomes 2.mp3.
        QTest::newRow("two blanks first") << "  " + item << QStringList{"http://h/a.mp3"} << QStringList{"T"}
                                          << QStringList{"2.mp3"};
        QTest::newRow("ten fields") << item + ":x" << QStringList() << QStringList() << QStringList();
        // An address alone is enough for a task, and so is a title alone (the last row). An item
        // is dropped when both are empty, even if its other fields are filled.
        QTest::newRow("url without title") << "http%3A//h/b.mp3::::::::" << QStringList{"http://h/b.mp3"}
                                           << QStringList{""} << QStringList{"0.mp3"};
        QTest::newRow("neither url nor title") << ":1::a:b:2:c:3:d" << QStringList() << QStringList()
                                               << QStringList();
        // Both spellings of a blank inside a value are decoded, %20 and the plus sign. This
        // happens after the split, or the decoded blank would cut the item in two.
        QTest::newRow("percent and plus") << ":1:Hello%20World::::::" + QStringLiteral(" :1:Hello+World::::::")
                                          << QStringList{"", ""} << QStringList{"Hello World", "Hello World"}
                                          << QStringList{"0.mp3", "1.mp3"};
    }
    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, filenames);
        // The order of the tasks must follow the text, since the three lists below are compared
        // position by position.
        const QList<DownloadMusicTask> tasks = DownloadTaskTool::DownloadInfoToTasks(text);
        QStringList gotUrls, gotTitles, gotNames;
        for (const DownloadMusicTask &task : tasks) {
            gotUrls << task.url;
            gotTitles << task.title;
            gotNames << task.filename;
            // The parser leaves the folder open; the save location is decided later by
            // DownLoadSaveInfo.
            QVERIFY(task.dir.isEmpty());
            QCOMPARE(task.addtime.size(), 17);
        }
        QCOMPARE(gotUrls, urls);
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotNames, filenames);
    }

    // Covers what the page text rows leave out: an enciphered address, a percent-encoded colon or
    // slash inside a field, and numbers that do not parse.
    void itemFields()
    {
        const QString cipher = DesBase64::PlainText2CipherText(QStringLiteral("http://h/秘密.mp3"));
        // The marker before the cipher text has its colon encoded, or the item would split there.
        // The cipher text is percent-encoded as well, because a bare plus sign in it would be
        // decoded to a blank and spoil the deciphering.
        const QString item = QStringLiteral("%4DURL%3A") + QString::fromLatin1(QUrl::toPercentEncoding(cipher))
            + QStringLiteral(":lib9:T:A:Al:abc:lrc%2F1:12x:X-A%3Ab");
        const DownloadMusicTask task = DownloadTaskTool::DownloadSingleInfoToTasks(item);
        QCOMPARE(task.url, QStringLiteral("http://h/秘密.mp3"));
        QCOMPARE(task.libID, QStringLiteral("lib9"));
        QCOMPARE(task.album, QStringLiteral("Al"));
        QCOMPARE(task.lrc, QStringLiteral("lrc/1"));
        QCOMPARE(task.sha, QStringLiteral("X-A:b"));
        // The length field holds "abc" and the size field "12x". Neither is a whole number, so
        // both become 0; the leading 12 is not taken.
        QCOMPARE(task.length, 0);
        QCOMPARE(task.size, qint64(0));
        // 5000000000 is above 4294967296, the count of values 32 bits can hold, so the size has to
        // be parsed and stored in 64 bits to come out whole.
        const DownloadMusicTask big = DownloadTaskTool::DownloadSingleInfoToTasks(":1:T:::7::5000000000:");
        QCOMPARE(big.length, 7);
        QCOMPARE(big.size, qint64(5000000000LL));
    }

    // The number does not simply start at 1. These rows fit a start at the count of names that
    // contain "Song", raised while the result is taken, so a gap in the numbering may stay unused.
    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("unfinished");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first duplicate") << QStringList{"Song.mp3"} << QStringList() << "Song.mp3" << "Song(1).mp3";
        // Two names contain "Song", so the number is 2 although Song(1).mp3 is free.
        QTest::newRow("a name containing it") << QStringList{"Song.mp3", "My Song.mp3"} << QStringList()
                                              << "Song.mp3" << "Song(2).mp3";
        // The count is again 2, but Song(2).mp3 exists already, so the number moves on to 3.
        QTest::newRow("the count names a file") << QStringList{"Song.mp3", "Song(2).mp3"} << QStringList()
                                                << "Song.mp3" << "Song(3).mp3";
        // A .tmp file belongs to a download still under way. It blocks the final name, or two
        // downloads would write to the same partial file.
        QTest::newRow("a partial file") << QStringList{"Song.mp3.tmp"} << QStringList() << "Song.mp3"
                                        << "Song(1).mp3";
        // Names of unfinished tasks block a name even when the folder is empty, since such a task
        // may not have created its file yet.
        QTest::newRow("an unfinished task") << QStringList() << QStringList{"Song.mp3", "Song(1).mp3"}
                                            << "Song.mp3" << "Song(2).mp3";
        // Numbering rewrites the suffix in lower case.
        QTest::newRow("upper-case suffix") << QStringList{"Song.MP3"} << QStringList() << "Song.MP3" << "Song(1).mp3";
        // Another file that merely contains the name does not make it taken; the count matters
        // once there is a real clash.
        QTest::newRow("free name kept") << QStringList{"My Song.mp3"} << QStringList() << "Song.mp3" << "Song.mp3";
        // A ".tmp" in the middle of a name is part of the title and no sign of a partial file.
        // When the name is taken, the number goes before the last suffix.
        QTest::newRow("x.tmp.mp3 while free") << QStringList() << QStringList() << "x.tmp.mp3" << "x.tmp.mp3";
        QTest::newRow("x.tmp.mp3 taken") << QStringList{"x.tmp.mp3"} << QStringList() << "x.tmp.mp3"
                                         << "x.tmp(1).mp3";
        QTest::newRow("another kind taken") << QStringList{"Song.wma"} << QStringList() << "Song.wma"
                                            << "Song(1).wma";
    }
    void uniqueNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, unfinished);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        DownloadMusicTask task;
        task.dir = folderWith(QStringLiteral("unique"), present);
        task.filename = name;
        // The task is changed in place: the folder is read from task.dir, and task.filename is
        // both the wish and the answer.
        DownloadTaskTool::CheckAndMidifySavingName(task, unfinished);
        QCOMPARE(task.filename, expected);
    }

    // The song's source is the folder and the file name joined by a slash. The numeric length is
    // carried over, while the Duration text is left empty.
    void convertedSong()
    {
        DownloadMusicTask task;
        task.dir = QStringLiteral("/m");
        task.filename = QStringLiteral("a.mp3");
        task.length = 321;
        task.title = QStringLiteral("T");
        task.lrc = QStringLiteral("l");
        const MB::MusicInfor song = DownloadTaskTool::DownloadTaskToMusicInfor(task);
        QCOMPARE(song.length, 321);
        QCOMPARE(song.src, QStringLiteral("/m/a.mp3"));
        QCOMPARE(song.lrcFilePath, QStringLiteral("l"));
        QVERIFY(song.Duration.isEmpty());
    }

    // Type 1 puts the title first, type 2 the artist, and type 0 uses the title alone. Without an
    // artist there is no dash and no artist folder, whatever the settings ask for.
    void defaultLocation_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("artistFolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("callerTitle");
        QTest::addColumn<QString>("subFolder");
        // A suffix that came with the title is cut off regardless of case, so T.MP3 gives T-A.mp3
        // and not T.MP3-A.mp3. The cut is also visible in the caller's own string.
        QTest::newRow("type 1") << "A" << "T.MP3" << 1 << false << "T-A.mp3" << "T" << "";
        QTest::newRow("type 4 acts as 1") << "A" << "T" << 4 << false << "T-A.mp3" << "T" << "";
        QTest::newRow("type 2") << "A" << "T" << 2 << false << "A-T.mp3" << "T" << "";
        QTest::newRow("type 5 acts as 2") << "A" << "T" << 5 << false << "A-T.mp3" << "T" << "";
        QTest::newRow("type 0") << "A" << "T" << 0 << true << "T.mp3" << "T" << "/A";
        QTest::newRow("no artist, type 2") << "" << "T" << 2 << true << "T.mp3" << "T" << "";
    }
    void defaultLocation()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(bool, artistFolder);
        QFETCH(QString, name);
        QFETCH(QString, callerTitle);
        QFETCH(QString, subFolder);
        const QString folder = m_root + QStringLiteral("/default/deeper");
        // Removing the parent means that the request has to create two levels, or three with an
        // artist folder.
        QDir(m_root + QStringLiteral("/default")).removeRecursively();
        setDownloadSettings(true, artistFolder, type, folder);
        DownLoadSaveInfo *info = DownLoadSaveInfo::getInstance();
        // Both strings are passed by reference and may be changed, which is why the caller's title
        // is compared next.
        info->setSonginfo(artist, title);
        QCOMPARE(title, callerTitle);
        QCOMPARE(info->getSaveFileName(), name);
        QCOMPARE(info->getSavePath(), folder + subFolder);
        QVERIFY(QFileInfo(folder + subFolder).isDir()); // made with its missing parents
        // With the default flag set, the request is answered from the settings alone, so there is
        // no dialog to wait for.
        QVERIFY(!info->dialog());
    }

    void emptyFolderSettingIsTheDefaultFolder()
    {
        // The null string is stored as an empty SaveDir. That must count as no choice and fall
        // back to the folder under the user's music location, not to an empty path.
        setDownloadSettings(true, false, 0, QString());
        QString artist, title = QStringLiteral("T");
        DownLoadSaveInfo::getInstance()->setSonginfo(artist, title);
        QCOMPARE(DownLoadSaveInfo::getInstance()->getSavePath(),
                 QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + "/QuzoDownload");
    }

    // Buttons pressed while the request waits in its loop.
    void dialogAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typedFolder");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QString music = m_root + QStringLiteral("/Music");
        // In the three refused rows a folder and a name are typed first, to show that typed text
        // is thrown away when the dialog is not accepted.
        QTest::newRow("cancel") << "cancel" << music << "x" << "" << "";
        QTest::newRow("close button") << "close button" << music << "x" << "" << "";
        QTest::newRow("window closed") << "window" << music << "x" << "" << "";
        // Trailing slashes are cleaned from the typed folder, so later joins with a slash give a
        // single one.
        QTest::newRow("accept") << "accept" << music + "//" << "Mine.mp3" << music << "Mine.mp3";
        // A name of blanks counts as empty, and the proposed T-A is used with its suffix.
        QTest::newRow("emptied name") << "accept" << music << "  " << music << "T-A.mp3";
        // The slash becomes an underscore and the missing suffix is added: "../x" turns into
        // ".._x.mp3", one plain file name in the chosen folder.
        QTest::newRow("hostile typed name") << "accept" << music << "../x" << music << ".._x.mp3";
    }
    void dialogAnswers()
    {
        QFETCH(QString, how);
        QFETCH(QString, typedFolder);
        QFETCH(QString, typedName);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // With the default flag off the request has to ask, and type 1 makes the proposed name
        // T-A.
        setDownloadSettings(false, false, 1);
        DownLoadSaveInfo *info = DownLoadSaveInfo::getInstance();
        bool answeredInLoop = false;
        // setSonginfo() does not return until the dialog is answered, so the answer has to be
        // queued beforehand. The zero timer fires inside the request's own event loop, while the
        // locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            DownLoadPathSelect *dialog = info->dialog();
            QVERIFY(dialog && dialog->isVisible() && info->isWaiting());
            QVERIFY(dialog->nameEdit()->isVisible());
            QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("T-A"));
            // A second request while this one waits is refused at once: it
            // neither takes over the dialog nor opens another.
            const auto dialogs = [] {
                // Hidden windows are counted too, so a second dialog that was created but not
                // shown would still be noticed.
                int n = 0;
                for (QWidget *window : QApplication::topLevelWidgets())
                    n += qobject_cast<DownLoadPathSelect *>(window) != nullptr;
                return n;
            };
            const auto fields = [dialog] {
                return QStringList{dialog->folderBox()->currentText(), dialog->nameEdit()->text(),
                                   dialog->nameEdit()->isVisible() ? "name shown" : "name hidden"};
            };
            const QStringList before = fields();
            const int dialogsBefore = dialogs();
            QString a = QStringLiteral("B"), t = QStringLiteral("U");
            // This call has to come back by itself: no other timer is queued that could answer a
            // second waiting dialog.
            info->setSonginfo(a, t);
            QCOMPARE(fields(), before);
            info->setSonginfo(2);
            QCOMPARE(fields(), before);
            QCOMPARE(dialogs(), dialogsBefore);
            QVERIFY(info->isWaiting());
            QCOMPARE(info->dialog(), dialog);
            QVERIFY(dialog->isVisible());
            dialog->folderBox()->setEditText(typedFolder);
            dialog->nameEdit()->setText(typedName);
            if (how == "cancel")
                dialog->cancelButton()->click();
            else if (how == "close button")
                dialog->closeButton()->click();
            else if (how == "window")
                dialog->close();
            else
                dialog->acceptButton()->click();
            // Reached only if no check above has left the lambda early, since a failed QVERIFY or
            // QCOMPARE returns from the lambda and not from the test.
            answeredInLoop = true;
        });
        QString artist = QStringLiteral("A"), title = QStringLiteral("T");
        info->setSonginfo(artist, title);
        QVERIFY(answeredInLoop);
        QVERIFY(!info->isWaiting());
        // The answered dialog is hidden but still held, so dialog() is not null here.
        QVERIFY(!info->dialog()->isVisible());
        // An empty save path is how a caller learns that the request was refused. The file name
        // carries no meaning then and is not compared.
        QCOMPARE(info->getSavePath(), folder);
        if (!folder.isEmpty())
            QCOMPARE(info->getSaveFileName(), name);
    }

    void folderOnlyRequestAndTheDefaultTick()
    {
        setDownloadSettings(false, false, 0, m_root + QStringLiteral("/Stored"));
        FolderAnswer chooser;
        chooser.folder = m_root + QStringLiteral("/Chosen");
        // The provider is set by address and the chooser lives on this stack, so it has to be
        // unset again before the function ends.
        PromptProvider::setCurrent(&chooser);
        DownLoadSaveInfo *info = DownLoadSaveInfo::getInstance();
        QTimer::singleShot(0, [&] {
            DownLoadPathSelect *dialog = info->dialog();
            QVERIFY(!dialog->nameEdit()->isVisible());
            QCOMPARE(dialog->folderBox()->currentText(), m_root + QStringLiteral("/Stored"));
            // The chooser answers during the click, so the folder box can be compared on the next
            // line.
            dialog->chooseButton()->click();
            QCOMPARE(dialog->folderBox()->currentText(), chooser.folder);
            dialog->acceptButton()->click();
        });
        // This form of the request asks for a folder alone, and the dialog hides its name field.
        info->setSonginfo(2);
        PromptProvider::setCurrent(nullptr);
        QCOMPARE(info->getSavePath(), chooser.folder);

        // The tick with an emptied folder stores only the flag; that request
        // is dropped and the next asks no more.
        QTimer::singleShot(0, [&] {
            // The tick and the folder are handled apart: the flag is stored although the empty
            // folder makes the request fail.
            DownLoadPathSelect *dialog = info->dialog();
            dialog->folderBox()->setEditText(QString());
            dialog->defaultBox()->setChecked(true);
            dialog->acceptButton()->click();
        });
        info->setSonginfo(2);
        QVERIFY(info->getSavePath().isEmpty());
        // Still the first value: accepting the chosen folder without the tick did not store it
        // either.
        QCOMPARE(settings().value("Download/SaveDir").toString(), m_root + QStringLiteral("/Stored"));
        QCOMPARE(settings().value("Download/Default").toBool(), true);
        // The flag stored by the dropped request now takes effect, so this call returns without a
        // loop, and the earlier dialog is no longer held.
        info->setSonginfo(2);
        QVERIFY(!info->dialog());
        QCOMPARE(info->getSavePath(), m_root + QStringLiteral("/Stored"));
    }

    // The dialog (338 x 193) opens centred over the player's window, whole
    // on the 1280 x 800 desktop; without a player, on the desktop's centre.
    void theDialogOpensCentredOverThePlayer_data()
    {
        // A corner is the player's corner plus half the difference in size, then kept on the
        // desktop. In the middle: 400 + (320 - 338) / 2 = 391 and 200 + (545 - 193) / 2 = 376.
        // Near the bottom, 876 is cut to 800 - 193 = 607.
        QTest::addColumn<QRect>("player");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("player in the middle") << QRect(400, 200, 320, 545) << QPoint(391, 376);
        QTest::newRow("player off the left edge") << QRect(-100, 200, 320, 545) << QPoint(0, 376);
        QTest::newRow("player near the bottom") << QRect(400, 700, 320, 545) << QPoint(391, 607);
        QTest::newRow("player above the top") << QRect(400, -500, 320, 545) << QPoint(391, 0);
        QTest::newRow("compact player in a corner") << QRect(1000, 740, 280, 60) << QPoint(942, 607);
        // An empty rectangle stands for no player: (1280 - 338) / 2 = 471 and (800 - 193) / 2 =
        // 303, with the half dropped.
        QTest::newRow("no player") << QRect() << QPoint(471, 303);
    }

    void theDialogOpensCentredOverThePlayer()
    {
        QFETCH(QRect, player);
        QFETCH(QPoint, corner);
        // A fixed desktop makes the corners independent of the screen the test runs on.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        PlayerWindowArea::setSource([player] { return player; });
        setDownloadSettings(false, false, 0, m_root + QStringLiteral("/Stored"));
        DownLoadSaveInfo *info = DownLoadSaveInfo::getInstance();
        // The default point (0, 0) is no row's expected corner, so a lambda that did not run would
        // fail the comparison.
        QPoint shownAt;
        QTimer::singleShot(0, [&] {
            shownAt = info->dialog()->pos();
            info->dialog()->cancelButton()->click();
        });
        QString artist = QStringLiteral("Artist");
        QString title = QStringLiteral("Title");
        info->setSonginfo(artist, title);
        // Both overrides are undone before the comparison, because a failing QCOMPARE returns at
        // once and would leave them set for later tests.
        PlayerWindowArea::setSource(nullptr);
        qunsetenv("HARMOVO_DESKTOP_GEOMETRY");
        QCOMPARE(shownAt, corner);
    }

    void dialogShapeAndDrag()
    {
        DownLoadPathSelect dialog;
        QCOMPARE(dialog.size(), QSize(338, 193));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // The mask cuts the corners off: points one pixel in from the top left and at the bottom
        // right lie outside it, while (17, 17) is already inside.
        QVERIFY(!dialog.mask().contains(QPoint(1, 1)));
        QVERIFY(dialog.mask().contains(QPoint(17, 17)));
        QVERIFY(!dialog.mask().contains(QPoint(337, 192)));
        dialog.move(200, 200);
        dialog.show();
        // The events are sent straight to the dialog with chosen global positions, so the real
        // pointer plays no part. A release reports no button held, as Qt does for the last button.
        const auto mouse = [&dialog](QEvent::Type type, const QPoint &local, const QPoint &global) {
            QMouseEvent event(type, local, global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &event);
        };
        // Dragged by its top strip; its top edge stays at y 19 or below.
        mouse(QEvent::MouseButtonPress, QPoint(150, 10), dialog.mapToGlobal(QPoint(150, 10)));
        // The grip is the press point (150, 10), so the dialog goes to (400 - 150, 310 - 10) =
        // (250, 300).
        mouse(QEvent::MouseMove, QPoint(150, 10), QPoint(400, 310));
        QCOMPARE(dialog.pos(), QPoint(250, 300));
        // The same sum gives a top edge of 12 - 10 = 2, which is raised to 19; the horizontal
        // position is not affected.
        mouse(QEvent::MouseMove, QPoint(150, 10), QPoint(400, 12));
        QCOMPARE(dialog.pos(), QPoint(250, 19));
        mouse(QEvent::MouseButtonRelease, QPoint(150, 10), QPoint(400, 12));
        // A drag still running would have moved the dialog to (450, 390).
        mouse(QEvent::MouseMove, QPoint(150, 10), QPoint(600, 400));
        QCOMPARE(dialog.pos(), QPoint(250, 19)); // the drag ended
        // A press below the strip starts no drag.
        mouse(QEvent::MouseButtonPress, QPoint(150, 60), dialog.mapToGlobal(QPoint(150, 60)));
        mouse(QEvent::MouseMove, QPoint(150, 60), QPoint(700, 500));
        QCOMPARE(dialog.pos(), QPoint(250, 19));
    }

    // Titles and artists from pages never lead out of the download folder,
    // and the partial file's name fits the file system.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::newRow("parent title") << "../../x" << "A";
        QTest::newRow("slash title") << "a/b" << "A";
        QTest::newRow("dot-dot title") << ".." << "";
        // The string is joined from parts because a plain literal would end at the NUL.
        QTest::newRow("NUL title") << QString("a") + QChar(0) + "b" << "A";
        // One hundred characters look short, but each takes three bytes in UTF-8, 300 in all. The
        // limit has to be kept in bytes, not in characters.
        QTest::newRow("long Chinese") << QString(100, QChar(0x6B4C)) << "A";
        QTest::newRow("long Latin") << QString(300, QLatin1Char('x')) << "A";
        QTest::newRow("dot-dot artist") << "T" << "..";
        QTest::newRow("slash artist") << "T" << "a/b";
    }
    void hostileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        const QString root = m_root + QStringLiteral("/hostile");
        // The type decides whether the artist becomes part of the file name, while the artist
        // folder is on in each pass, so a bad artist is tried in both places.
        for (int type : {0, 1, 2}) {
            setDownloadSettings(true, true, type, root);
            DownLoadSaveInfo *info = DownLoadSaveInfo::getInstance();
            QString a = artist, t = title;
            info->setSonginfo(a, t);
            const QString folder = info->getSavePath();
            DownloadMusicTask task;
            task.dir = folder;
            const QString proposed = info->getSaveFileName();
            for (int n = 0; n < 3; ++n) {
                // Taken names are numbered; the numbered one must fit too.
                task.filename = proposed;
                DownloadTaskTool::CheckAndMidifySavingName(task);
                const QString path = task.dir + QLatin1Char('/') + task.filename;
                // cleanPath() resolves the ".." parts first; without it, root/../x would still
                // start with the root. The slash added to the root keeps a sibling folder with a
                // longer name from matching.
                QVERIFY2(QDir::cleanPath(path).startsWith(root + QLatin1Char('/')), qPrintable(path));
                // The file must lie directly in the folder, so a slash left in the name would fail
                // here even below the root.
                QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(folder));
                // Common Linux file systems allow 255 bytes for a name. The partial file's longer
                // name is measured, as it is the first to hit the limit.
                QVERIFY2((task.filename + ".tmp").toUtf8().size() <= 255, qPrintable(task.filename));
                // Creating the file makes the name taken, so the next pass has to add a number to
                // a name that may already be at its full length.
                touch(path);
            }
        }
    }
};

// The moc output has to be included after the class, because a class with Q_OBJECT declared in a
// source file has no header for moc to cover.
HARMOVO_TEST_MAIN(TestDownloadNaming)
#include "tst_downloadnaming.moc"
