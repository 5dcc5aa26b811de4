// The stream cache: file names, the file format, saving and loading, and
// the damaged files that must not pass for a song.

#include "app/core/AppPaths.h"
#include "app/core/engine/MusicCacheMgr.h"
#include "app/core/engine/MusicFileIO.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Saves and loads songs by URL through the one cache manager and compares the results with the
// bytes on disk. Tests find a song's file through fileOf, then read it raw to check what was saved
// or write it raw to check what will load. The manager and its folder are shared by the tests, so
// init empties the folder before each run and file counts can be exact. A failed save must leave
// earlier files as they were, and a failed load must leave the caller's buffer empty.
class MusicCacheTest : public QObject
{
    Q_OBJECT

private:
    // Points to the shared manager, fetched in initTestCase; the test does not own or delete it.
    MusicCacheMgr *cache = nullptr;

    static QString fileOf(const QString &url)
    {
        return MusicFileIO::pathOf(QString::fromLatin1(MusicCacheMgr::cryptFileName(url)));
    }

    // A file that cannot be opened reads as empty, the same as a file of zero bytes.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file is closed when the helper returns, so the bytes are flushed before a test loads
    // them.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

private slots:
    void initTestCase()
    {
        // The folders must exist before the first save, because saving does not create a missing
        // one (see saveFailsWithoutTheFolder).
        QVERIFY(AppPaths::ensureFolders());
        cache = MusicCacheMgr::getMusCacheMgrPtr();
        QCOMPARE(MusicCacheMgr::getMusCacheMgrPtr(), cache);
        QCOMPARE(MusicFileIO::MUSIC_DIR(), AppPaths::cacheDir());
    }

    // Qt Test calls this before each test function and each data row, so no file carries over from
    // one row to the next.
    void init()
    {
        QDir dir(MusicFileIO::MUSIC_DIR());
        for (const QString &name : dir.entryList(QDir::Files))
            dir.remove(name);
    }

    void namesTheFileByTheUrlsDigest()
    {
        const QString url = QStringLiteral("http://127.0.0.1/music/song.mp3");
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(QString::fromLatin1(MusicCacheMgr::cryptFileName(url))).hasMatch());
        // The known MD5 digest of "abc". It pins the name to the plain URL text with nothing
        // added; a different scheme would orphan files already cached.
        QCOMPARE(MusicCacheMgr::cryptFileName(QStringLiteral("abc")), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
        QVERIFY(fileOf(url).endsWith(QLatin1String(".qmcf")));
        // URLs that differ in case are two songs.
        QVERIFY(cache->SavaMusic(QStringLiteral("http://h/A.mp3"), "one"));
        QVERIFY(cache->SavaMusic(QStringLiteral("http://h/a.mp3"), "two"));
        QByteArray out;
        QVERIFY(cache->LoadMusic(QStringLiteral("http://h/A.mp3"), out));
        QCOMPARE(out, QByteArray("one"));
        QVERIFY(cache->LoadMusic(QStringLiteral("http://h/a.mp3"), out));
        QCOMPARE(out, QByteArray("two"));
        QCOMPARE(QDir(MusicFileIO::MUSIC_DIR()).entryList(QDir::Files).size(), 2);
    }

    void writesTheFileFormat()
    {
        const QString url = QStringLiteral("http://h/bytes");
        QVERIFY(cache->SavaMusic(url, QByteArray("\x01\x02\xFF", 3)));
        // A tag, then little-endian 32-bit numbers, the first being the body length (3), then the
        // body with each bit inverted: 01 becomes fe, 02 becomes fd and ff becomes 00.
        QCOMPARE(readFile(fileOf(url)).toHex(' '),
                 QByteArray("51 4d 43 46 03 00 00 00 10 00 00 00 01 00 00 00 fe fd 00"));
        QVERIFY(cache->IsExist(url));
        // Starts with old content to show that loading replaces the buffer and does not append to
        // it.
        QByteArray out("stale");
        QVERIFY(cache->LoadMusic(url, out));
        QCOMPARE(out, QByteArray("\x01\x02\xFF", 3));
    }

    void savingAgainKeepsTheSecondBody()
    {
        const QString url = QStringLiteral("http://h/twice");
        // The first body is much longer than the second, so any tail left from it would show up.
        QVERIFY(cache->SavaMusic(url, QByteArray(5000, 'a')));
        QVERIFY(cache->SavaMusic(url, "second"));
        QByteArray out;
        QVERIFY(cache->LoadMusic(url, out));
        QCOMPARE(out, QByteArray("second"));
        // Exactly one file, under its final name: saving must leave no temporary file behind.
        QCOMPARE(QDir(MusicFileIO::MUSIC_DIR()).entryList(QDir::Files), QStringList{QFileInfo(fileOf(url)).fileName()});
    }

    void refusesToSaveNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty url") << QString() << QByteArray("song");
        QTest::newRow("empty data") << QStringLiteral("http://h/empty") << QByteArray();
    }

    void refusesToSaveNothing()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, data);
        QVERIFY(!cache->SavaMusic(url, data));
        QVERIFY(QDir(MusicFileIO::MUSIC_DIR()).entryList(QDir::Files).isEmpty());
    }

    void aShortWriteFailsAndKeepsTheOldFile()
    {
        const QString url = QStringLiteral("http://h/full-disk");
        QVERIFY(cache->SavaMusic(url, "old song"));
        const QByteArray before = readFile(fileOf(url));
        {
            // The 8000-byte body crosses the 4096-byte limit part way through. The braces end the
            // limit before the checks below, which need the old file intact byte for byte.
            HarmovoTest::FileSizeLimit limit(4096);  // the disk fills up mid-song
            QVERIFY(!cache->SavaMusic(url, QByteArray(8000, 'x')));
        }
        QCOMPARE(readFile(fileOf(url)), before);
        QByteArray out;
        QVERIFY(cache->LoadMusic(url, out));
        QCOMPARE(out, QByteArray("old song"));
    }

    void saveFailsWithoutTheFolder()
    {
        QVERIFY(QDir(MusicFileIO::MUSIC_DIR()).removeRecursively());
        QVERIFY(!cache->SavaMusic(QStringLiteral("http://h/nowhere"), "song"));
        // Puts the folder back, since the tests that follow write into it.
        QVERIFY(QDir().mkpath(MusicFileIO::MUSIC_DIR()));
    }

    void loadsOnlyWholeCacheFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QByteArray>("body");
        // The header of a three-byte body, so a file loads only with exactly three bytes after it:
        // the rows with two and four fail.
        const QByteArray header = QByteArray::fromHex("514d43460300000010000000" "01000000");
        QTest::newRow("whole") << header + QByteArray::fromHex("fefd00") << true << QByteArray("\x01\x02\xFF", 3);
        // A length of 0 with no body is a whole file and loads as an empty song, although
        // SavaMusic refuses to write one.
        QTest::newRow("header only, length 0") << QByteArray::fromHex("514d4346000000001000000001000000") << true
                                                << QByteArray();
        QTest::newRow("wrong tag") << QByteArray("QMCX") + header.mid(4) + QByteArray::fromHex("fefd00") << false
                                   << QByteArray();
        QTest::newRow("truncated body") << header + QByteArray::fromHex("fefd") << false << QByteArray();
        QTest::newRow("longer body") << header + QByteArray::fromHex("fefd0000") << false << QByteArray();
        QTest::newRow("shorter than a header") << QByteArray("QMCF\x03") << false << QByteArray();
        QTest::newRow("empty file") << QByteArray("") << false << QByteArray();
    }

    void loadsOnlyWholeCacheFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, loads);
        QFETCH(QByteArray, body);
        const QString url = QStringLiteral("http://h/loaded");
        writeFile(fileOf(url), file);
        // IsExist only says that the file is there; it is true for the damaged rows too, and
        // LoadMusic decides whether the content counts.
        QVERIFY(cache->IsExist(url));
        QByteArray out("stale");
        QCOMPARE(cache->LoadMusic(url, out), loads);
        QCOMPARE(out, body);
    }

    // With no file at all, the load fails and still clears the old content of the buffer.
    void missingFileDoesNotLoad()
    {
        QByteArray out("stale");
        QVERIFY(!cache->IsExist(QStringLiteral("http://h/never")));
        QVERIFY(!cache->LoadMusic(QStringLiteral("http://h/never"), out));
        QVERIFY(out.isEmpty());
    }
};

HARMOVO_TEST_MAIN_CORE(MusicCacheTest)
#include "tst_MusicCache.moc"
