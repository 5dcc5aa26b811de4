// The staged program driven as a desktop drives it: through its media
// controls on a session bus of the test's own, with what the windows show
// checked through the test hooks; and the program without any bus.

#include "tests/common/MediaControlsClient.h"
#include "tests/common/PrivateSessionBus.h"
#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.harmovo");

// A tone with title, artist and album tags, made once per folder.
QString taggedSong(const QString &name, const QString &title, const QString &artist, const QString &album)
{
    // The file is found again by its name alone, so new tags under an old name would return the
    // old file with the old tags; a changed song needs a new name.
    const QString path = HarmovoTest::scratchDir(QStringLiteral("tagged")) + QLatin1Char('/') + name + QStringLiteral(".mp3");
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    // Makes a 440 Hz sine of 30 seconds. The length check and the seek targets in the tests below
    // rely on that duration.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=30"), QStringLiteral("-metadata"),
                  QStringLiteral("title=") + title, QStringLiteral("-metadata"), QStringLiteral("artist=") + artist,
                  QStringLiteral("-metadata"), QStringLiteral("album=") + album, QStringLiteral("-id3v2_version"),
                  QStringLiteral("3"), path});
    // An empty path stands for a failed or overlong run; initTestCase checks for it before a test
    // uses the songs.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

QString titleOf(MediaControlsClient &desktop)
{
    return desktop.metadata().value(QStringLiteral("xesam:title")).toString();
}

// Reads the property at this moment, whereas announcedStatus looks at the change signals the
// client has collected.
QString status(MediaControlsClient &desktop)
{
    return desktop.property(QStringLiteral("PlaybackStatus")).toString();
}

// The status the desktop was last told of: announcements follow a change
// a moment later than a read sees it.
QString announcedStatus(const MediaControlsClient &desktop)
{
    // Empty until a first announcement has arrived, so a retrying comparison simply goes on
    // waiting.
    const QList<QVariant> statuses = desktop.changesOf(QStringLiteral("PlaybackStatus"));
    return statuses.isEmpty() ? QString() : statuses.last().toString();
}

// "checked" or "unchecked": the full-size skin's play button, pressed
// while a song plays.
QString playButton(ProgramProcess &program)
{
    // The space before the group keeps "checked" from matching inside "unchecked". A line with
    // neither word gives an empty string, which equals no expected value.
    static const QRegularExpression state(QStringLiteral(" (checked|unchecked) "));
    const QStringList lines = program.ask(QStringLiteral("widget QuzoPlyer/PlayButton"));
    return lines.isEmpty() ? QStringLiteral("<no button>") : state.match(lines.first()).captured(1);
}

// The Dock item's caption, shown in the tray's menu: "暂停" while a song
// plays, "播放" otherwise.
QString dockPlayItem(ProgramProcess &program)
{
    // Takes the first item with either caption; cutting the ten characters of "tray-item " leaves
    // the caption itself.
    for (const QString &line : program.ask(QStringLiteral("tray"))) {
        if (line == QStringLiteral("tray-item 暂停") || line == QStringLiteral("tray-item 播放"))
            return line.mid(10);
    }
    return QStringLiteral("<no item>");
}

// The width of a widget of the outer window, from the hooks' report.
int widthOf(ProgramProcess &program, const QString &name)
{
    // A report with " size 120x8 " gives 120. A missing widget gives -1, which no real width can
    // equal, and a line without a size gives 0.
    static const QRegularExpression size(QStringLiteral(" size (\\d+)x\\d+"));
    const QStringList lines = program.ask(QStringLiteral("widget QuzoPlyer/") + name);
    return lines.isEmpty() ? -1 : size.match(lines.first()).captured(1).toInt();
}

} // namespace

// Each test gets its own bus, home, program and client from the members below. Most tests call
// startWith, then drive the player over the bus and compare what the bus says with what the
// windows and the settings file show.
class TestProgramMediaControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsThePlayingSong();
    void commandsActAsTheDockMenu();
    void seeksGoThroughTheSkinHost();
    void volumeMovesTheBar();
    void loopAndShuffleChooseThePlayMode();
    void raiseBringsBackTheMinimisedPlayer_data();
    void raiseBringsBackTheMinimisedPlayer();
    void quitStoresTheStopEvent();
    void opensLocalFilesAndRefusesOthers();
    void playsWithoutASessionBus_data();
    void playsWithoutASessionBus();

private:
    // Starts the program on the private bus with the songs and waits for
    // its media controls.
    bool startWith(const QStringList &songs);

    QString m_first;
    QString m_second;
    // The members are declared in order of dependence: the program and the client need the bus,
    // and the program needs the home. Destruction in reverse order therefore takes the users down
    // first, as cleanup does.
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<ProgramHome> m_home;
    std::unique_ptr<ProgramProcess> m_program;
    std::unique_ptr<MediaControlsClient> m_desktop;
};

void TestProgramMediaControls::initTestCase()
{
    m_first = taggedSong(QStringLiteral("first"), QStringLiteral("Tide Song"), QStringLiteral("Sea Singer"),
                         QStringLiteral("Shore"));
    m_second = taggedSong(QStringLiteral("second"), QStringLiteral("Second Wave"), QStringLiteral("歌手"),
                          QStringLiteral("海"));
    QVERIFY(!m_first.isEmpty() && !m_second.isEmpty());
}

// A new bus and home for each test, so that a stored volume, play mode or compact mode cannot leak
// from one test into the next.
void TestProgramMediaControls::init()
{
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    m_home = std::make_unique<ProgramHome>();
}

// Qt Test calls this after a failed test too, when some members may still be empty; resetting
// those does nothing. The client and the program go before the home and the bus they use.
void TestProgramMediaControls::cleanup()
{
    m_desktop.reset();
    m_program.reset();
    m_home.reset();
    m_bus.reset();
}

// Returns a result instead of using QVERIFY, because a failing QVERIFY would leave only this
// helper and the test would run on. Callers wrap the call in QVERIFY themselves.
bool TestProgramMediaControls::startWith(const QStringList &songs)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    m_program = std::make_unique<ProgramProcess>(*m_home, songs, env);
    if (!m_program->startAndWaitReady())
        return false;
    m_desktop = std::make_unique<MediaControlsClient>(m_bus->address(), kService);
    if (!m_desktop->isConnected())
        return false;
    // The service name may appear on the bus later than the program's ready report, so it is
    // polled every 50 ms for up to 10 seconds. The name is asked for once more at the end, which
    // lets a registration during the last wait count.
    QDBusConnectionInterface *names = m_desktop->bus().interface();
    QDeadlineTimer deadline(10000);
    while (!names->isServiceRegistered(kService) && !deadline.hasExpired())
        QTest::qWait(50);
    return names->isServiceRegistered(kService);
}

void TestProgramMediaControls::showsThePlayingSong()
{
    // The second song's artist picture has been fetched before.
    const QString picture = m_home->dataDir() + QStringLiteral("/PIC/歌手");
    // The picture has to lie in the data folder before the program starts, under the artist's name
    // exactly as the second song's tag spells it.
    QVERIFY(QDir().mkpath(QFileInfo(picture).path()));
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    // The file name has no suffix from which Qt could tell the format, so it is given here.
    QVERIFY(face.save(picture, "PNG"));

    // The last file opened from outside plays.
    QVERIFY(startWith({m_first, m_second}));
    QTRY_COMPARE(status(*m_desktop), QStringLiteral("Playing"));
    // Waiting for the announcement as well keeps a late one from falling into the quiet period
    // measured further down.
    QTRY_COMPARE(announcedStatus(*m_desktop), QStringLiteral("Playing"));

    const QVariantMap data = m_desktop->metadata();
    QCOMPARE(data.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Second Wave"));
    QCOMPARE(data.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("歌手")});
    QCOMPARE(data.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("海"));
    QCOMPARE(data.value(QStringLiteral("xesam:url")).toString(), QUrl::fromLocalFile(m_second).toString(QUrl::FullyEncoded));
    // Read afresh on each try and not from the copy above, since the picture's address may join
    // the metadata later than the tags.
    QTRY_COMPARE(m_desktop->metadata().value(QStringLiteral("mpris:artUrl")).toString(),
                 QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
    const qlonglong length = data.value(QStringLiteral("mpris:length")).toLongLong();
    // MPRIS counts in microseconds, so this accepts 28 to 31 seconds for the 30 second tone; the
    // encoded file need not be exactly as long as its source.
    QVERIFY2(length > 28000000 && length <= 31000000, qPrintable(QString::number(length)));
    const QString id = data.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    QVERIFY2(id.startsWith(QLatin1String("/org/harmovo/")), qPrintable(id));
    for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek", "CanControl"})
        QVERIFY2(m_desktop->property(QLatin1String(name)).toBool(), name);
    QCOMPARE(m_desktop->property(QStringLiteral("Rate")).toDouble(), 1.0);
    QCOMPARE(m_desktop->property(QStringLiteral("Identity"), MediaControlsClient::kRoot).toString(),
             QStringLiteral("Harmovo"));
    QCOMPARE(m_desktop->property(QStringLiteral("CanRaise"), MediaControlsClient::kRoot).toBool(), true);
    QCOMPARE(m_desktop->property(QStringLiteral("HasTrackList"), MediaControlsClient::kRoot).toBool(), false);

    // The song plays on: the position moves, nothing is announced.
    const int announced = m_desktop->changes.size();
    // In microseconds: after 2.5 seconds of waiting at least 1.5 seconds of progress are asked
    // for, which leaves a second for slow starts and coarse position updates.
    const qlonglong before = m_desktop->property(QStringLiteral("Position")).toLongLong();
    QTest::qWait(2500);
    QVERIFY(m_desktop->property(QStringLiteral("Position")).toLongLong() >= before + 1500000);
    // Clients are expected to read the position when they want it; an announcement for each tick
    // would raise this count.
    QCOMPARE(m_desktop->changes.size(), announced);
    QVERIFY(m_desktop->seeks.isEmpty());

    // What playerctl finds under the player's short name.
    QProcess playerctl;
    // Setting a process environment replaces the inherited one, so it starts from the system's;
    // PATH is still there for finding playerctl and only the bus address differs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    playerctl.setProcessEnvironment(env);
    playerctl.start(QStringLiteral("playerctl"),
                    {QStringLiteral("-p"), QStringLiteral("harmovo"), QStringLiteral("metadata"), QStringLiteral("title")});
    QVERIFY2(playerctl.waitForFinished(10000), "playerctl did not run");
    QCOMPARE(QString::fromUtf8(playerctl.readAllStandardOutput()).trimmed(), QStringLiteral("Second Wave"));
}

void TestProgramMediaControls::commandsActAsTheDockMenu()
{
    QVERIFY(startWith({m_first, m_second}));
    QTRY_COMPARE(status(*m_desktop), QStringLiteral("Playing"));
    QTRY_COMPARE(announcedStatus(*m_desktop), QStringLiteral("Playing"));
    QCOMPARE(playButton(*m_program), QStringLiteral("checked"));
    QCOMPARE(dockPlayItem(*m_program), QStringLiteral("暂停"));

    // Each step: a command, then what the desktop, the skin's button and the
    // Dock item show, and the title.
    const struct
    {
        // The rows are one sequence and not separate cases: each starts in the state and on the
        // song the row before it left, so inserting or moving one changes what the later ones
        // should expect.
        const char *command;
        const char *status;
        const char *title;
    } steps[] = {
        {"PlayPause", "Paused", "Second Wave"},
        {"Pause", "Paused", "Second Wave"},   // already paused: nothing
        {"Play", "Playing", "Second Wave"},
        {"Play", "Playing", "Second Wave"},   // already playing: nothing
        {"Next", "Playing", "Tide Song"},     // past the last row: the first
        {"Previous", "Playing", "Second Wave"},
        {"Stop", "Stopped", "Second Wave"},   // the row stays current
        {"PlayPause", "Playing", "Second Wave"},
        {"Stop", "Stopped", "Second Wave"},
        {"Play", "Playing", "Second Wave"},
    };
    // The status last announced. Comparing it with the expected one tells whether a step should
    // bring an announcement at all.
    QString shown = QStringLiteral("Playing");
    for (const auto &step : steps) {
        // Taken before the call, so that changesOf sees this step's announcements and none from
        // earlier steps.
        const int from = m_desktop->changes.size();
        QCOMPARE(m_desktop->call(QLatin1String(step.command)).type(), QDBusMessage::ReplyMessage);
        const QString expected = QLatin1String(step.status);
        QTRY_COMPARE(status(*m_desktop), expected);
        QTRY_COMPARE(titleOf(*m_desktop), QLatin1String(step.title));
        QCOMPARE(playButton(*m_program), expected == QLatin1String("Playing") ? QStringLiteral("checked")
                                                                            : QStringLiteral("unchecked"));
        QCOMPARE(dockPlayItem(*m_program),
                 expected == QLatin1String("Playing") ? QStringLiteral("暂停") : QStringLiteral("播放"));
        // Each change announced once, with its new value; none for no change.
        if (expected != shown)
            QTRY_VERIFY2(!m_desktop->changesOf(QStringLiteral("PlaybackStatus"), from).isEmpty(), step.command);
        // Leaves time for a surplus announcement to arrive; counting at once would miss a second
        // one sent just after the first.
        QTest::qWait(150);
        // The first step goes from Playing to Paused and must give exactly one "Paused"; the
        // second asks for Pause again and must give nothing. Next also gives nothing here, as the
        // status stays Playing while the song changes.
        const QList<QVariant> statuses = m_desktop->changesOf(QStringLiteral("PlaybackStatus"), from);
        if (expected == shown)
            QVERIFY2(statuses.isEmpty(), step.command);
        else
            QCOMPARE(statuses, QList<QVariant>{expected});
        // A new song is announced with its metadata; the same song may only
        // be told its exact length, once the engine has measured it.
        const QList<QVariant> songs = m_desktop->changesOf(QStringLiteral("Metadata"), from);
        // Only these two commands change the song, so only they must announce metadata exactly
        // once. Other steps may announce it or not, but the loop below holds them to the current
        // title.
        const bool moved = qstrcmp(step.command, "Next") == 0 || qstrcmp(step.command, "Previous") == 0;
        if (moved)
            QCOMPARE(songs.size(), 1);
        for (const QVariant &song : songs)
            QCOMPARE(MediaControlsClient::asMap(song).value(QStringLiteral("xesam:title")).toString(),
                     QLatin1String(step.title));
        shown = expected;
    }
}

void TestProgramMediaControls::seeksGoThroughTheSkinHost()
{
    QVERIFY(startWith({m_first}));
    QTRY_COMPARE(status(*m_desktop), QStringLiteral("Playing"));
    const QString id = m_desktop->metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();

    // The track id and the position travel as an object path and a 64-bit integer, the types MPRIS
    // gives this method; hence the explicit wrapping of both arguments. The target is 20 seconds.
    m_desktop->call(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(20000000)});
    QTRY_COMPARE(m_desktop->seeks, QList<qlonglong>{20000000});
    QTRY_VERIFY(m_desktop->property(QStringLiteral("Position")).toLongLong() >= 20000000);
    // A stale id changes nothing.
    m_desktop->call(QStringLiteral("SetPosition"),
                    {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/harmovo/track/0"))), qlonglong(1000000)});
    // Sent right after the stale request, so one check covers both: the seeks must number two, the
    // first SetPosition and this one. Had the stale id been accepted, its jump to 1 second would
    // add a third or spoil the range below.
    m_desktop->call(QStringLiteral("Seek"), {qlonglong(-15000000)});
    QTRY_COMPARE(m_desktop->seeks.size(), 2);
    const qlonglong back = m_desktop->seeks.last();
    // From 20 seconds, 15 back gives 5; the song has played on since the first jump, so up to 3
    // seconds more are allowed.
    QVERIFY2(back >= 5000000 && back < 8000000, qPrintable(QString::number(back)));
    // The decoder lands on the start of a frame, a few milliseconds short.
    const qlonglong position = m_desktop->property(QStringLiteral("Position")).toLongLong();
    // Allows 50 ms below the announced target for the frame start, and 3 seconds above it for what
    // has played since the announcement.
    QVERIFY2(position >= back - 50000 && position < back + 3000000, qPrintable(QString::number(position)));
    QCOMPARE(status(*m_desktop), QStringLiteral("Playing"));
}

void TestProgramMediaControls::volumeMovesTheBar()
{
    QVERIFY(startWith({m_first}));
    QTRY_COMPARE(status(*m_desktop), QStringLiteral("Playing"));
    QCOMPARE(m_desktop->property(QStringLiteral("Volume")).toDouble(), 1.0);
    // Two widgets whose names differ only in the first letter: "volume" gives the full width and
    // "Volume" the filled part. At the starting volume of 1.0 both are equally wide.
    const int bar = widthOf(*m_program, QStringLiteral("volume"));
    QVERIFY(bar > 10);
    QCOMPARE(widthOf(*m_program, QStringLiteral("Volume")), bar);

    const int from = m_desktop->changes.size();
    // One write must give exactly one announcement. The reads after it allow a tiny difference,
    // since 0.3 has no exact binary form and may be rounded on its way through the program.
    QVERIFY(m_desktop->setProperty(QStringLiteral("Volume"), 0.3));
    QTRY_COMPARE(m_desktop->changesOf(QStringLiteral("Volume"), from).size(), 1);
    QVERIFY(qAbs(m_desktop->property(QStringLiteral("Volume")).toDouble() - 0.3) < 1e-6);
    // The full-size skin's bar is filled to 0.3 of its width.
    QCOMPARE(widthOf(*m_program, QStringLiteral("Volume")), int(bar * 0.3));
    // The setting is polled because the file may be written later than the bus reports the new
    // value.
    QTRY_VERIFY(qAbs(m_home->setting(QStringLiteral("MusicPlayUiControl/volume")).toDouble() - 0.3) < 1e-6);
}

void TestProgramMediaControls::loopAndShuffleChooseThePlayMode()
{
    QVERIFY(startWith({m_first, m_second}));
    QCOMPARE(m_desktop->property(QStringLiteral("LoopStatus")).toString(), QStringLiteral("None"));
    QCOMPARE(m_desktop->property(QStringLiteral("Shuffle")).toBool(), false);

    // Each write, then the mode that the main menu's own command stored and
    // what the desktop reads back.
    const struct
    {
        const char *property;
        QVariant value;
        // The number expected under BE_UICTR/PlayModel, from 60 to 63. It also picks the row of
        // the menu panel that must be marked.
        int mode;
        const char *loop;
        bool shuffle;
    } writes[] = {
        {"LoopStatus", QStringLiteral("Track"), 60, "Track", false},
        {"Shuffle", true, 63, "Playlist", true},
        {"LoopStatus", QStringLiteral("Playlist"), 63, "Playlist", true},
        {"Shuffle", false, 61, "Playlist", false},
        {"LoopStatus", QStringLiteral("None"), 62, "None", false},
    };
    // Each write acts on the mode the one before it left. With shuffle on at 63, asking for the
    // loop "Playlist" changes nothing; turning shuffle off then gives 61, which still loops the
    // list.
    for (const auto &write : writes) {
        QVERIFY(m_desktop->setProperty(QLatin1String(write.property), write.value));
        QTRY_COMPARE(m_home->setting(QStringLiteral("BE_UICTR/PlayModel")).toInt(), write.mode);
        QTRY_COMPARE(m_desktop->property(QStringLiteral("LoopStatus")).toString(), QLatin1String(write.loop));
        QCOMPARE(m_desktop->property(QStringLiteral("Shuffle")).toBool(), write.shuffle);

        // The main menu's play-mode panel marks that mode alone.
        static const QStringList modes{QStringLiteral("singlecycle"), QStringLiteral("listcycle"),
                                       QStringLiteral("orderplay"), QStringLiteral("randomplay")};
        // The panel is reached as a user would reach it, through the main menu and its
        // play-control row; the commands have to run in this order before the rows are asked for.
        QVERIFY(m_program->command(QStringLiteral("SlotOpenMainMenu")));
        QVERIFY(m_program->command(QStringLiteral("GlobalMainMenu::respEntered:playcontrol")));
        QVERIFY(m_program->command(QStringLiteral("GlobalMainMenu::respEnterPlayModel:playmodel")));
        QStringList marked;
        for (const QString &line : m_program->ask(QStringLiteral("menu"))) {
            // The third word of the line is the row's name: "menu-row gPlayModelMenu listcycle
            // marked" gives "listcycle".
            const QString row = line.section(QLatin1Char(' '), 2, 2);
            if (line.startsWith(QLatin1String("menu-row gPlayModelMenu ")) && line.endsWith(QLatin1String(" marked")))
                marked << row;
        }
        // The names are listed in the order of the mode numbers, so 63 picks index 3,
        // "randomplay". Comparing whole lists also catches a second marked row.
        QCOMPARE(marked, QStringList{modes.at(write.mode - 60)});
    }
}

void TestProgramMediaControls::raiseBringsBackTheMinimisedPlayer_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("window");
    QTest::newRow("normal window") << false << "QuzoPlyer";
    QTest::newRow("compact player") << true << "CompactSkinB";
}

void TestProgramMediaControls::raiseBringsBackTheMinimisedPlayer()
{
    QFETCH(bool, compact);
    QFETCH(QString, window);
    QVERIFY(startWith({m_first}));
    if (compact)
        QVERIFY(m_program->command(QStringLiteral("SlotMiniApplication")));
    // The same command minimises whichever window is in use; the report has to name the one this
    // row expects before Raise is called.
    QVERIFY(m_program->command(QStringLiteral("SlotMinimizeApplication")));
    QVERIFY(m_program->waitForReport(QStringLiteral("minimised ") + window));
    // Noted after the minimise, so that only a restore caused by Raise can satisfy the wait below.
    const int from = m_program->reports().size();
    QCOMPARE(m_desktop->call(QStringLiteral("Raise"), {}, MediaControlsClient::kRoot).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_program->waitForReport(QStringLiteral("restored ") + window, 10000, from));
    QVERIFY(m_program->windows().filter(QStringLiteral("window ") + window).size() == 1);
}

void TestProgramMediaControls::quitStoresTheStopEvent()
{
    QVERIFY(startWith({m_first}));
    // Switches to the compact player first, which gives the exit a mode to store that the last
    // check can find.
    QVERIFY(m_program->command(QStringLiteral("SlotMiniApplication")));
    QCOMPARE(m_desktop->call(QStringLiteral("Quit"), {}, MediaControlsClient::kRoot).type(), QDBusMessage::ReplyMessage);
    // The program must end through the bus call alone; no quit command is sent through the hooks
    // here.
    QVERIFY(m_program->waitForExit());
    QCOMPARE(m_program->exitCode(), 0);
    const QStringList reports = m_program->reports();
    // Looks only at what follows the start of the exit, so a stop event reported earlier would not
    // count. The anchored pattern below matches the whole line and not longer lines that contain
    // it.
    const QStringList afterQuit = reports.mid(reports.indexOf(QStringLiteral("quitting")));
    QCOMPARE(afterQuit.filter(QRegularExpression(QStringLiteral("^event Stop$"))).size(), 1);
    // As the tray's quit: the mode is kept for the next start.
    QCOMPARE(m_home->setting(QStringLiteral("BE_MAIN/IsMinimode")).toBool(), true);
    QVERIFY2(m_program->foreignLines().isEmpty(), qPrintable(m_program->foreignLines().join(QLatin1Char('\n'))));
}

void TestProgramMediaControls::opensLocalFilesAndRefusesOthers()
{
    QVERIFY(startWith({m_first}));
    QTRY_COMPARE(titleOf(*m_desktop), QStringLiteral("Tide Song"));

    // The refusal has to come back as a D-Bus error with this name, so that the caller learns of
    // it, and not as an empty reply.
    const QDBusMessage refused = m_desktop->call(QStringLiteral("OpenUri"), {QStringLiteral("http://127.0.0.1:9/x.mp3")});
    QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));

    const QDBusMessage opened = m_desktop->call(QStringLiteral("OpenUri"), {QUrl::fromLocalFile(m_second).toString()});
    QCOMPARE(opened.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(titleOf(*m_desktop), QStringLiteral("Second Wave"));
    QCOMPARE(status(*m_desktop), QStringLiteral("Playing"));
    // No report mentions the refused address, not even after the local file was opened and played.
    QCOMPARE(m_program->reports().filter(QStringLiteral("http:")).size(), 0);
}

void TestProgramMediaControls::playsWithoutASessionBus_data()
{
    QTest::addColumn<bool>("gone");
    // No address at all, as on a machine without a desktop session.
    QTest::newRow("no address") << false;
    // An address whose bus has gone.
    QTest::newRow("bus gone") << true;
}

void TestProgramMediaControls::playsWithoutASessionBus()
{
    QFETCH(bool, gone);
    QProcessEnvironment env;
    if (gone)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_home->path() + QStringLiteral("/no-bus-here"));
    // Built directly and not through startWith, which would pass on the address of the private bus
    // and wait for media controls that cannot appear here.
    m_program = std::make_unique<ProgramProcess>(*m_home, QStringList{m_first}, env);
    QVERIFY(m_program->startAndWaitReady());
    // With no bus to ask, the skin's button and the Dock item are what show that the song plays.
    QTRY_COMPARE(playButton(*m_program), QStringLiteral("checked"));
    QTRY_COMPARE(dockPlayItem(*m_program), QStringLiteral("暂停"));
    const QStringList said = m_program->errorLines().filter(QStringLiteral("session bus"));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QLatin1String("Harmovo: no session bus;")), qPrintable(said.first()));
    QVERIFY(m_program->quit());
    QCOMPARE(m_program->exitCode(), 0);
    // Counted again after the exit: the one message from the start must remain the only one, with
    // nothing added while shutting down.
    QCOMPARE(m_program->errorLines().filter(QStringLiteral("session bus")).size(), 1);
}

HARMOVO_TEST_MAIN(TestProgramMediaControls)

#include "tst_mediacontrols.moc"
