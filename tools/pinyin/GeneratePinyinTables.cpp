// Writes the pinyin collation tables and the GB2312 level-2 initial-letter
// table from the Unihan database.
//
//   harmovo-pinyin-generator [--unihan <folder>] <output folder>
//
// The Unihan folder defaults to /usr/share/unicode (Debian's unicode-data);
// each Unihan_<name>.txt may also be present bzip2-compressed (.txt.bz2).
// The output is deterministic: the same Unihan files give the same bytes.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <bzlib.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

const uint kFirst = 0x4E00;
const uint kLast = 0x9FA5;                 // ranked range, inclusive
const int kCount = int(kLast - kFirst + 1);  // 20,902

// Readings where our tables depart from Unihan. Each entry replaces the whole
// reading list of its character.
struct ReadingsOverride { uint codePoint; const char *readings; const char *why; };
const ReadingsOverride kReadingsOverrides[] = {
    {0x4E0D, "bu dun fou fu", "不: Unihan lacks the reading dun"},
    {0x9FA5, "yue", "龥: Unihan reads yu only"},
};

// Readings a character is ranked under where Unihan's first Mandarin reading
// is not the one our order files it under.
struct RankOverride { uint codePoint; const char *reading; const char *why; };
const RankOverride kRankOverrides[] = {
    {0x5416, "ā", "吖: filed under a, Unihan's first reading is ya"},
    {0x554A, "ā", "啊: filed under the first tone, Unihan's first reading is neutral"},
    {0x957F, "cháng", "长: filed under chang, Unihan's first reading is zhang"},
};

// Fields whose readings join a character's reading list; the first of them
// that a character has gives the reading it is ranked under.
const char *const kReadingFields[] = {
    "kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013", "kHanyuPinlu",
};

struct Syllable
{
    QByteArray toneless;  // lower-case ASCII, ü written as v
    int tone = 5;         // 1 to 4, 5 for the neutral tone
};

struct Character
{
    QMap<QByteArray, QStringList> fields;  // Unihan field -> its values
    int strokes = 0;
    std::set<QByteArray> readings;         // toneless, alphabetical
    bool hasRankReading = false;
    Syllable rankReading;
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "harmovo-pinyin-generator: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray bunzip2(const QByteArray &packed, const QString &name)
{
    QByteArray out;
    bz_stream stream = {};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        fail(QStringLiteral("cannot start decompressing %1").arg(name));
    stream.next_in = const_cast<char *>(packed.constData());
    stream.avail_in = uint(packed.size());
    char chunk[1 << 16];
    int status = BZ_OK;
    while (status == BZ_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = BZ2_bzDecompress(&stream);
        out.append(chunk, int(sizeof chunk - stream.avail_out));
    }
    BZ2_bzDecompressEnd(&stream);
    if (status != BZ_STREAM_END)
        fail(QStringLiteral("%1 is not a complete bzip2 stream").arg(name));
    return out;
}

QByteArray readUnihanFile(const QString &folder, const QString &name)
{
    const QString base = folder + QStringLiteral("/Unihan_") + name + QStringLiteral(".txt");
    QFile plain(base);
    if (plain.open(QIODevice::ReadOnly))
        return plain.readAll();
    QFile packed(base + QStringLiteral(".bz2"));
    if (packed.open(QIODevice::ReadOnly))
        return bunzip2(packed.readAll(), packed.fileName());
    fail(QStringLiteral("cannot read %1 or %1.bz2").arg(base));
}

// Collects the fields of the ranked range; returns the file's Unicode version.
QByteArray parseUnihan(const QByteArray &text, QVector<Character> &chars)
{
    QByteArray version;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("# Unicode version:"))
            version = line.mid(18).trimmed();
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3)
            continue;
        bool ok = false;
        const uint cp = parts[0].mid(2).toUInt(&ok, 16);
        if (!ok || cp < kFirst || cp > kLast)
            continue;
        chars[int(cp - kFirst)].fields[parts[1]] =
            QString::fromUtf8(parts[2]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return version;
}

// The readings one Unihan field lists, tone marks kept, in field order.
QStringList readingsOf(const Character &c, const QByteArray &field)
{
    QStringList out;
    for (const QString &value : c.fields.value(field)) {
        if (field == "kMandarin") {
            out << value;
        } else if (field == "kHanyuPinlu") {
            out << value.section(QLatin1Char('('), 0, 0);  // "bù(23305)"
        } else {
            // "10011.060:bù,fǒu" or "0085.150:bú"
            out << value.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
    return out;
}

Syllable parseSyllable(const QString &reading)
{
    Syllable s;
    const QString nfd = reading.normalized(QString::NormalizationForm_D).toLower();
    for (const QChar ch : nfd) {
        switch (ch.unicode()) {
        case 0x0304: s.tone = 1; break;
        case 0x0301: s.tone = 2; break;
        case 0x030C: s.tone = 3; break;
        case 0x0300: s.tone = 4; break;
        case 0x0308:  // ü
            if (s.toneless.endsWith('u'))
                s.toneless[s.toneless.size() - 1] = 'v';
            break;
        default:
            if (ch.unicode() >= 'a' && ch.unicode() <= 'z')
                s.toneless.append(char(ch.unicode()));
            else if (!(ch.unicode() >= 0x0300 && ch.unicode() < 0x0370))  // other marks: ê is e
                fail(QStringLiteral("unexpected letter in reading %1").arg(reading));
        }
    }
    if (s.toneless.isEmpty())
        fail(QStringLiteral("empty reading %1").arg(reading));
    return s;
}

void collectReadings(QVector<Character> &chars)
{
    for (Character &c : chars) {
        const QStringList strokes = c.fields.value("kTotalStrokes");
        c.strokes = strokes.isEmpty() ? 0 : strokes.first().toInt();
        for (const char *field : kReadingFields) {
            const QStringList readings = readingsOf(c, field);
            for (const QString &r : readings)
                c.readings.insert(parseSyllable(r).toneless);
            if (!c.hasRankReading && !readings.isEmpty()) {
                c.hasRankReading = true;
                c.rankReading = parseSyllable(readings.first());
            }
        }
    }
    for (const ReadingsOverride &o : kReadingsOverrides) {
        Character &c = chars[int(o.codePoint - kFirst)];
        c.readings.clear();
        for (const QByteArray &r : QByteArray(o.readings).split(' '))
            c.readings.insert(r);
    }
    for (const RankOverride &o : kRankOverrides) {
        Character &c = chars[int(o.codePoint - kFirst)];
        c.hasRankReading = true;
        c.rankReading = parseSyllable(QString::fromUtf8(o.reading));
    }
}

// Ranks U+4E00 to U+9FA4 by reading, tone, strokes and code point; characters
// without any Mandarin reading follow all others. U+9FA5 takes the last rank.
QVector<int> rank(const QVector<Character> &chars)
{
    QVector<int> order;
    for (int i = 0; i < kCount - 1; ++i)
        order << i;
    std::sort(order.begin(), order.end(), [&chars](int a, int b) {
        const Character &x = chars[a];
        const Character &y = chars[b];
        if (x.hasRankReading != y.hasRankReading)
            return x.hasRankReading;
        if (x.rankReading.toneless != y.rankReading.toneless)
            return x.rankReading.toneless < y.rankReading.toneless;
        if (x.rankReading.tone != y.rankReading.tone)
            return x.rankReading.tone < y.rankReading.tone;
        if (x.strokes != y.strokes)
            return x.strokes < y.strokes;
        return a < b;
    });
    QVector<int> ranks(kCount);
    for (int r = 0; r < order.size(); ++r)
        ranks[order[r]] = r;
    ranks[kCount - 1] = kCount - 1;
    return ranks;
}

QString hexCodePoint(uint cp)
{
    return QStringLiteral("U+") + QString::number(cp, 16).toUpper();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray header(const QByteArray &source, const QByteArray &what)
{
    return "// " + what + "\n"
           "// Generated by tools/pinyin/GeneratePinyinTables.cpp from " + source + ".\n"
           "// Do not edit: change the generator and run the target regenerate-pinyin-tables.\n\n";
}

QByteArray pinyinTables(const QVector<Character> &chars, const QVector<int> &ranks, const QByteArray &source)
{
    QByteArray out = header(source, "Pinyin ranks and readings of U+4E00 to U+9FA5.");
    out += "#include \"app/core/pinyin/PinyinTables.h\"\n\nextern \"C\" {\n\n";

    out += "const unsigned short pinyincmp[PINYIN_TABLE_SIZE] = {\n";
    for (int i = 0; i < kCount; i += 10) {
        out += "    /* " + hexCodePoint(kFirst + uint(i)).toLatin1() + " */";
        for (int j = i; j < std::min(kCount, i + 10); ++j)
            out += ' ' + QByteArray::number(ranks[j]) + ',';
        out += '\n';
    }
    out += "};\n\n";

    QVector<uint> offsets;
    uint offset = 0;
    out += "const char pinyin_utf8[] =\n";
    for (int i = 0; i < kCount; ++i) {
        QByteArray entry = QString(QChar(ushort(kFirst + uint(i)))).toUtf8();
        QList<QByteArray> readings(chars[i].readings.begin(), chars[i].readings.end());
        entry += readings.join(' ');
        offsets << offset;
        offset += uint(entry.size()) + 1;
        out += "    \"" + entry + "\\0\"\n";
    }
    out += "    ;\n\n";

    out += "const unsigned int pinyin_utf8_index[PINYIN_TABLE_SIZE] = {\n";
    for (int i = 0; i < kCount; i += 10) {
        out += "    /* " + hexCodePoint(kFirst + uint(i)).toLatin1() + " */";
        for (int j = i; j < std::min(kCount, i + 10); ++j)
            out += ' ' + QByteArray::number(offsets[j]) + ',';
        out += '\n';
    }
    out += "};\n\n} // extern \"C\"\n";
    return out;
}

// Each level-2 code (rows 0xD8 to 0xF7, columns 0xA1 to 0xFE) decoded through
// the GBK codec; its letter is the initial of the reading it is ranked under.
QByteArray level2Initials(const QVector<Character> &chars, const QByteArray &source)
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    if (!gbk)
        fail(QStringLiteral("no GBK codec"));
    QByteArray out = header(source, "Pinyin initials of the GB2312 level-2 characters.");
    out += "namespace Harmovo {\n\nnamespace {\n\n"
           "// Row 0xD8 + r, column 0xA1 + c; '-' where a code has no reading.\n"
           "const char kLevel2[32][95] = {\n";
    for (int row = 0; row < 32; ++row) {
        QByteArray letters;
        for (int column = 0; column < 94; ++column) {
            const char bytes[2] = {char(0xD8 + row), char(0xA1 + column)};
            const QString text = gbk->toUnicode(bytes, 2);
            char letter = '-';
            if (text.size() == 1 && text[0].unicode() >= kFirst && text[0].unicode() <= kLast) {
                const Character &c = chars[int(text[0].unicode() - kFirst)];
                if (c.hasRankReading)
                    letter = char(c.rankReading.toneless[0] - 'a' + 'A');
            }
            letters += letter;
        }
        out += "    /* 0x" + QByteArray::number(0xD8 + row, 16).toUpper() + " */ \"" + letters + "\",\n";
    }
    out += "};\n\n} // namespace\n\n"
           "char gb2312Level2Initial(int row, int column)\n"
           "{\n"
           "    if (row < 0 || row >= 32 || column < 0 || column >= 94)\n"
           "        return 0;\n"
           "    const char letter = kLevel2[row][column];\n"
           "    return letter == '-' ? 0 : letter;\n"
           "}\n\n"
           "} // namespace Harmovo\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString unihan = QStringLiteral("/usr/share/unicode");
    if (args.size() == 3 && args[0] == QLatin1String("--unihan")) {
        unihan = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1)
        fail(QStringLiteral("usage: harmovo-pinyin-generator [--unihan <folder>] <source folder>"));
    // Each table goes beside its one user.
    const QString sourceDir = args[0];

    QVector<Character> chars(kCount);
    const QByteArray version = parseUnihan(readUnihanFile(unihan, QStringLiteral("Readings")), chars);
    parseUnihan(readUnihanFile(unihan, QStringLiteral("IRGSources")), chars);
    collectReadings(chars);
    const QVector<int> ranks = rank(chars);

    const QByteArray source = "the Unihan database of Unicode " + version;
    writeFile(sourceDir + QStringLiteral("/app/core/pinyin/PinyinTables.cpp"), pinyinTables(chars, ranks, source));
    writeFile(sourceDir + QStringLiteral("/app/core/Gb2312Level2Initials.cpp"), level2Initials(chars, source));
    return 0;
}
