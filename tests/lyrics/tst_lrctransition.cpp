// The LRC reader: its fixed-position tag times and the lines it builds, and
// the lyrics back-end answering from the lyrics folder.

#include "app/core/AppPaths.h"
#include "app/lyrics/LRCTransition.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsOffSet.h"
#include "app/online/OnlineFiles.h"
#include "tests/common/TestSupport.h"

#include <QSignalSpy>

namespace {

// "text@start+duration" per line.
QStringList describe(const QList<LRCSentenceNode> &lines)
{
    QStringList out;
    for (const LRCSentenceNode &line : lines)
        out << QStringLiteral("%1@%2+%3").arg(line.text).arg(line.startMs).arg(line.durationMs);
    return out;
}

} // namespace

// Most tests give text straight to the static parser; the last two go through files, first with
// the reader alone and then with LyricsBE. Expected lines are written in the form describe()
// builds, so "A@1000+2500" is A from 1000 ms to 3500 ms.
class LrcTransitionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariants, so custom types must be registered
        // before a spy listens.
        Harmovo::registerInterfaceMetaTypes();
        QVERIFY(AppPaths::ensureFolders());
    }

    void tagTimes_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("ms");
        // Minutes are read at places 0-1, seconds at 3-4 and hundredths at 6-7: 2 * 1000 + 34 * 10
        // = 2340.
        QTest::newRow("mm:ss.xx") << "00:02.34" << 2340;
        QTest::newRow("no hundredths") << "01:02" << 62000;
        // The lone 5 counts as five hundredths, 50 ms, not as half a second.
        QTest::newRow("one digit of hundredths") << "00:05.5" << 5050;
        QTest::newRow("thousandths cut") << "00:05.123" << 5120;
        QTest::newRow("a header") << "ti:Title" << 0;
        // The missing digit shifts the rest: places 0-1 hold "1:" and 3-4 hold "5.", neither a
        // number, so both count as 0.
        QTest::newRow("one-digit minutes") << "1:05.00" << 0;
    }

    void tagTimes()
    {
        QFETCH(QString, tag);
        QFETCH(int, ms);
        QCOMPARE(LRCTransition::MSecString2MSecInt(tag), ms);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A line lasts until the next tag: 3500 - 1000 = 2500, then 7000 - 3500 = 3500. The last
        // tag only supplies an end and gives no line itself.
        QTest::newRow("the last tag closes the line before it")
            << "[00:01.00]A\n[00:03.50]B\n[00:07.00]\n" << QStringList{"A@1000+2500", "B@3500+3500"};
        QTest::newRow("two parts only") << "[00:01.00]A\n[00:03.50]B" << QStringList();
        // The line feed adds an empty third part, enough for the text to be read. B is now the
        // last tag, so it only ends A.
        QTest::newRow("a final line feed") << "[00:01.00]A\n[00:03.50]B\n" << QStringList{"A@1000+2500"};
        QTest::newRow("a bare title line is dropped")
            << "Some title\n[00:01.00]A\n[00:02.00]B\n[00:03.00]\n" << QStringList{"A@1000+1000", "B@2000+1000"};
        // A line at 0 is dropped only when its text is empty; "Hi" in a row below stays at 0.
        QTest::newRow("headers read as empty lines at 0")
            << "[ti:Song]\n[ar:Singer]\n[00:01.00]A\n[00:02.00]\n" << QStringList{"A@1000+1000"};
        // Sorting has to come before the durations are worked out: A lasts 9000 - 2000 = 7000, up
        // to C, which precedes it in the file.
        QTest::newRow("sorted by time")
            << "[00:09.00]C\n[00:02.00]A\n[00:12.00]\n" << QStringList{"A@2000+7000", "C@9000+3000"};
        // The text is repeated for each tag, and each copy ends at the next time in order, here
        // Mid's 3000 and the closing 8000.
        QTest::newRow("several tags on one line")
            << "[00:01.00][00:05.00]Hello\n[00:03.00]Mid\n[00:08.00]\n"
            << QStringList{"Hello@1000+2000", "Mid@3000+2000", "Hello@5000+3000"};
        QTest::newRow("CRLF line ends") << "[00:01.00]A\r\n[00:02.00]B\r\n[00:04.00]\r\n"
                                        << QStringList{"A@1000+1000", "B@2000+2000"};
        QTest::newRow("empty") << "" << QStringList();
        // "by:ab12" holds "2" at the hundredths' places 6-7: 20 ms, above 0.
        QTest::newRow("a header with a digit at a fixed place stays")
            << "[by:ab12]\n[00:01.00]A\n[00:02.00]\n" << QStringList{"@20+980", "A@1000+1000"};
        // The sort must keep file order for equal times; A then gets the duration 0 and B the
        // whole second.
        QTest::newRow("equal times: the earlier file line first")
            << "[00:01.00]A\n[00:01.00]B\n[00:02.00]\n" << QStringList{"A@1000+0", "B@1000+1000"};
        QTest::newRow("no hundredths") << "[00:05]Hi\n[00:07.00]\n" << QStringList{"Hi@5000+2000"};
        QTest::newRow("one-digit minutes read as 0")
            << "[1:05.00]Hi\n[00:07.00]X\n[00:09.00]\n" << QStringList{"Hi@0+7000", "X@7000+2000"};
        // Both tags get the text after the last one. The A in front of the second tag moves its
        // digits off the fixed places, so it reads as 0 and sorts first.
        QTest::newRow("text between two tags is lost")
            << "[00:01.00]A[00:02.00]B\n[00:03.00]\n" << QStringList{"B@0+1000", "B@1000+2000"};
        QTest::newRow("a digit keeps a title line, which has no tag")
            << "Title 2\n[00:01.00]A\n[00:02.00]\n" << QStringList{"A@1000+1000"};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(describe(LRCTransition::parse(text)), lines);
    }

    void offsetsStopAtZero()
    {
        QList<LRCSentenceNode> lines = LRCTransition::parse(QStringLiteral("[00:01.00]A\n[00:03.50]B\n[00:07.00]\n"));
        // A would start at -1000 and is held at 0, while B moves to 1500. A's duration shrinks
        // from 2500 to 1500, so it still ends where B begins.
        LRCTransition::CheckOffset(lines, -2000);
        QCOMPARE(describe(lines), (QStringList{"A@0+1500", "B@1500+3500"}));
    }

    // The file reader: a byte-order mark is skipped, the song's saved offset
    // applied, and an oversized file reads as no lyrics.
    void filesAndSavedOffsets()
    {
        const QString path = HarmovoTest::scratchDir(QStringLiteral("lrc")) + QStringLiteral("/bom.lrc");
        QVERIFY(OnlineFiles::write(path, QByteArray("\xEF\xBB\xBF[00:01.00]A\n[00:03.50]B\n[00:07.00]\n")));
        QCOMPARE(describe(LRCTransition().GetLRC(path, QStringLiteral("9"))), (QStringList{"A@1000+2500", "B@3500+3500"}));
        // The offset is stored per song id: the same file read for "9" starts 500 ms later with
        // unchanged durations, and for "10" it stays as written.
        QVERIFY(LyricsOffSet::SetLyricsTimeOffset(QStringLiteral("9"), 500));
        QCOMPARE(describe(LRCTransition().GetLRC(path, QStringLiteral("9"))), (QStringList{"A@1500+2500", "B@4000+3500"}));
        QCOMPARE(describe(LRCTransition().GetLRC(path, QStringLiteral("10"))), (QStringList{"A@1000+2500", "B@3500+3500"}));
        QVERIFY(LRCTransition().GetLRC(QString(), QStringLiteral("9")).isEmpty());

        QByteArray big("[00:01.00]A\n[00:03.50]B\n[00:07.00]\n");
        // Pads the file with line feeds to exactly 1 << 20 = 1048576 bytes, the largest size still
        // read; the blank lines add no lyrics. The one byte appended below takes it over the
        // limit.
        big.append(QByteArray((1 << 20) - big.size(), '\n'));
        QVERIFY(OnlineFiles::write(path, big));
        QCOMPARE(LRCTransition().GetLRC(path, QStringLiteral("10")).size(), 2);
        QVERIFY(OnlineFiles::write(path, big + '\n'));
        QVERIFY(LRCTransition().GetLRC(path, QStringLiteral("10")).isEmpty());
    }

    void theBackEndAnswersFromTheLyricsFolder()
    {
        // The artist comes first, then the title. Both must match the song node set below, since
        // the back-end finds the file by them.
        const QString path = OnlineFiles::lyricsPath(QStringLiteral("周杰伦"), QStringLiteral("晴天"));
        QVERIFY(OnlineFiles::write(path, QByteArray("\xEF\xBB\xBF[00:01.00]故事的小黄花\n[00:04.00]从出生那年就飘着\n[00:08.00]\n")));
        LyricsBE lyrics;
        QSignalSpy content(&lyrics, &LyricsBE::SignalLrcContent);
        MusicInfoNode song;
        song.Title = QStringLiteral("晴天");
        song.Artist = QStringLiteral("周杰伦");
        song.libID = QStringLiteral("42");
        lyrics.SetCurSongNode(song);
        // The song must be set before this call. A local file is answered within it, so the count
        // is checked without waiting.
        lyrics.QueryCurLrc(false);
        QCOMPARE(content.count(), 1);
        QCOMPARE(describe(content.at(0).at(0).value<QList<LRCSentenceNode>>()),
                 (QStringList{QStringLiteral("故事的小黄花@1000+3000"), QStringLiteral("从出生那年就飘着@4000+4000")}));
        // The song's libID travels with the lines, telling a receiver which song they belong to.
        QCOMPARE(content.at(0).at(1).toString(), QStringLiteral("42"));

        // Without a title nothing is looked up; clearing resets the compact line.
        QSignalSpy reset(&lyrics, &LyricsBE::SignalInitMiniWidgetLyrics);
        lyrics.ClearLyricContent();
        lyrics.QueryCurLrc(false);
        QCOMPARE(content.count(), 1);
        QCOMPARE(reset.count(), 1);
    }
};

HARMOVO_TEST_MAIN_CORE(LrcTransitionTest)
#include "tst_lrctransition.moc"
