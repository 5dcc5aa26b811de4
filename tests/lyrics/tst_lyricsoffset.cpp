// The per-song lyric offsets in LyricsOffset.xml: what is stored, what is
// refused, and what survives a damaged file.

#include "app/core/AppPaths.h"
#include "app/lyrics/LyricsOffSet.h"
#include "app/online/OnlineFiles.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "root: name=text name=text …" of the parsed file; "not XML" when it does
// not parse.
QString parsedFile()
{
    QDomDocument doc;
    if (!doc.setContent(readFile(LyricsOffSet::filePath())))
        return QStringLiteral("not XML");
    QStringList entries;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e.tagName() + QLatin1Char('=') + e.text();
    return doc.documentElement().tagName() + QStringLiteral(": ") + entries.join(QLatin1Char(' '));
}

} // namespace

class LyricsOffsetTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(AppPaths::dataDir()).removeRecursively();
        QVERIFY(AppPaths::ensureFolders());
    }

    void storesOneValuePerSong()
    {
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), 0);
        QVERIFY(!QFile::exists(LyricsOffSet::filePath()));

        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 500));
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), -300));
        QCOMPARE(parsedFile(), QStringLiteral("offset: lyric7=-300"));
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), -300);

        // Songs without an id share one element.
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QString(), 1500));
        QCOMPARE(parsedFile(), QStringLiteral("offset: lyric7=-300 lyric=1500"));
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QString()), 1500);
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("8")), 0);

        const QByteArray bytes = readFile(LyricsOffSet::filePath());
        QVERIFY(!bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("\n <lyric7>"));
    }

    void anElementWithoutTextTakesTheValue()
    {
        QVERIFY(OnlineFiles::write(LyricsOffSet::filePath(), "<offset>\n <lyric7/>\n <lyric9>x</lyric9>\n</offset>\n"));
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("9")), 0);
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 250));
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), 250);
        QCOMPARE(parsedFile(), QStringLiteral("offset: lyric7=250 lyric9=x"));
    }

    // An id that cannot be part of an element name would write a document no
    // later read could parse, and the next write would drop every offset.
    void idsThatNameNoElementAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("blank") << "4 2";
        QTest::newRow("colon") << "a:b";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("markup") << "x><y";
        QTest::newRow("non-ASCII") << QStringLiteral("歌");
    }

    void idsThatNameNoElementAreRefused()
    {
        QFETCH(QString, id);
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 100));
        const QByteArray before = readFile(LyricsOffSet::filePath());
        QVERIFY(!LyricsOffSet::SetLyricsTimeOffset(id, 500));
        QCOMPARE(LyricsOffSet::GetLyricsOffset(id), 0);
        QCOMPARE(readFile(LyricsOffSet::filePath()), before);
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), 100);
    }

    void aDamagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<int>("read");
        QTest::newRow("cut short") << QByteArray("<offset>\n <lyric7>500</lyric7>\n <lyric8>-2") << 0;
        // Well-formed, so the streaming read takes its value; copied as it
        // stands, its indentation alone would take gigabytes.
        QTest::newRow("nested 100,000 deep") << "<offset>\n <lyric7>500</lyric7>\n" + QByteArray("<n>").repeated(100000)
                + QByteArray("</n>").repeated(100000) + "</offset>\n" << 500;
        // The value itself under 300,000 levels: its text is gathered
        // without a call per level.
        QTest::newRow("value nested 300,000 deep") << "<offset>\n <lyric7>" + QByteArray("<n>").repeated(300000) + "-40"
                + QByteArray("</n>").repeated(300000) + "</lyric7>\n</offset>\n" << -40;
    }
    void aDamagedFileIsKeptAside()
    {
        QFETCH(QByteArray, damaged);
        QVERIFY(OnlineFiles::write(LyricsOffSet::filePath(), damaged));
        QTEST(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), "read");
        QCOMPARE(readFile(LyricsOffSet::filePath()), damaged);

        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("9"), -100));
        QCOMPARE(parsedFile(), QStringLiteral("offset: lyric9=-100"));
        QCOMPARE(readFile(LyricsOffSet::filePath() + QStringLiteral(".broken")), damaged);
    }

    // A regular file where the data folder should be: no write can pass it,
    // not even as root. The stored value is untouched once the folder is back.
    void anUnwritableFolderReportsFailure()
    {
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 100));
        const QString folder = QDir(AppPaths::dataDir()).absolutePath();
        const QString aside = folder + QStringLiteral(".aside");
        QVERIFY(QDir().rename(folder, aside));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();

        const bool written = LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("7"), 200);
        QCOMPARE(readFile(folder), QByteArrayLiteral("not a folder"));
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(aside, folder));
        QVERIFY(!written);
        QCOMPARE(LyricsOffSet::GetLyricsOffset(QStringLiteral("7")), 100);
    }
};

HARMOVO_TEST_MAIN_CORE(LyricsOffsetTest)
#include "tst_lyricsoffset.moc"
