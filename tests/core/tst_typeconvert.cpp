/*
 * Checks TypeConvert's conversions against fixed expected results: durations, ages of added songs,
 * song records, pinyin initials and the ordering built on them. The age texts depend on the
 * current time, so the suite installs a clock that stands still at kNow; a test that needs another
 * time sets its own clock and puts kNow back as its last step. A slot ending in _data fills a
 * table of rows, and the slot of the same name without that ending runs once per row and fetches
 * the columns by name.
 */
#include "app/core/TypeConvert.h"
#include "tests/common/TestSupport.h"

#include <QTextCodec>

#include <climits>
#include <ctime>

namespace {
// The half second passes through stamp() into the text, so kNow minus n seconds is exactly n
// seconds old and the boundary rows at 60, 3600 and 86400 carry no fraction.
const QDateTime kNow(QDate(2012, 3, 7), QTime(12, 0, 0, 500));

QString stamp(const QDateTime &t)
{
    // Gives 17 digits without separators: kNow becomes 20120307120000500.
    return t.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

QByteArray gbk(const QString &c)
{
    // A Chinese character becomes two bytes here, the form in which IsCh and GetPYChar take their
    // input.
    return QTextCodec::codecForName("GBK")->fromUnicode(c);
}
} // namespace

class TestTypeConvert : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TypeConvert::setClock([] { return kNow; }); }
    void cleanupTestCase() { TypeConvert::setClock(TypeConvert::Clock()); }

    void durationText_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("milliseconds are cut") << 59999 << "00:59";
        QTest::newRow("61 s") << 61000 << "01:01";
        QTest::newRow("59:59") << 3599000 << "59:59";
        QTest::newRow("one hour drops the hours") << 3600000 << "00:00";
        // 3725 s are 62 min 5 s, and the minutes are taken modulo 60, which leaves 02:05.
        QTest::newRow("1 h 2 min 5 s") << 3725000 << "02:05";
        QTest::newRow("minus one second wraps") << -1000 << "59:59";
        // Negative values round down, not towards zero: -1 ms counts as second -1, which is 3599
        // within the hour. Cutting towards zero would give 00:00.
        QTest::newRow("minus one millisecond wraps") << -1 << "59:59";
        QTest::newRow("a day and a second") << 86401000 << "00:01";
        // 2147483 s less 596 full hours leave 1883 s, which is 31:23.
        QTest::newRow("largest int") << INT_MAX << "31:23";
        // Rounds down to -2147484 s; adding 597 hours gives 1716 s, which is 28:36. Negating the
        // value first would overflow an int.
        QTest::newRow("smallest int") << INT_MIN << "28:36";
    }
    void durationText()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        QCOMPARE(TypeConvert::ConvertMsecsIntToStr(ms), text);
    }

    void relativeAddTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << 0LL << QStringLiteral("刚刚添加");
        QTest::newRow("59 s") << 59LL << QStringLiteral("刚刚添加");
        QTest::newRow("1 min") << 60LL << QStringLiteral("1分钟前添加");
        QTest::newRow("hour less a second") << 3599LL << QStringLiteral("59分钟前添加");
        QTest::newRow("1 h") << 3600LL << QStringLiteral("1小时前添加");
        QTest::newRow("day less a second") << 86399LL << QStringLiteral("23小时前添加");
        QTest::newRow("1 day") << 86400LL << QStringLiteral("1天前添加");
        // Units are cut, not rounded: 31535999 / 86400 is just under 365 and reads as 364 days.
        QTest::newRow("365 days less a second") << 31535999LL << QStringLiteral("364天前添加");
        // 2011-03-08 12:00:00.500 lies 365 days before 2012-03-07 (a leap day between).
        QTest::newRow("365 days: date form") << 31536000LL << QStringLiteral("2011年3月8日添加");
        // A negative age must not fall into the "under a minute" case, although it is smaller than
        // 60.
        QTest::newRow("future: date form") << -60LL << QStringLiteral("2012年3月7日添加");
    }
    void relativeAddTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QCOMPARE(TypeConvert::ConvertLocalTimeToStr(stamp(kNow.addSecs(-secondsAgo))), text);
    }

    void addTimeOnSeventhOfMarchAYearAgo()
    {
        // From 7 March 2011 to 6 March 2012 is exactly 365 days because 29 February lies between,
        // so the date form applies. Month and day appear without leading zeros.
        TypeConvert::setClock([] { return QDateTime(QDate(2012, 3, 6), QTime(9, 0)); });
        QCOMPARE(TypeConvert::ConvertLocalTimeToStr(QStringLiteral("20110307090000000")),
                 QStringLiteral("2011年3月7日添加"));
        TypeConvert::setClock([] { return kNow; });
    }

    void charactersAfterTheSeventeenthAreIgnored()
    {
        const QString added = stamp(kNow.addSecs(-120));
        QCOMPARE(TypeConvert::ConvertLocalTimeToStr(added + QStringLiteral("999xyz")),
                 TypeConvert::ConvertLocalTimeToStr(added));
        // The comparison above would also hold if both texts were empty; this one proves that a
        // real text came out.
        QCOMPARE(TypeConvert::ConvertLocalTimeToStr(added), QStringLiteral("2分钟前添加"));
    }

    void unparsableAddTimeGivesNoText()
    {
        QVERIFY(TypeConvert::ConvertLocalTimeToStr(QStringLiteral("2012")).isEmpty());
        // Long enough at 17 digits, but month 13 and day 99 make no date.
        QVERIFY(TypeConvert::ConvertLocalTimeToStr(QStringLiteral("20121399000000000")).isEmpty());
    }

    // A table's rows take their texts from one reading of the clock and the
    // zone; they must read exactly as one text at a time does, also in the
    // hours around a clock change.
    void addTimeTextsOfATable_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("from");
        QTest::newRow("UTC") << QByteArray("UTC") << QDateTime(QDate(2021, 3, 27), QTime(22, 0));
        QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 3, 27), QTime(22, 0));
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 10, 30), QTime(22, 0));
        // Clocks go back here from 02:00 to 01:30, so the repeated stretch is half an hour and not
        // a whole one.
        QTest::newRow("Lord Howe, half-hour change")
            << QByteArray("Australia/Lord_Howe") << QDateTime(QDate(2021, 4, 3), QTime(22, 0));
    }
    void addTimeTextsOfATable()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, from);
        // A null result means TZ was unset, which the restoring code below tells apart from a TZ
        // set to an empty value.
        const QByteArray oldZone = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library keeps the zone it has read, so it must be told to read TZ again before any
        // local time is converted.
        tzset();
        // The same digits taken as UTC advance evenly, so the loop also produces wall-clock times
        // that the zone skips.
        const QDateTime start(from.date(), from.time(), Qt::UTC);
        // Six hours after the start while the texts span almost eight: in the UTC row the last
        // ones lie in the future and take the date form.
        TypeConvert::setClock([start] { return start.addSecs(6 * 3600).toLocalTime(); });
        TypeConvert::AddTimeTexts table;
        int checked = 0;
        for (int minutes = 0; minutes < 8 * 60; minutes += 7) {
            // Wall-clock texts as the lists store them, gaps and repeats included.
            const QDateTime wall = start.addSecs(minutes * 60 + 13);
            const QString text = wall.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("042");
            QCOMPARE(table.text(text), TypeConvert::ConvertLocalTimeToStr(text));
            ++checked;
        }
        // Too short, an impossible date, a letter O in place of a zero, and a null string: the
        // table must treat bad input as the single conversion does.
        for (const QString &odd : {QStringLiteral("2012"), QStringLiteral("20121399000000000"),
                                   QStringLiteral("2021O328020000000"), QString()})
            QCOMPARE(table.text(odd), TypeConvert::ConvertLocalTimeToStr(odd));
        // Steps of 7 minutes below 480 give 69 texts; the check keeps the loop from passing
        // without having compared enough.
        QVERIFY(checked > 60);
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
        TypeConvert::setClock([] { return kNow; });
    }

    void songToNowPlaying()
    {
        MB::MusicInfor song;
        song.src = "/m/a.mp3";
        song.Title = "T";
        song.Artist = "A";
        song.Album = "Al";
        song.Year = "1999";
        song.Genre = "Pop";
        song.lrcUrl = "http://x/l.lrc";
        song.Comment = "c";
        song.libID = "9";
        song.length = 225000;
        song.index = 4;
        song.playNumber = 2;
        song.error = true;
        song.type = "LOC";
        const MusicInfoNode node = TypeConvert::MusicInfor2MusicInfoNode(song);
        QCOMPARE(node.durationText, QStringLiteral("03:45"));
        QCOMPARE(node.duration, 225000);
        QCOMPARE(node.index, 4);
        QCOMPARE(node.playNumber, 2);
        QVERIFY(node.error);
        QVERIFY(!node.online);
        QCOMPARE(node.libID, QStringLiteral("9"));
        QCOMPARE(node.lrcUrl, song.lrcUrl);
        // Empty but not null: the two differ in QString, and the node must carry the former.
        QVERIFY(node.picturePath.isEmpty() && !node.picturePath.isNull());
        QVERIFY(node.picture.isNull());

        song.type = "loc";
        // The type is compared with case: "LOC" gives a local song, "loc" an online one.
        QVERIFY(TypeConvert::MusicInfor2MusicInfoNode(song).online);

        const QList<MusicInfoNode> nodes = TypeConvert::MusicInforList2MusicInfoNodeList({song, MB::MusicInfor()});
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.at(0).Title, QStringLiteral("T"));
        QVERIFY(TypeConvert::MusicInforList2MusicInfoNodeList({}).isEmpty());
    }

    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<char>("initial");
        QTest::newRow("啊 first of A") << QStringLiteral("啊") << 'A';
        QTest::newRow("八") << QStringLiteral("八") << 'B';
        QTest::newRow("长") << QStringLiteral("长") << 'C';
        QTest::newRow("妈") << QStringLiteral("妈") << 'M';
        QTest::newRow("一") << QStringLiteral("一") << 'Y';
        QTest::newRow("中") << QStringLiteral("中") << 'Z';
        // Level 1 of GB 2312 is sorted by pinyin, so this row and the one for 啊 test both ends of
        // the range.
        QTest::newRow("座 last of level 1") << QStringLiteral("座") << 'Z';
    }
    void pinyinInitials()
    {
        QFETCH(QString, character);
        QFETCH(char, initial);
        const QByteArray bytes = gbk(character);
        QCOMPARE(bytes.size(), 2);
        QVERIFY(TypeConvert::IsCh(bytes.constData()));
        QCOMPARE(TypeConvert::GetPYChar(bytes.constData()), initial);
    }

    void nonChineseCodes()
    {
        const char symbol[2] = {char(0xA1), char(0xA2)};  // 、 lies below the ideographs
        QVERIFY(!TypeConvert::IsCh(symbol));
        // Below the ideographs the first byte comes back unchanged, while above them the result is
        // zero.
        QCOMPARE(TypeConvert::GetPYChar(symbol), char(0xA1));
        const char beyond[2] = {char(0xF8), char(0xA1)};  // past the last level-2 row
        QCOMPARE(TypeConvert::GetPYChar(beyond), char(0));
    }

    void initialsOrdering_data()
    {
        QTest::addColumn<QString>("s1");
        QTest::addColumn<QString>("s2");
        QTest::addColumn<bool>("lower");
        QTest::newRow("阿 before 八") << QStringLiteral("阿") << QStringLiteral("八") << true;
        QTest::newRow("八 not before 阿") << QStringLiteral("八") << QStringLiteral("阿") << false;
        // The initial of 阿 is 'A', which is lower than 'z' as a code, so Latin or Chinese must be
        // decided before initials are compared.
        QTest::newRow("Latin before Chinese") << QStringLiteral("z") << QStringLiteral("阿") << true;
        QTest::newRow("Chinese after Latin") << QStringLiteral("阿") << QStringLiteral("z") << false;
        QTest::newRow("code order for Latin") << QStringLiteral("B") << QStringLiteral("a") << true;
        QTest::newRow("same initial goes on") << QStringLiteral("八a") << QStringLiteral("把b") << true;
        QTest::newRow("shorter first") << QStringLiteral("ab") << QStringLiteral("abc") << true;
        // The order is strict, as a sort comparator requires: equal strings are not lower either
        // way round.
        QTest::newRow("equal is not lower") << QStringLiteral("abc") << QStringLiteral("abc") << false;
    }
    void initialsOrdering()
    {
        QFETCH(QString, s1);
        QFETCH(QString, s2);
        QFETCH(bool, lower);
        QCOMPARE(TypeConvert::ChStrS1LowerThanS2(s1, s2), lower);
    }
};

HARMOVO_TEST_MAIN_CORE(TestTypeConvert)
#include "tst_typeconvert.moc"
