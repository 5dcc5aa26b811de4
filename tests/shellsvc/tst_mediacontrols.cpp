// The desktop's media controls: the bus object's rules for seeks, opened
// URIs and change announcements, the name it takes, and how the player's
// state and play modes map onto what the desktop sees. The program's own
// wiring is driven end to end in tests/program/tst_mediacontrols.

#include "app/shell/DesktopMediaState.h"
#include "platform/dock/MediaControlsAdaptors.h"
#include "platform/dock/PlatformMediaControls.h"
#include "tests/common/MediaControlsClient.h"
#include "tests/common/PrivateSessionBus.h"
#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Tests the play mode and track mapping by direct calls, and the bus object by publishing it on a
// private bus and talking to it as a desktop would. A bus test usually calls publish(), sets the
// player's state through the setters, sends a call or a property write from the client, and reads
// from signal spies what the controls ask of the player. Times are milliseconds on the player's
// side and microseconds on the bus. The bus address has to be in the environment before the
// session bus is first used, and cleanup() drops the client and the controls after each test.
// These declarations let the two enums be used as test columns and read back from variants.
Q_DECLARE_METATYPE(PlatformMediaControls::Loop)
Q_DECLARE_METATYPE(PlatformMediaControls::Playback)

namespace {

using Controls = PlatformMediaControls;
using Loop = PlatformMediaControls::Loop;
using Playback = PlatformMediaControls::Playback;

// The key tells one song from another. The default length of 200 seconds is the limit that the
// SetPosition test goes past by one microsecond.
Controls::Track song(const QString &key, qint64 lengthMs = 200000)
{
    Controls::Track track;
    track.key = key;
    track.title = QStringLiteral("Title ") + key;
    track.lengthMs = lengthMs;
    return track;
}

} // namespace

class TestMediaControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void playModesShowAsLoopAndShuffle_data();
    void playModesShowAsLoopAndShuffle();
    void writesChooseAPlayMode_data();
    void writesChooseAPlayMode();
    void songsBecomeTracks();

    void takesItsNameOrAnInstanceName();
    void identityFollowsTheDesktopEntry();
    void seekStaysInsideTheSong_data();
    void seekStaysInsideTheSong();
    void setPositionOnlyForTheCurrentSong();
    void opensLocalFilesOnly_data();
    void opensLocalFilesOnly();
    void changesAreAnnouncedOncePerTurn();
    void commandsNeedASong();

private:
    // Publishes new controls under the name and connects a client to them.
    bool publish(const QString &name);

    // Declared first and so destroyed last, which keeps the bus running until the connections and
    // the controls are gone.
    std::unique_ptr<PrivateSessionBus> m_bus;
    // A plain second connection, used to occupy a name and to ask the bus which names are taken.
    std::unique_ptr<QDBusConnection> m_client;
    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<MediaControlsClient> m_desktop;
};

void TestMediaControls::initTestCase()
{
    // Needed for the spy on loopRequested to record its argument.
    qRegisterMetaType<PlatformMediaControls::Loop>();
    // A bus of its own keeps the tests away from the players and controls of the desktop they run
    // on.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    // Before the first use of the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    // Connects by address under its own connection name, so it is a separate peer on the bus and
    // can compete with the controls for a name.
    m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("client")));
    QVERIFY(m_client->isConnected());
}

void TestMediaControls::cleanup()
{
    // The client goes before the controls it talks to.
    m_desktop.reset();
    m_controls.reset();
}

// ---- the player's state as the desktop sees it

void TestMediaControls::playModesShowAsLoopAndShuffle_data()
{
    // Modes 60 to 63 each map to a pair of loop and shuffle. List loop and random share
    // Loop::Playlist, so only the shuffle flag tells them apart.
    QTest::addColumn<int>("mode");
    QTest::addColumn<Loop>("loop");
    QTest::addColumn<bool>("shuffle");
    QTest::newRow("single loop") << 60 << Loop::Track << false;
    QTest::newRow("list loop") << 61 << Loop::Playlist << false;
    QTest::newRow("in order") << 62 << Loop::None << false;
    // The shuffle order repeats without end.
    QTest::newRow("random") << 63 << Loop::Playlist << true;
}

void TestMediaControls::playModesShowAsLoopAndShuffle()
{
    QFETCH(int, mode);
    QFETCH(Loop, loop);
    QFETCH(bool, shuffle);
    QCOMPARE(DesktopMediaState::loopOf(mode), loop);
    QCOMPARE(DesktopMediaState::shuffleOf(mode), shuffle);
}

void TestMediaControls::writesChooseAPlayMode_data()
{
    // The column "mode" is the play mode before the write and "chosen" the one after it.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("write");  // "loop None|Track|Playlist" or "shuffle on|off"
    QTest::addColumn<int>("chosen");
    QTest::newRow("none from list loop") << 61 << "loop None" << 62;
    QTest::newRow("track from in order") << 62 << "loop Track" << 60;
    QTest::newRow("playlist from single loop") << 60 << "loop Playlist" << 61;
    // Random already reads as Playlist, so writing that value must not switch the shuffle off.
    QTest::newRow("playlist keeps random") << 63 << "loop Playlist" << 63;
    // No mode joins shuffle with a single loop or with no loop, so writing Track or None has to
    // leave random.
    QTest::newRow("track ends random") << 63 << "loop Track" << 60;
    QTest::newRow("none ends random") << 63 << "loop None" << 62;
    // The single loop is lost here: afterwards the loop reads as Playlist, because that is what
    // random shows.
    QTest::newRow("shuffle on from single loop") << 60 << "shuffle on" << 63;
    // Falls back to list loop, which keeps the Playlist value that the desktop saw during random.
    QTest::newRow("shuffle off from random") << 63 << "shuffle off" << 61;
    // Switching off a shuffle that isn't on leaves the mode alone, and doesn't move it to 61 as
    // from random.
    QTest::newRow("shuffle off keeps in order") << 62 << "shuffle off" << 62;
    QTest::newRow("shuffle on keeps random") << 63 << "shuffle on" << 63;
}

void TestMediaControls::writesChooseAPlayMode()
{
    QFETCH(int, mode);
    QFETCH(QString, write);
    QFETCH(int, chosen);
    // Takes what follows the first space: "loop None" gives "None" and "shuffle on" gives "on".
    const QString value = write.section(QLatin1Char(' '), 1);
    int result;
    if (write.startsWith(QLatin1String("loop"))) {
        const Loop loop = value == QLatin1String("None") ? Loop::None
            : value == QLatin1String("Track")            ? Loop::Track
                                                         : Loop::Playlist;
        result = DesktopMediaState::modeForLoop(mode, loop);
    } else {
        result = DesktopMediaState::modeForShuffle(mode, value == QLatin1String("on"));
    }
    QCOMPARE(result, chosen);
    // What the desktop wrote is what it reads back.
    if (write.startsWith(QLatin1String("loop")))
        QCOMPARE(MediaPlayerAdaptor::loopText(DesktopMediaState::loopOf(result)), value);
    else
        QCOMPARE(DesktopMediaState::shuffleOf(result), value == QLatin1String("on"));
}

void TestMediaControls::songsBecomeTracks()
{
    // The file has to exist, since a path naming no file is dropped. Its content needn't be a
    // picture: the four letters written here are enough.
    const QString picture = HarmovoTest::scratchDir(QStringLiteral("art")) + QStringLiteral("/pic.jpg");
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();

    MusicInfoNode local;
    local.src = QStringLiteral("/music/a b.mp3");
    local.Title = QStringLiteral("Tide");
    local.Artist = QStringLiteral("歌手");
    local.Album = QStringLiteral("Shore");
    local.duration = 61000;
    local.picturePath = picture;
    // The song's own 61000 ms must win over the engine's 99000 ms given here.
    Controls::Track track = DesktopMediaState::trackOf(local, 99000);
    QCOMPARE(track.title, QStringLiteral("Tide"));
    QCOMPARE(track.artists, QStringList{QStringLiteral("歌手")});
    QCOMPARE(track.album, QStringLiteral("Shore"));
    QCOMPARE(track.localFile, local.src);
    QCOMPARE(track.lengthMs, qint64(61000));
    QCOMPARE(track.artFile, picture);

    // A streamed song has no file; its length comes from the engine until
    // the list knows it; a picture path naming no file is no picture.
    MusicInfoNode online = local;
    online.src = QStringLiteral("http://127.0.0.1/song.mp3");
    online.online = true;
    online.duration = 0;
    // An empty artist must give an empty list, not a list holding one empty text.
    online.Artist.clear();
    online.picturePath = picture + QStringLiteral(".gone");
    track = DesktopMediaState::trackOf(online, 99000);
    QVERIFY(track.localFile.isEmpty());
    QVERIFY(track.artists.isEmpty());
    QCOMPARE(track.lengthMs, qint64(99000));
    QVERIFY(track.artFile.isEmpty());
    // The two songs share title and album but not their source, and must not pass for the same
    // track.
    QVERIFY(track.key != DesktopMediaState::trackOf(local, 0).key);

    // No source is no song.
    QVERIFY(DesktopMediaState::trackOf(MusicInfoNode(), 5000).key.isEmpty());
}

// ---- the bus object

bool TestMediaControls::publish(const QString &name)
{
    m_desktop.reset();
    m_controls = std::make_unique<Controls>();
    // On failure m_desktop stays null, so callers check the result before they use it.
    if (!m_controls->publish(name))
        return false;
    // Uses the name really taken, which is not the one asked for when that was already held.
    m_desktop = std::make_unique<MediaControlsClient>(m_bus->address(), m_controls->busName());
    return m_desktop->isConnected();
}

void TestMediaControls::takesItsNameOrAnInstanceName()
{
    // Someone holds the plain name: the player takes MPRIS's instance name.
    const QString name = QStringLiteral("taken%1").arg(QCoreApplication::applicationPid());
    const QString plain = QStringLiteral("org.mpris.MediaPlayer2.") + name;
    // Held by another connection, so the controls find the plain name occupied.
    QVERIFY(m_client->registerService(plain));
    m_controls = std::make_unique<Controls>();
    QVERIFY(m_controls->publish(name));
    // With process id 4242 the name would be org.mpris.MediaPlayer2.taken4242.instance4242.
    QCOMPARE(m_controls->busName(), plain + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(m_client->interface()->isServiceRegistered(m_controls->busName()));

    // Gone with the object.
    const QString held = m_controls->busName();
    m_controls.reset();
    // The controls and this client are separate connections, so the bus may still list the name
    // for a moment. The check is repeated until it is gone.
    QTRY_VERIFY(!m_client->interface()->isServiceRegistered(held));
    // The client lives on through the later tests, so the name is given back by hand.
    m_client->unregisterService(plain);
}

void TestMediaControls::identityFollowsTheDesktopEntry()
{
    QVERIFY(publish(QStringLiteral("identity")));
    QCOMPARE(m_controls->busName(), QStringLiteral("org.mpris.MediaPlayer2.identity"));

    // Needs HARMOVO_SOURCE_DIR in the environment. Unset, it reads as empty, and the path would
    // start at the root directory.
    QFile entry(qEnvironmentVariable("HARMOVO_SOURCE_DIR") + QStringLiteral("/app/shell/harmovo.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString name;
    QStringList types;
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        // A translated entry such as "Name[zh]=" doesn't match, so only the plain name is
        // compared.
        if (line.startsWith(QLatin1String("Name=")))
            name = line.mid(5);
        // Desktop entries may end the list with a semicolon, which would otherwise add an empty
        // type.
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    // These properties belong to the root interface, so kRoot is passed, unlike for the player
    // properties in the other tests.
    QCOMPARE(m_desktop->property(QStringLiteral("Identity"), MediaControlsClient::kRoot).toString(), name);
    QCOMPARE(m_desktop->property(QStringLiteral("SupportedMimeTypes"), MediaControlsClient::kRoot).toStringList(), types);
    QCOMPARE(m_desktop->property(QStringLiteral("DesktopEntry"), MediaControlsClient::kRoot).toString(), QStringLiteral("harmovo"));
    QCOMPARE(m_desktop->property(QStringLiteral("SupportedUriSchemes"), MediaControlsClient::kRoot).toStringList(),
             QStringList{QStringLiteral("file")});
}

void TestMediaControls::seekStaysInsideTheSong_data()
{
    QTest::addColumn<Playback>("playback");
    QTest::addColumn<qint64>("lengthMs");
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<QString>("outcome");  // "seek <ms>", "next" or "none"
    // The song stands at 10 s.
    QTest::newRow("forward") << Playback::Playing << qint64(60000) << qint64(5000) << "seek 15000";
    // 10000 - 30000 is -20000, which is held at 0 rather than refused.
    QTest::newRow("back past the start") << Playback::Playing << qint64(60000) << qint64(-30000) << "seek 0";
    // 10000 + 50000 is exactly the length and still a seek; one millisecond more, in the next row,
    // moves on to the next song. Being paused doesn't prevent seeking.
    QTest::newRow("to the very end") << Playback::Paused << qint64(60000) << qint64(50000) << "seek 60000";
    QTest::newRow("past the end") << Playback::Playing << qint64(60000) << qint64(50001) << "next";
    QTest::newRow("stopped") << Playback::Stopped << qint64(60000) << qint64(5000) << "none";
    // With a length of 0 there is no end to measure against, so nothing is asked, not even the
    // next song.
    QTest::newRow("no length") << Playback::Playing << qint64(0) << qint64(5000) << "none";
}

void TestMediaControls::seekStaysInsideTheSong()
{
    QFETCH(Playback, playback);
    QFETCH(qint64, lengthMs);
    QFETCH(qint64, offsetMs);
    QFETCH(QString, outcome);
    QVERIFY(publish(QStringLiteral("seek")));
    m_controls->setHasSongs(true);
    m_controls->setTrack(song(QStringLiteral("a"), lengthMs));
    m_controls->setPlayback(playback);
    // The controls ask for the position when they need it, and here the answer is always 10
    // seconds.
    m_controls->setPositionReader([] { return qint64(10000); });
    QSignalSpy seeks(m_controls.get(), &Controls::seekRequested);
    QSignalSpy nexts(m_controls.get(), &Controls::nextRequested);

    // The offset goes out in microseconds: 5000 ms is sent as 5000000. A seek that leads to
    // nothing still gets a normal reply, not an error.
    QCOMPARE(m_desktop->call(QStringLiteral("Seek"), {qlonglong(offsetMs * 1000)}).type(), QDBusMessage::ReplyMessage);
    QString got = QStringLiteral("none");
    if (!seeks.isEmpty())
        got = QStringLiteral("seek %1").arg(seeks.first().first().toLongLong());
    else if (!nexts.isEmpty())
        got = QStringLiteral("next");
    QCOMPARE(got, outcome);
    // Catches a seek and a next song asked for together, which the text above would report as a
    // seek alone.
    QCOMPARE(seeks.size() + nexts.size(), outcome == QLatin1String("none") ? 0 : 1);
}

void TestMediaControls::setPositionOnlyForTheCurrentSong()
{
    QVERIFY(publish(QStringLiteral("position")));
    m_controls->setHasSongs(true);
    m_controls->setPlayback(Playback::Playing);
    m_controls->setTrack(song(QStringLiteral("first")));
    const QString firstId = m_controls->trackPath();
    QVERIFY(firstId.startsWith(QLatin1String("/org/harmovo/")));
    // The desktop learns the track id from the metadata and has to send the same one back with
    // SetPosition.
    QCOMPARE(m_desktop->metadata().value(QStringLiteral("mpris:trackid"))
                 .value<QDBusObjectPath>()
                 .path(),
             firstId);
    // A new key gives a new path, which makes the id read before it stale.
    m_controls->setTrack(song(QStringLiteral("second")));
    const QString secondId = m_controls->trackPath();
    QVERIFY(secondId != firstId);
    QSignalSpy seeks(m_controls.get(), &Controls::seekRequested);

    // The length of 200000 ms is 200000000 microseconds, so the third position is one past the
    // end. Unlike Seek, SetPosition neither clamps a position before the start nor skips to the
    // next song beyond the end.
    const struct
    {
        QString id;
        qlonglong us;
    } calls[] = {
        {firstId, 5000000},          // the song before: stale
        {secondId, -1},              // before the start
        {secondId, 200000001},       // past the end
        {secondId, 7000000},         // the one that counts
    };
    for (const auto &c : calls)
        QCOMPARE(m_desktop->call(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(c.id)), c.us}).type(),
                 QDBusMessage::ReplyMessage);
    // All four calls were answered, but only the last was acted on: 7000000 microseconds become
    // 7000 ms.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().first().toLongLong(), qint64(7000));

    // A seek the player made is announced, in microseconds.
    QSignalSpy seeked(m_controls.get(), &Controls::seeked);
    m_controls->announceSeek(7000);
    QCOMPARE(seeked.size(), 1);
    QCOMPARE(seeked.first().first().toLongLong(), qint64(7000000));
    // The signal still has to cross the bus to the client, so this waits, while the local spy can
    // be read at once.
    QTRY_COMPARE(m_desktop->seeks, QList<qlonglong>{7000000});
}

void TestMediaControls::opensLocalFilesOnly_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("path");  // empty: refused
    // Percent codes are decoded, so the player gets a usable file name and not a piece of a URI.
    QTest::newRow("file") << "file:///music/a%20b.mp3" << "/music/a b.mp3";
    QTest::newRow("localhost") << "file://localhost/music/c.mp3" << "/music/c.mp3";
    // The path is folded before it is handed on: "/music/../etc/d.mp3" comes out as "/etc/d.mp3".
    QTest::newRow("dots folded") << "file:///music/../etc/d.mp3" << "/etc/d.mp3";
    QTest::newRow("chinese") << "file:///music/%E6%AD%8C.mp3" << "/music/歌.mp3";
    QTest::newRow("http") << "http://127.0.0.1/song.mp3" << "";
    // Only an empty host or localhost means this machine, so a file on another host is refused.
    QTest::newRow("other host") << "file://elsewhere/music/a.mp3" << "";
    QTest::newRow("no scheme") << "music/a.mp3" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("smb") << "smb://server/share/a.mp3" << "";
    // A path that Qt would take for one of the program's own resources.
    QTest::newRow("resource path") << "file::/music/a.mp3" << "";
    QTest::newRow("resource path folded") << "file::q/.." << "";
}

void TestMediaControls::opensLocalFilesOnly()
{
    QFETCH(QString, uri);
    QFETCH(QString, path);
    QVERIFY(publish(QStringLiteral("open")));
    QSignalSpy opened(m_controls.get(), &Controls::openFileRequested);

    const QDBusMessage reply = m_desktop->call(QStringLiteral("OpenUri"), {uri});
    if (path.isEmpty()) {
        // A refusal has to reach the caller as an error, and the player must not hear of it at
        // all.
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
        QVERIFY(opened.isEmpty());
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), path);
    }
}

void TestMediaControls::changesAreAnnouncedOncePerTurn()
{
    QVERIFY(publish(QStringLiteral("changes")));
    // A reference to the client's own list, so announcements that arrive later show up here.
    const QList<QVariantMap> &changes = m_desktop->changes;
    qint64 position = 0;
    // The test moves the song by changing the variable, without calling any setter.
    m_controls->setPositionReader([&position] { return position; });

    // A song starts: stop, song and play in one go are one announcement
    // of the outcome.
    m_controls->setPlayback(Playback::Stopped);
    m_controls->setHasSongs(true);
    m_controls->setTrack(song(QStringLiteral("a")));
    m_controls->setPlayback(Playback::Playing);
    m_controls->setVolume(0.5);
    // The setters above run without a return to the event loop. Waiting here lets it run, and the
    // five calls must come out as a single announcement.
    QTRY_COMPARE(changes.size(), 1);
    const QVariantMap first = changes.first();
    // Stopped was set first and Playing last; only the last value is told.
    QCOMPARE(first.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    QCOMPARE(first.value(QStringLiteral("Volume")).toDouble(), 0.5);
    QCOMPARE(first.value(QStringLiteral("CanPlay")).toBool(), true);
    QCOMPARE(first.value(QStringLiteral("CanSeek")).toBool(), true);
    QCOMPARE(MediaControlsClient::asMap(first.value(QStringLiteral("Metadata"))).value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("Title a"));
    // The position changes all the time, so it isn't announced; a client reads it when it needs
    // it.
    QVERIFY(!first.contains(QStringLiteral("Position")));
    QVERIFY(!first.contains(QStringLiteral("LoopStatus")));

    // The same state again, and the position moving on: nothing.
    m_controls->setTrack(song(QStringLiteral("a")));
    m_controls->setPlayback(Playback::Playing);
    m_controls->setVolume(0.5);
    position = 30000;
    // Shows that nothing arrives, so it waits a fixed time. QTRY_COMPARE would pass at once, as
    // the count is already 1.
    QTest::qWait(200);
    QCOMPARE(changes.size(), 1);
    // Read on demand through the position reader: 30000 ms become 30000000 microseconds.
    QCOMPARE(m_desktop->property(QStringLiteral("Position")).toLongLong(), qlonglong(30000000));

    // One change, one announcement naming only it.
    m_controls->setLoop(Loop::Playlist, true);
    QTRY_COMPARE(changes.size(), 2);
    // One setter carries both values, so both are told together. The keys of a QVariantMap are
    // sorted, which fixes their order here.
    QCOMPARE(changes.last().keys(), (QStringList{QStringLiteral("LoopStatus"), QStringLiteral("Shuffle")}));
    QCOMPARE(changes.last().value(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Playlist"));
}

void TestMediaControls::commandsNeedASong()
{
    QVERIFY(publish(QStringLiteral("commands")));
    QSignalSpy plays(m_controls.get(), &Controls::playPauseRequested);
    QSignalSpy nexts(m_controls.get(), &Controls::nextRequested);
    QSignalSpy volumes(m_controls.get(), &Controls::volumeRequested);
    QSignalSpy loops(m_controls.get(), &Controls::loopRequested);
    QSignalSpy pauses(m_controls.get(), &Controls::pauseRequested);

    // An empty list: the commands do nothing, and the desktop is told so.
    QCOMPARE(m_desktop->property(QStringLiteral("CanPlay")).toBool(), false);
    m_desktop->call(QStringLiteral("PlayPause"));
    m_desktop->call(QStringLiteral("Next"));
    QVERIFY(plays.isEmpty());
    QVERIFY(nexts.isEmpty());

    // Only the flag is set, with no track and no playback state, so this flag alone lets the
    // commands through.
    m_controls->setHasSongs(true);
    m_desktop->call(QStringLiteral("PlayPause"));
    m_desktop->call(QStringLiteral("Next"));
    QCOMPARE(plays.size(), 1);
    QCOMPARE(nexts.size(), 1);

    // Writes: the volume is kept to 0..1, unknown loop texts are ignored,
    // a rate of 0 pauses.
    QVERIFY(m_desktop->setProperty(QStringLiteral("Volume"), 1.5));
    QVERIFY(m_desktop->setProperty(QStringLiteral("Volume"), -0.2));
    // Values out of range are still passed on after being clamped: 1.5 arrives as 1.0 and -0.2 as
    // 0.0.
    QCOMPARE(volumes.size(), 2);
    QCOMPARE(volumes.at(0).first().toDouble(), 1.0);
    QCOMPARE(volumes.at(1).first().toDouble(), 0.0);
    // The result of this write isn't checked; what counts is that the single loop request below
    // comes from "Track".
    m_desktop->setProperty(QStringLiteral("LoopStatus"), QStringLiteral("Forever"));
    QVERIFY(m_desktop->setProperty(QStringLiteral("LoopStatus"), QStringLiteral("Track")));
    QCOMPARE(loops.size(), 1);
    QCOMPARE(loops.first().first().value<Loop>(), Loop::Track);
    // A rate of 0 reaches the player as a pause request, not as a playing speed.
    QVERIFY(m_desktop->setProperty(QStringLiteral("Rate"), 0.0));
    QCOMPARE(pauses.size(), 1);
}

HARMOVO_TEST_MAIN(TestMediaControls)

#include "tst_mediacontrols.moc"
