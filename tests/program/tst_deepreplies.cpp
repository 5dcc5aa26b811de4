// The staged program against a local service whose favourites and lyrics
// replies nest 100,000 elements deep, or carry 100,000 attributes on one
// element: it stays alive and answering, reports the failed download,
// stores no lyrics and leaves the user's lists as they were; a stored list
// of the same shape is set aside at login and reported.

#include "app/core/DesBase64.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramAccounts.h"
#include "tests/program/ProgramProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace Paths = HarmovoService::Paths;
using HarmovoService::ServiceProtocol;

namespace {

// Used as the nesting depth in one shape and as the number of attributes in the other.
constexpr int kHostile = 100000;

enum class Shape { Deep, Wide };

// Turns a well-formed document into one of the two shapes. The service's replies and the stored
// list all pass through here, so one row tests the same shape everywhere.
std::string hostile(const std::string &document, Shape shape)
{
    return shape == Shape::Deep ? ServiceProtocol::deepened(document, kHostile)
                                : ServiceProtocol::widened(document, kHostile);
}

// The XML declaration stands alone on the first line, so the test can cut it off at the first line
// break when it embeds the list in another document. The bytes are compared again at the end, so
// the program must not even reformat this file.
const QByteArray kList = "<?xml version= '1.0'?>\n<playlist createtime=\"20240101120000000\" index=\"1\" "
                         "default=\"false\" name=\"mine\">\n <songs>\n  <song libID=\"7\" type=\"LIB\">\n"
                         "   <info Title=\"kept\" Artist=\"A\"/>\n  </song>\n </songs>\n</playlist>\n";

// Counts the requests since the service started; each comparison adds 0 or 1.
int requestsTo(const HarmovoService::TestService &service, const char *path)
{
    int count = 0;
    for (const auto &request : service.requests())
        count += request.path == path;
    return count;
}

// Cuts the folder's own length off each path, so a folder given with a trailing slash yields names
// such as "lin/mine.xml". The iterator promises no order, hence the sort before lists are
// compared. A folder that does not exist gives an empty list.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

} // namespace

// Placed outside the unnamed namespace because the macro specialises a Qt template and must stand
// at global scope.
Q_DECLARE_METATYPE(Shape)

class TestDeepReplies : public QObject
{
    Q_OBJECT
private slots:
    void theProgramSurvivesHostileFavouritesAndLyrics_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::newRow("100,000 levels") << Shape::Deep;
        QTest::newRow("100,000 attributes") << Shape::Wide;
    }
    // Prepares the replies and the stored lists before the start, then lets the program log in and
    // play by itself, asks for the favourites, and finally compares the files on disk with what
    // was put there.
    void theProgramSurvivesHostileFavouritesAndLyrics()
    {
        QFETCH(Shape, shape);
        HarmovoService::TestService service;
        ServiceProtocol protocol(service);
        QVERIFY(service.start());
        const QString cipher = DesBase64::PlainText2CipherText(QStringLiteral("secret"));
        protocol.addAccount({"lin", cipher.toStdString(), "Lin", "7"});
        // An XML declaration is allowed only at the very start of a document, so the list's first
        // line is dropped before it goes inside the playlists element.
        const std::string favourites = "<playlists uploadtime=\"20240101120000000\">\n"
                                       + kList.mid(kList.indexOf('\n') + 1).toStdString() + "</playlists>\n";
        protocol.setReply(Paths::favouritesDownload, ServiceProtocol::xmlReply(hostile(favourites, shape)));
        protocol.setReply(Paths::lyrics, ServiceProtocol::xmlReply(
                                             hostile(ServiceProtocol::lyricsDocument("[00:01.00]la\n"), shape)));

        ProgramHome home;
        ProgramAccounts::saveAccount(home, Login::UserInfo(QStringLiteral("lin"), cipher, true, true));
        const QString lists = home.dataDir() + QStringLiteral("/playlist/");
        // The lists of an account lie in a folder named after its login name; here it has to exist
        // before the files can be opened for writing.
        QDir().mkpath(lists + QStringLiteral("lin"));
        QFile list(lists + QStringLiteral("lin/mine.xml"));
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write(kList) == kList.size());
        // Closing flushes the buffered bytes to disk for the program to read, and lets the same
        // object be opened again for reading later.
        list.close();
        // A stored list of the same shape is set aside at login and reported.
        QFile deep(lists + QStringLiteral("lin/deep.xml"));
        const QByteArray deepBytes = QByteArray::fromStdString(hostile(kList.toStdString(), shape));
        QVERIFY(deep.open(QIODevice::WriteOnly) && deep.write(deepBytes) == deepBytes.size());
        deep.close();
        const QString song = home.path() + QStringLiteral("/tone.mp3");
        QVERIFY(QFile::copy(AudioFixtures::tone(HarmovoTest::scratchDir(QStringLiteral("tones")), AudioFixtures::Tone()),
                            song));

        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), ProgramAccounts::installationFor(home, service));
        // The opened song plays, which asks for its lyrics; the saved
        // account logs in by itself.
        ProgramProcess program(home, {song}, env);
        QVERIFY(program.startAndWaitReady());
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(service, Paths::lyrics) >= 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(service, Paths::login) == 1, 15000);
        // An answer after both requests shows that the event loop still turns.
        QVERIFY(program.command(QStringLiteral("windows")));

        // The request seen above proves only that the login was asked for. The tray's log-out item
        // appearing is the sign that the program has taken in the answer, and the download below
        // is sent after that.
        QTRY_VERIFY_WITH_TIMEOUT(program.ask(QStringLiteral("tray")).contains(QStringLiteral("tray-item 注销")), 15000);
        QVERIFY(program.waitForReport(QStringLiteral("播放列表文件已损坏，无法读取。原文件已保存为：")
                                          + QDir::toNativeSeparators(deep.fileName() + QStringLiteral(".broken"))));
        // Marks the end of the reports so far, so that the wait below accepts only a box that
        // appears after the download command.
        const int from = program.reports().size();
        QVERIFY(program.command(QStringLiteral("MainLabelBE::SlotDownloadList")));
        QVERIFY(program.waitForReport(QStringLiteral("text \"列表下载失败\""), 15000, from));
        // Exactly one request: the failed download is not tried again.
        QCOMPARE(requestsTo(service, Paths::favouritesDownload), 1);

        // Alive and answering, the list file as it was, the deep one kept
        // whole, and no lyrics stored.
        QVERIFY(program.isRunning());
        QVERIFY(program.command(QStringLiteral("windows")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), kList);
        // The full listing shows that deep.xml was renamed and that nothing from the failed
        // download was left behind. The test does not write def.xml, so that one comes from the
        // program.
        QCOMPARE(filesBelow(lists), (QStringList{QStringLiteral("def.xml"), QStringLiteral("lin/deep.xml.broken"),
                                                 QStringLiteral("lin/mine.xml")}));
        QFile kept(deep.fileName() + QStringLiteral(".broken"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == deepBytes);
        // A folder that was never created passes as well as an empty one.
        QVERIFY(filesBelow(home.dataDir() + QStringLiteral("/LRC")).isEmpty());
        QVERIFY(program.quit());
        // QProcess reports a crash as CrashExit, so this rules out a process that died while
        // shutting down.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.foreignLines().isEmpty(), qPrintable(program.foreignLines().join(QLatin1Char('\n'))));
    }
};

HARMOVO_TEST_MAIN(TestDeepReplies)
#include "tst_deepreplies.moc"
