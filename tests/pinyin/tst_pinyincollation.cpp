/*
 * Checks the ordering of Chinese text by Mandarin reading, the table of readings, and the initial
 * letters found for characters given as GBK bytes. Many tests are driven by a data function whose
 * rows hold the inputs and the expected result. Comparisons are mostly reduced to their sign, as
 * sorting needs no more, while a few pin down the exact difference. Two tests walk the whole range
 * from kFirst to kLast, so that a single bad entry cannot hide between samples.
 */
#include "app/core/pinyin/PinyinCollation.h"
#include "app/core/TypeConvert.h"

#include "tests/common/TestSupport.h"

#include <QRegularExpression>
#include <QVector>

namespace {

// Both ends belong to the range, which holds 0x9FA5 - 0x4E00 + 1 = 20,902 characters.
const ushort kFirst = 0x4E00;
const ushort kLast = 0x9FA5;

// pinyin_charcmp returns the difference of two keys, and the key of 0 is 0, so comparing with 0
// yields the key itself. An ideograph's key is kFirst plus its rank: 吖 gives 0x4E00 and so rank 0.
int rankOf(ushort c)
{
    return pinyin_charcmp(c, 0) - kFirst;
}

// Reduces a difference to -1, 0 or 1, as the size of a difference is not part of most
// expectations.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The pointer belongs to the string and is good only while that string lives unchanged.
const ushort *units(const QString &s)
{
    return s.utf16();
}

} // namespace

class TestPinyinCollation : public QObject
{
    Q_OBJECT

private slots:
    void ranksArePermutation();
    void pinyinOrderOfKnownCharacters();
    void keyPlacesOtherScripts();
    void stringComparison_data();
    void stringComparison();
    void nullStrings();
    void countLimit_data();
    void countLimit();
    void readings_data();
    void readings();
    void everyEntryIsFoundAndWellFormed();
    void gb2312Level2Initials_data();
    void gb2312Level2Initials();
};

// Ranks 0 to 20,900 go to U+4E00..U+9FA4 one each; U+9FA5 has one of its own.
void TestPinyinCollation::ranksArePermutation()
{
    QVector<int> holders(kLast - kFirst + 1, 0);
    for (uint c = kFirst; c <= kLast; ++c) {
        const int r = rankOf(ushort(c));
        // Checked before the rank is used as an index, since a value outside the range would reach
        // past the vector.
        QVERIFY2(r >= 0 && r <= kLast - kFirst, qPrintable(QString::number(c, 16)));
        ++holders[r];
    }
    // As many ranks as characters, and each held exactly once: no two characters share a place and
    // no place is empty.
    QCOMPARE(holders.count(1), holders.size());
    QCOMPARE(rankOf(0x9FA5), kLast - kFirst);
}

void TestPinyinCollation::pinyinOrderOfKnownCharacters()
{
    // In reading, then tone, then stroke order; code points run otherwise.
    const QString ordered = QStringLiteral("吖阿啊八把长妈麻马骂吗一中重咗");
    // Comparing neighbours is enough, as the order follows from one key per character. A character
    // with several readings has one place: 重 stands after 中, under zhong and not under chong.
    for (int i = 1; i < ordered.size(); ++i)
        QVERIFY2(pinyin_charcmp(ordered[i - 1].unicode(), ordered[i].unicode()) < 0,
                 qPrintable(ordered.mid(i - 1, 2)));
    QCOMPARE(rankOf(0x5416), 0);  // 吖
    QCOMPARE(rankOf(0x963F), 1);  // 阿
    QCOMPARE(rankOf(0x554A), 2);  // 啊
    // The difference of the keys, not just its sign.
    QCOMPARE(pinyin_charcmp('b', 'a'), 1);
    QCOMPARE(pinyin_charcmp(0x963F, 0x5416), 1);
}

void TestPinyinCollation::keyPlacesOtherScripts()
{
    // These codes lie below U+4E00 and the next group above U+9FA5, so the reordering stays inside
    // the ideograph range.
    const ushort latinAndDigits[] = {'0', 'Z', 'z', '~', 0x00E9, 0x3042};
    const ushort later[] = {0xAC00 /* 가 */, 0xFF21 /* Ａ */, 0xFFFF};
    // A step of 97 samples 216 characters spread over the range; the last sum stays far below the
    // limit of ushort.
    for (ushort c = kFirst; c <= kLast; c = ushort(c + 97)) {
        for (ushort l : latinAndDigits)
            QVERIFY(pinyin_charcmp(l, c) < 0);
        for (ushort h : later)
            QVERIFY(pinyin_charcmp(h, c) > 0);
    }
    // Outside the range the code itself is the key: 44,032 - 65,313 = -21,281.
    QCOMPARE(pinyin_charcmp(0xAC00, 0xFF21), 0xAC00 - 0xFF21);
}

void TestPinyinCollation::stringComparison_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("t");
    QTest::addColumn<int>("exact");      // sign of pinyin_strcmp
    QTest::addColumn<int>("ignoreCase"); // sign of pinyin_strcasecmp

    QTest::newRow("empty first") << "" << "a" << -1 << -1;
    QTest::newRow("both empty") << "" << "" << 0 << 0;
    QTest::newRow("prefix first") << "abc" << "abcd" << -1 << -1;
    // B is 0x42 and a is 0x61, so B comes first by code; with case ignored, b comes after a.
    QTest::newRow("upper before lower") << "B" << "a" << -1 << 1;
    QTest::newRow("case only") << "ABC" << "abc" << -1 << 0;
    // The exact comparison ends at A against a, while the other passes over it and decides on c
    // against d.
    QTest::newRow("first difference ignoring case") << "ABc" << "abd" << -1 << -1;
    QTest::newRow("by reading") << QStringLiteral("阿姨") << QStringLiteral("八月") << -1 << -1;
    QTest::newRow("equal Chinese") << QStringLiteral("一首歌") << QStringLiteral("一首歌") << 0 << 0;
    QTest::newRow("Chinese prefix") << QStringLiteral("中国") << QStringLiteral("中") << 1 << 1;
    QTest::newRow("Latin before ideograph") << QStringLiteral("Zoo") << QStringLiteral("阿") << -1 << -1;
    QTest::newRow("Hangul after ideograph") << QStringLiteral("가") << QStringLiteral("咗") << 1 << 1;
}

void TestPinyinCollation::stringComparison()
{
    QFETCH(QString, s);
    QFETCH(QString, t);
    QFETCH(int, exact);
    QFETCH(int, ignoreCase);
    QCOMPARE(sign(pinyin_strcmp(units(s), units(t))), exact);
    // Swapping the arguments has to turn the sign, which a sort relies on.
    QCOMPARE(sign(pinyin_strcmp(units(t), units(s))), -exact);
    QCOMPARE(sign(pinyin_strcasecmp(units(s), units(t))), ignoreCase);
}

void TestPinyinCollation::nullStrings()
{
    const ushort text[] = {'a', 0};
    // A null first argument gives -1 whatever the second is, so two nulls do not compare as equal.
    QCOMPARE(pinyin_strcmp(nullptr, nullptr), -1);
    QCOMPARE(pinyin_strcmp(nullptr, text), -1);
    QCOMPARE(pinyin_strcmp(text, nullptr), 1);
    QCOMPARE(pinyin_strcasecmp(nullptr, nullptr), -1);
    QCOMPARE(pinyin_strcasecmp(text, nullptr), 1);
}

void TestPinyinCollation::countLimit_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("t");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");

    // The limit is the index of the last unit compared, not a count: with 0 the units at 0 are
    // still compared, and with 2 those at 0, 1 and 2. This differs from strncmp, where 0 compares
    // nothing.
    QTest::newRow("count 0 still compares the first pair") << "ab" << "b" << 0 << -1;
    QTest::newRow("stops after n equal units") << "abX" << "abY" << 1 << 0;
    QTest::newRow("compares the unit at n") << "abX" << "abY" << 2 << -1;
    // A negative limit compares up to the end of the strings.
    QTest::newRow("no limit") << "abX" << "abY" << -1 << -1;
}

void TestPinyinCollation::countLimit()
{
    QFETCH(QString, s);
    QFETCH(QString, t);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(sign(pinyin_strncmp(units(s), units(t), n)), expected);
    // Upper-casing one side makes the result depend on the folding. The temporary string lives
    // until the whole expression is done, so its pointer holds for the call.
    QCOMPARE(sign(pinyin_strncasecmp(units(s.toUpper()), units(t), n)), expected);
}

void TestPinyinCollation::readings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");  // "<null>" for no result

    // A character's readings are in alphabetical order, separated by single spaces and without
    // tones.
    QTest::newRow("不") << QByteArray("不") << QByteArray("bu dun fou fu");
    QTest::newRow("丁") << QByteArray("丁") << QByteArray("ding zheng");
    QTest::newRow("一, first entry") << QByteArray("一") << QByteArray("yi");
    QTest::newRow("U+9FA5, last entry") << QByteArray("龥") << QByteArray("yue");
    QTest::newRow("character followed by text") << QByteArray("中国") << QByteArray("zhong");
    QTest::newRow("ASCII letter") << QByteArray("a") << QByteArray("<null>");
    QTest::newRow("empty") << QByteArray("") << QByteArray("<null>");
    // These bytes are U+3400, an ideograph too, but below U+4E00.
    QTest::newRow("below the range") << QByteArray("\xe3\x90\x80") << QByteArray("<null>");
    QTest::newRow("Hangul") << QByteArray("가") << QByteArray("<null>");
    // The first two of the three bytes of 一; the string's terminator stands where the third should
    // be.
    QTest::newRow("truncated UTF-8") << QByteArray("\xe4\xb8") << QByteArray("<null>");
}

void TestPinyinCollation::readings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    const char *found = get_pinyin(bytes.constData());
    // A null result gets a marker of its own, because an empty QByteArray and a null one compare
    // as equal and an empty reading would pass for no result.
    QCOMPARE(found ? QByteArray(found) : QByteArray("<null>"), expected);
    QVERIFY(!get_pinyin(nullptr));
}

void TestPinyinCollation::everyEntryIsFoundAndWellFormed()
{
    // Lower-case words with one space between them; an empty reading is allowed and counted below.
    const QRegularExpression form(QStringLiteral("^([a-z]+( [a-z]+)*)?$"));
    int withoutReading = 0;
    for (uint c = kFirst; c <= kLast; ++c) {
        const QByteArray utf8 = QString(QChar(ushort(c))).toUtf8();
        const char *found = get_pinyin(utf8.constData());
        QVERIFY2(found, qPrintable(QString::number(c, 16)));
        // The result points into the table, where the character's own UTF-8 bytes stand right
        // before its readings. Characters in this range take three bytes each, hence the 3.
        QCOMPARE(QByteArray(found - 3, 3), utf8);
        const QString readings = QString::fromLatin1(found);
        QVERIFY2(form.match(readings).hasMatch(), qPrintable(readings));
        QStringList list = readings.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList sorted = list;
        sorted.sort();
        sorted.removeDuplicates();
        // Equal only if the readings were already sorted and free of duplicates.
        QCOMPARE(list, sorted);
        withoutReading += list.isEmpty();
    }
    // Unihan gives a handful of unit characters no Mandarin reading.
    QVERIFY(withoutReading < 20);
}

void TestPinyinCollation::gb2312Level2Initials_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<char>("expected");

    // The first byte chooses a row from D8 to F7 and the second a column from A1 to FE, so this
    // character and F7FE are the two ends of level 2.
    QTest::newRow("亍 D8A1, first of level 2") << QByteArray("\xd8\xa1") << 'C';
    QTest::newRow("丌 D8A2") << QByteArray("\xd8\xa2") << 'J';
    // One row and 57 columns after D8A1, which is 94 + 57 = 151 places on, so a wrong row length
    // would show here.
    QTest::newRow("仝 D9DA") << QByteArray("\xd9\xda") << 'T';
    QTest::newRow("齄 F7FE, last of level 2") << QByteArray("\xf7\xfe") << 'Z';
    QTest::newRow("level 1 still by range: 啊") << QByteArray("\xb0\xa1") << 'A';
    // FF is one past the last column and, in the next row, F8 is one past the last row; both give
    // 0 for no initial.
    QTest::newRow("column past the table") << QByteArray("\xf7\xff") << char(0);
    QTest::newRow("row past the table") << QByteArray("\xf8\xa1") << char(0);
}

void TestPinyinCollation::gb2312Level2Initials()
{
    QFETCH(QByteArray, gbk);
    QFETCH(char, expected);
    // The function takes raw GBK bytes, not UTF-8, which is why the rows spell them out.
    QCOMPARE(TypeConvert::GetPYChar(gbk.constData()), expected);
}

HARMOVO_TEST_MAIN_CORE(TestPinyinCollation)
#include "tst_pinyincollation.moc"
