/*
 * Drives the lyrics, artist picture and random-song clients against a local service and checks the
 * signals they emit, the files they store and the requests that reach the service. A fresh service
 * is started before each test on an emptied data folder, so files and recorded requests belong to
 * one test or data row. The usual path is to prepare the service's answer, attach signal spies,
 * start the download and let the event loop run until a signal arrives. Spies have to exist before
 * the call, because some refusals are emitted before it returns.
 */
#include "app/core/AppPaths.h"
#include "app/lyrics/CLrcPrase.h"
#include "app/online/CommArtistPic.h"
#include "app/online/CommLrc.h"
#include "app/online/CommRand.h"
#include "app/online/OnlineFiles.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <memory>

using HarmovoService::ServiceProtocol;
namespace Paths = HarmovoService::Paths;

namespace {

// Numbers songs from 1 so that a received list can be checked by position. Odd songs have an
// ampersand in the artist, which XML must escape, and even ones have non-ASCII text. Lengths grow
// by 1000, so the last song also tells how many came before it: after 20 songs it is 20000.
std::vector<HarmovoService::Song> songPool(int count)
{
    std::vector<HarmovoService::Song> songs;
    for (int i = 1; i <= count; ++i) {
        HarmovoService::Song song;
        song.libId = std::to_string(i);
        song.title = "Song " + std::to_string(i);
        song.artist = i % 2 ? "Artist & Co" : "歌手";
        song.src = "http://127.0.0.1/song" + std::to_string(i) + ".mp3";
        song.lengthMs = 1000 * i;
        songs.push_back(song);
    }
    return songs;
}

// Mixes Chinese and ASCII text, so comparing stored bytes with it also shows that the UTF-8
// encoding survived the trip.
const QByteArray kLrc = QStringLiteral("[00:01.00]你好\n[00:02.50]world\n").toUtf8();

// A file that can't be opened reads as empty, just as an empty file does. Compare the result with
// non-empty bytes, or a missing file will pass.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDataRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;

private slots:
    // The folder is emptied first, since a lyric or picture left by an earlier test would upset
    // the checks that no file exists. If the service does not start, QVERIFY fails here and Qt
    // Test skips the test function.
    void init()
    {
        QDir(AppPaths::dataDir()).removeRecursively();
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
    }

    // The clients are locals of the test functions, so they are already destroyed when the service
    // goes away here.
    void cleanup()
    {
        m_service.reset();
    }

    void lyricsReplyParsing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("lrc");
        QTest::newRow("plain") << QByteArray("<r><lyric>" + kLrc.toBase64() + "</lyric></r>") << kLrc;
        // The break is inserted after 8 characters, inside the base64 text itself, and more breaks
        // surround it. The parser has to ignore white space in both places, and find the element
        // below the root's direct children.
        QTest::newRow("nested, with line breaks")
            << QByteArray("<r><a><lyric>\n" + kLrc.toBase64().insert(8, "\n ") + "\n</lyric></a></r>") << kLrc;
        // The second element holds different text, so taking the last one or joining both would
        // fail.
        QTest::newRow("first of two")
            << QByteArray("<r><lyric>" + QByteArray("one").toBase64() + "</lyric><lyric>dHdv</lyric></r>")
            << QByteArray("one");
        // The lyric element must lie below the root. Here it is the root, so the result is empty
        // although its text is valid base64.
        QTest::newRow("root alone does not count") << QByteArray("<lyric>b25l</lyric>") << QByteArray();
        QTest::newRow("no lyric element") << QByteArray("<r><text>b25l</text></r>") << QByteArray();
        QTest::newRow("empty lyric") << QByteArray("<r><lyric/></r>") << QByteArray();
        // The lyric element is not closed before its parent, so the document is not well-formed.
        // Text met before the error must not be returned.
        QTest::newRow("bad xml") << QByteArray("<r><lyric>b25l</r>") << QByteArray();
    }
    // Exercises the parser alone: the reply goes straight to the constructor and no request is
    // sent.
    void lyricsReplyParsing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, lrc);
        QCOMPARE(CLrcPrase(reply).getLRC(), lrc);
    }

    // Follows one successful download from the query to the file. The names contain a slash, an
    // ampersand, a hash, a plus and a Chinese character, which break a query or a file path when
    // they are not escaped or replaced.
    void lyricsAreStored()
    {
        m_service->protocol.addLyrics("A/B", "Song & #1 + 张", kLrc.toStdString());
        CommLrc lrc;
        QSignalSpy stored(&lrc, &CommLrc::LRCContent);
        QSignalSpy failed(&lrc, &CommLrc::NetwkError);
        lrc.DownLoadLRC(QStringLiteral("Song & #1 + 张"), QStringLiteral("A/B"), QStringLiteral("77"),
                        QStringLiteral("Al+bum"));
        QTRY_COMPARE(stored.count(), 1);
        const QString path = stored.at(0).at(0).toString();
        QCOMPARE(stored.at(0).at(1).toString(), QStringLiteral("77"));
        // The client must choose the same path as the shared helper, since that is where a later
        // lookup by singer and title would search.
        QCOMPARE(path, OnlineFiles::lyricsPath(QStringLiteral("A/B"), QStringLiteral("Song & #1 + 张")));
        // absolutePath() has no trailing slash while lyricsDir() has one, hence the added
        // character. Equality shows that the slash in the singer's name did not create a
        // subfolder.
        QCOMPARE(QFileInfo(path).absolutePath() + '/', AppPaths::lyricsDir());
        QCOMPARE(readFile(path), kLrc);
        QCOMPARE(failed.count(), 0);

        // The service's decoded parameters must equal what the caller passed. A slash replaced for
        // the file name must still arrive as a slash, and a plus left unescaped could be read as a
        // space.
        const auto rec = m_service->requestsTo(Paths::lyrics).front();
        QCOMPARE(rec.param("songid"), std::string("77"));
        QCOMPARE(QString::fromStdString(rec.param("musicName")), QStringLiteral("Song & #1 + 张"));
        QCOMPARE(rec.param("personName"), std::string("A/B"));
        QCOMPARE(rec.param("albumsName"), std::string("Al+bum"));
    }

    // One non-empty field is enough for a request to be sent. With singer and title both empty,
    // the stored file's name shrinks to the hyphen and the extension.
    void lyricsOnlyAlbum()
    {
        m_service->reply(Paths::lyrics, ServiceProtocol::lyricsDocument(kLrc.toStdString()));
        CommLrc lrc;
        QSignalSpy stored(&lrc, &CommLrc::LRCContent);
        lrc.DownLoadLRC(QString(), QString(), QString(), QStringLiteral("Album"));
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(QFileInfo(stored.at(0).at(0).toString()).fileName(), QStringLiteral("-.lrc"));
    }

    // Each row ends in the same single failure signal, whether the service sends an unusable body
    // with status 200, an error status or no answer.
    void noLyrics_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::newRow("no lyric element") << QByteArray("<result/>") << 200 << false;
        QTest::newRow("bad xml") << QByteArray("<result><lyric>") << 200 << false;
        QTest::newRow("empty body") << QByteArray() << 200 << false;
        QTest::newRow("500") << QByteArray("<result/>") << 500 << false;
        QTest::newRow("hang ended by the time-out") << QByteArray() << 200 << true;
    }
    void noLyrics()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, hang);
        m_service->reply(Paths::lyrics, body.toStdString(), status);
        if (hang)
            m_service->hang(Paths::lyrics);
        CommLrc lrc;
        // The time-out must be set before the download starts. At 300 ms it ends the hanging row
        // well within the 5 seconds that QTRY_COMPARE waits by default.
        lrc.setTimeout(300);
        QSignalSpy stored(&lrc, &CommLrc::LRCContent);
        QSignalSpy failed(&lrc, &CommLrc::NetwkError);
        lrc.DownLoadLRC(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("5"), QString());
        QTRY_COMPARE(failed.count(), 1);
        // QTRY_COMPARE stops at the first signal, so a repeated one would go unnoticed without
        // this extra turn of the event loop.
        QTest::qWait(100);
        QCOMPARE(failed.count(), 1); // once, not twice
        QCOMPARE(failed.at(0), QVariantList({QStringLiteral("No Lrc"), QStringLiteral("5")}));
        QCOMPARE(stored.count(), 0);
        QVERIFY(!QFileInfo::exists(OnlineFiles::lyricsPath(QStringLiteral("S"), QStringLiteral("T"))));
    }

    // A call with four empty fields is answered before it returns: the count is checked straight
    // after it, with no event loop in between. The signal carries the id of the request before it,
    // here 8, and not the empty id just passed.
    void lyricsAllEmptyAnswerAtOnce()
    {
        CommLrc lrc;
        QSignalSpy failed(&lrc, &CommLrc::NetwkError);
        m_service->reply(Paths::lyrics, ServiceProtocol::lyricsDocument(kLrc.toStdString()));
        lrc.DownLoadLRC(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("8"), QString());
        // Waits until the service has the first request, so that the count of 1 at the end proves
        // the empty call added none.
        QTRY_COMPARE(m_service->requestsTo(Paths::lyrics).size(), size_t(1));
        lrc.DownLoadLRC(QString(), QString(), QString(), QString());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("8")); // the previous song id
        QTest::qWait(100);
        QCOMPARE(m_service->requestsTo(Paths::lyrics).size(), size_t(1));
    }

    void lyricsFileThatCannotBeWritten()
    {
        m_service->reply(Paths::lyrics, ServiceProtocol::lyricsDocument(kLrc.toStdString()));
        // A folder where the file should go: no write can replace it, not even as root.
        QVERIFY(QDir().mkpath(OnlineFiles::lyricsPath(QStringLiteral("S"), QStringLiteral("T"))));
        // The download itself succeeds here, so the failure comes from storing the file. It is
        // reported through the same signal as a network error, and no path is announced.
        CommLrc lrc;
        QSignalSpy stored(&lrc, &CommLrc::LRCContent);
        QSignalSpy failed(&lrc, &CommLrc::NetwkError);
        lrc.DownLoadLRC(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("5"), QString());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(stored.count(), 0);
    }

    // A newer download replaces the one in progress, whose late result must not reach the
    // listener. The first request would fail after 400 ms, while the second is answered at once.
    void supersededLyricsSayNothing()
    {
        m_service->protocol.addLyrics("S", "second", kLrc.toStdString());
        HarmovoService::Fault slowFailure;
        slowFailure.delayMs = 400;
        slowFailure.status = 500;
        m_service->server.setFault(Paths::lyrics, slowFailure);
        CommLrc lrc;
        QSignalSpy stored(&lrc, &CommLrc::LRCContent);
        QSignalSpy failed(&lrc, &CommLrc::NetwkError);
        lrc.DownLoadLRC(QStringLiteral("first"), QStringLiteral("S"), QStringLiteral("1"), QString());
        // The fault may be cleared only after the first request has arrived, or that request could
        // get a normal answer and the test would prove nothing.
        QTRY_COMPARE(m_service->requestsTo(Paths::lyrics).size(), size_t(1));
        m_service->server.clearFaults();
        lrc.DownLoadLRC(QStringLiteral("second"), QStringLiteral("S"), QStringLiteral("2"), QString());
        QTRY_COMPARE(stored.count(), 1);
        // 600 ms is longer than the 400 ms delay, so a failure of the first request would have
        // shown up by now.
        QTest::qWait(600);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0).at(1).toString(), QStringLiteral("2"));
        QCOMPARE(failed.count(), 0);
    }

    // The singer's name becomes the file name, without an extension and with a slash turned into
    // an underscore. Song id 1 is the exception: its picture goes to 1.jpg whatever the singer. A
    // singer named 1 under another id gets the file 1, so the two do not collide.
    void pictureIsStored_data()
    {
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("singer");
        QTest::addColumn<QString>("file");
        QTest::newRow("singer") << "9" << "Singer" << "Singer";
        QTest::newRow("singer named 1") << "9" << "1" << "1";
        QTest::newRow("slash in the name") << "9" << "AC/DC" << "AC_DC";
        QTest::newRow("advert id") << "1" << "Singer" << "1.jpg";
    }
    void pictureIsStored()
    {
        QFETCH(QString, songId);
        QFETCH(QString, singer);
        QFETCH(QString, file);
        const QByteArray png = OnlineTest::pngBytes();
        // The picture is registered under the singer's name, so AC/DC must reach the service
        // unchanged even though its file is called AC_DC.
        m_service->protocol.addPicture(OnlineTest::str(singer), png.toStdString());
        CommArtistPic pic;
        QSignalSpy stored(&pic, &CommArtistPic::PIC);
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadArtistUrl(songId, QStringLiteral("Title"), singer, QStringLiteral("Album"));
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0).at(0).toString(), AppPaths::pictureDir() + file);
        QCOMPARE(stored.at(0).at(1).toString(), songId);
        // The file must hold the received bytes exactly, which rules out decoding the picture and
        // saving it again.
        QCOMPARE(readFile(AppPaths::pictureDir() + file), png);
        QCOMPARE(failed.count(), 0);
    }

    void noPicture_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::newRow("404") << QByteArray("no picture") << 404 << false;
        // Status 200 is not enough: the body itself has to be a picture, or the error page would
        // be stored under the singer's name.
        QTest::newRow("html with 200") << QByteArray("<html><body>Not found</body></html>") << 200 << false;
        QTest::newRow("empty body") << QByteArray() << 200 << false;
        QTest::newRow("hang ended by the time-out") << QByteArray() << 200 << true;
    }
    // Same pattern as for lyrics: a short time-out for the hanging row, a further wait for a
    // repeated signal, then a check that no file was left.
    void noPicture()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, hang);
        m_service->reply(Paths::artistPicture, body.toStdString(), status, "text/html");
        if (hang)
            m_service->hang(Paths::artistPicture);
        CommArtistPic pic;
        pic.setTimeout(300);
        QSignalSpy stored(&pic, &CommArtistPic::PIC);
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadArtistUrl(QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTRY_COMPARE(failed.count(), 1);
        QTest::qWait(100);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0), QVariantList({QStringLiteral("No PIC"), QStringLiteral("3")}));
        QCOMPARE(stored.count(), 0);
        QVERIFY(!QFileInfo::exists(AppPaths::pictureDir() + "Singer"));
    }

    // Hostile pictures: neither stored nor shown, and refused before they
    // are decoded or held whole.
    void pictureOutsideTheLimits_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("declares 60000 x 60000") << OnlineTest::pngDeclaring(60000, 60000);
        // One column past the limit: 4097 x 4096 is 16,781,312 pixels, where 4096 x 4096 gives
        // 16,777,216 and is accepted.
        QTest::newRow("declares 4097 x 4096") << OnlineTest::pngDeclaring(4097, 4096);
        // The picture is valid and small in pixels. With kMaxBytes of padding the total exceeds
        // the cap by the picture's own length, so size alone causes the refusal.
        QTest::newRow("valid, then padding past the cap")
            << OnlineTest::pngBytes() + QByteArray(int(CommArtistPic::kMaxBytes), '\0');
    }
    // Passes the same bytes through three entrances: the check on bytes in memory, a download, and
    // the check on a file already on disk.
    void pictureOutsideTheLimits()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!CommArtistPic::acceptable(body));
        m_service->protocol.addPicture("Singer", body.toStdString());
        CommArtistPic pic;
        QSignalSpy stored(&pic, &CommArtistPic::PIC);
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadArtistUrl(QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTRY_VERIFY(failed.count() >= 1);
        QCOMPARE(failed.at(0), QVariantList({QStringLiteral("No PIC"), QStringLiteral("3")}));
        QCOMPARE(stored.count(), 0);
        QVERIFY(!QFileInfo::exists(AppPaths::pictureDir() + "Singer"));
        // The same bytes stored by an earlier version count as no picture.
        const QString kept = AppPaths::pictureDir() + "Kept";
        // The data folder was emptied before the test and the refused download need not have
        // created the picture folder, so it is made here. Opening a file does not create its
        // parent.
        QDir().mkpath(AppPaths::pictureDir());
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        QVERIFY(!CommArtistPic::acceptableFile(kept));
        QFile::remove(kept);
    }

    // A reply far over the cap is cut off while it arrives, not read whole.
    void aLongPictureReplyIsCutOff()
    {
        m_service->protocol.addPicture("Singer", std::string(64 * 1024 * 1024, 'x'));
        HarmovoService::Fault paced;
        paced.throttleBytesPerSec = 8 * 1024 * 1024; // 8 s for the whole
        m_service->server.setFault(Paths::artistPicture, paced);
        CommArtistPic pic;
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadArtistUrl(QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        // In 4 seconds at 8 MiB per second about 32 of the 64 MiB can arrive. A client that waited
        // for the whole reply would still be reading, so a signal by then means it gave up early.
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 4000);
        QVERIFY(!QFileInfo::exists(AppPaths::pictureDir() + "Singer"));
    }

    // The limits let an ordinary photo and one at the pixel limit through.
    void picturesWithinTheLimits()
    {
        QVERIFY(CommArtistPic::acceptable(OnlineTest::pngBytes()));
        // One bit per pixel keeps this image near 2 MiB in memory, and an even surface compresses
        // well. It reaches the pixel limit while its PNG stays below the byte cap, so only one
        // limit is tested at its edge.
        QImage edge(4096, 4096, QImage::Format_Mono);
        // QImage leaves new pixels uninitialised. Without the fill the content, and with it the
        // compressed size, could differ between runs.
        edge.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(edge.save(&buffer, "PNG"));
        QVERIFY(CommArtistPic::acceptable(bytes));
        const QString kept = AppPaths::pictureDir() + "Edge";
        QDir().mkpath(AppPaths::pictureDir());
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(CommArtistPic::acceptableFile(kept));
        QFile::remove(kept);
    }

    // These names cannot serve as a file name: one is empty and the others mean the folder itself
    // and its parent.
    void singerThatNamesNoFile_data()
    {
        QTest::addColumn<QString>("singer");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }
    void singerThatNamesNoFile()
    {
        CommArtistPic pic;
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        QFETCH(QString, singer);
        pic.DownloadArtistUrl(QStringLiteral("3"), QStringLiteral("T"), singer, QString());
        // Checked before the event loop runs, so the refusal must come from within the call. The
        // wait that follows gives a wrongly sent request time to reach the service.
        QCOMPARE(failed.count(), 1);
        QTest::qWait(50);
        QVERIFY(m_service->requestsTo(Paths::artistPicture).empty());
    }

    void pictureFileThatCannotBeWritten()
    {
        m_service->protocol.addPicture("Singer", OnlineTest::pngBytes().toStdString());
        // A folder takes the place of the file, so the picture arrives intact but cannot be
        // stored. That must end in NoPIC, with no path announced.
        QVERIFY(QDir().mkpath(AppPaths::pictureDir() + "Singer"));
        CommArtistPic pic;
        QSignalSpy stored(&pic, &CommArtistPic::PIC);
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadArtistUrl(QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("Singer"), QString());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(stored.count(), 0);
    }

    // The advert picture is fetched from a full URL instead of a singer's name, and is reported
    // with the fixed id 1 and its own path.
    void advertPictureFromItsUrl()
    {
        m_service->server.serveBytes("/ad.png", OnlineTest::pngBytes().toStdString(), "image/png");
        CommArtistPic pic;
        QSignalSpy stored(&pic, &CommArtistPic::PIC);
        pic.DownloadADUrl(QUrl(OnlineTest::host(m_service->server) + "/ad.png"));
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0), QVariantList({OnlineFiles::advertPicturePath(), QStringLiteral("1")}));

        // This spy is attached after the first download, so it counts the second call alone. A
        // file URL is refused before the call returns.
        QSignalSpy failed(&pic, &CommArtistPic::NoPIC);
        pic.DownloadADUrl(QUrl(QStringLiteral("file:///etc/passwd")));
        QCOMPARE(failed.count(), 1);
    }

    // The rows lie on both sides of the requested number: 1 song for 20 asked gives 1, and 25
    // songs for 20 asked gives 20.
    void freeListenList_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("asked");
        QTest::newRow("one") << 1 << 20;
        QTest::newRow("twenty") << 25 << 20;
    }
    void freeListenList()
    {
        QFETCH(int, pool);
        QFETCH(int, asked);
        m_service->protocol.setSongs(songPool(pool));
        CommRand rand;
        QSignalSpy received(&rand, &CommRand::ReadFinish);
        QSignalSpy failed(&rand, &CommRand::NetwkError);
        rand.DownRandMusicLst(QStringLiteral("cn"), asked);
        QTRY_COMPARE(received.count(), 1);
        const auto songs = received.at(0).at(0).value<QList<MB::MusicInfor>>();
        QCOMPARE(songs.size(), qMin(pool, asked));
        QCOMPARE(songs.at(0).libID, QStringLiteral("1"));
        QCOMPARE(songs.at(0).Title, QStringLiteral("Song 1"));
        QCOMPARE(songs.at(0).Artist, QStringLiteral("Artist & Co"));
        QCOMPARE(songs.at(0).src, QStringLiteral("http://127.0.0.1/song1.mp3"));
        // Checks order and count together: with 20 songs the last must be number 20, with length
        // 20000.
        QCOMPARE(songs.last().length, 1000 * songs.size());
        QCOMPARE(failed.count(), 0);
        const auto rec = m_service->requestsTo(Paths::freeListen).front();
        QCOMPARE(rec.param("color"), std::string("cn"));
        QCOMPARE(rec.param("num"), std::string(std::to_string(asked)));
    }

    // Builds the address without sending anything. An empty colour keeps its key with no value
    // instead of being dropped from the query.
    void freeListenUrl()
    {
        CommRand rand;
        const QUrl url = rand.GetMusicUrl(QString(), 20);
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 OnlineTest::host(m_service->server) + "/miniportal2/anyListenAction!obtainAnyListen.action?color=&num=20");
    }

    // A reply that arrives with status 200 but yields no song is silent, even when it is
    // malformed: neither the list nor the error signal is emitted. A caller cannot wait for one of
    // them to learn that the request ended.
    void freeListenWithoutSongs_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no song") << QByteArray(ServiceProtocol::songsDocument({}).c_str());
        QTest::newRow("bad xml") << QByteArray("<playlist><songs><song>");
        QTest::newRow("html page") << QByteArray("<html><body>busy</body></html>");
        QTest::newRow("empty body") << QByteArray();
    }
    void freeListenWithoutSongs()
    {
        QFETCH(QByteArray, body);
        m_service->reply(Paths::freeListen, body.toStdString());
        CommRand rand;
        QSignalSpy received(&rand, &CommRand::ReadFinish);
        QSignalSpy failed(&rand, &CommRand::NetwkError);
        rand.DownRandMusicLst(QString(), 20);
        QTRY_COMPARE(m_service->requestsTo(Paths::freeListen).size(), size_t(1));
        // The request's arrival does not mean its reply has been read, so the client gets 200 ms
        // to handle it before silence is checked.
        QTest::qWait(200);
        QCOMPARE(received.count() + failed.count(), 0);
    }

    void freeListenFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::newRow("500") << 500 << false;
        QTest::newRow("hang ended by the time-out") << 0 << true;
    }
    // Unlike a reply without songs, an error status or a time-out is reported, and once. The
    // service does have three songs, so the fault alone causes the failure.
    void freeListenFailures()
    {
        QFETCH(int, status);
        QFETCH(bool, hang);
        m_service->protocol.setSongs(songPool(3));
        HarmovoService::Fault fault;
        fault.status = status;
        fault.hang = hang;
        m_service->server.setFault(Paths::freeListen, fault);
        CommRand rand;
        rand.setTimeout(300);
        QSignalSpy received(&rand, &CommRand::ReadFinish);
        QSignalSpy failed(&rand, &CommRand::NetwkError);
        rand.DownRandMusicLst(QString(), 20);
        QTRY_COMPARE(failed.count(), 1);
        QTest::qWait(100);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(received.count(), 0);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        // The request address contains a question mark before its query, so this also rules out a
        // message that includes the full address.
        QVERIFY(!failed.at(0).at(0).toString().contains('?'));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
HARMOVO_TEST_MAIN_CORE(TestDataRequests)
#include "tst_datarequests.moc"
