/*
 * Hands built documents to XmlLimits::check and compares its verdict on nesting, attributes, tag
 * and text length, total size and well-formedness. The small helpers assemble the documents, and
 * the boundary rows take their sizes from the XmlLimits constants, so they follow when a limit
 * changes. The same rows check that acceptable() agrees with check(). The last test covers the
 * size cap, first on bytes in memory and then through readCapped() on a file and on a device.
 */
#include "app/core/XmlLimits.h"
#include "tests/common/TestSupport.h"

#include <QFile>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the verdict column.
Q_DECLARE_METATYPE(XmlLimits::Verdict)

namespace {
QByteArray nested(int levels)
{
    // nested(2) gives <a><a></a></a>, so the depth equals levels.
    return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
}

// One element with count distinct attributes (closed or not).
QByteArray attributes(int count, bool closed = true)
{
    // Numbered names a0, a1 and so on keep the attributes distinct, since a repeated name alone
    // would make the document malformed.
    QByteArray tag = "<r";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return closed ? tag + "/>" : tag;
}

QByteArray within(const QByteArray &inner)
{
    // XML allows a single root element, so fragments and repeated elements need this wrapper.
    return "<r>" + inner + "</r>";
}

QByteArray utf16(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // The mark FF FE announces little-endian, which matches the units of utf16() on a
    // little-endian machine. Each unit takes two bytes, hence size times two.
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}
} // namespace

class TestXmlLimits : public QObject
{
    Q_OBJECT
private slots:
    void documentsAreJudgedBeforeATreeIsBuilt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<XmlLimits::Verdict>("verdict");
        using V = XmlLimits::Verdict;
        QTest::newRow("list") << QByteArray("<?xml version=\"1.0\"?><root><songs><song a=\"1\"/></songs></root>") << V::Ok;
        QTest::newRow("at the limit") << nested(XmlLimits::kMaxDepth) << V::Ok;
        QTest::newRow("one past") << nested(XmlLimits::kMaxDepth + 1) << V::TooDeep;
        // Depth is counted while streaming, so an unclosed deep document is refused as deep.
        QTest::newRow("200,000 open") << QByteArray("<a>").repeated(200000) << V::TooDeep;
        // 100,000 siblings, yet the depth stays at 2.
        QTest::newRow("wide, not deep") << "<r>" + QByteArray("<a/>").repeated(100000) + "</r>" << V::Ok;
        QTest::newRow("unclosed") << QByteArray("<r><a>") << V::Malformed;
        QTest::newRow("empty") << QByteArray() << V::Malformed;
        QTest::newRow("text") << QByteArray("not xml") << V::Malformed;

        // The byte pass, before any reader compares attributes pairwise.
        QTest::newRow("attributes at the limit") << attributes(XmlLimits::kMaxAttributes) << V::Ok;
        QTest::newRow("one attribute past") << attributes(XmlLimits::kMaxAttributes + 1) << V::TooWide;
        QTest::newRow("100,000 attributes") << attributes(100000) << V::TooWide;
        // The tag never ends, but the attribute count is exceeded first, so the verdict is TooWide
        // and not Malformed.
        QTest::newRow("100,000 attributes, tag unclosed") << attributes(100000, false) << V::TooWide;
        QTest::newRow("100,000 attributes, UTF-16") << utf16(attributes(100000)) << V::TooWide;
        // 10,000 attributes in total but 200 in each tag: the count applies to one element.
        QTest::newRow("attributes of many elements") << within(attributes(200).repeated(50)) << V::Ok;
        // One long element name without attributes, so the length of the tag alone causes the
        // refusal.
        QTest::newRow("start tag past its limit")
            << "<r" + QByteArray(int(XmlLimits::kMaxTagBytes), 'n') + "/>" << V::TooWide;
        // Exactly at the limit. The rows below use it as attribute value, text, CDATA and comment,
        // which share this one limit.
        const QByteArray value(int(XmlLimits::kMaxValueBytes), 'v');
        QTest::newRow("value at the limit") << "<r a=\"" + value + "\"/>" << V::Ok;
        QTest::newRow("value past") << "<r a='" + value + "v'/>" << V::TooWide;
        QTest::newRow("text at the limit") << within(value) << V::Ok;
        QTest::newRow("text past") << within(value + "v") << V::TooWide;
        QTest::newRow("text past, unclosed") << "<r>" + value + "v" << V::TooWide;
        QTest::newRow("CDATA past") << within("<![CDATA[" + value + "]]>") << V::TooWide;
        QTest::newRow("comment past") << within("<!--" + value + "-->") << V::TooWide;
        // A lyrics reply: a whole LRC file in Base64 as one text.
        QTest::newRow("lyrics of 300 KiB")
            << within("<lyric>" + QByteArray(300 * 1024, 'l').toBase64() + "</lyric>") << V::Ok;
        // 2,000 texts of up to 1,000 bytes each: a new text starts its count from zero.
        QTest::newRow("texts that add up past the limit") << within(QByteArray("<t>" + value.left(1000) + "</t>").repeated(2000)) << V::Ok;
        // Markup inside quotes, comments and a document type is not counted.
        QTest::newRow("'>' and '=' in a value") << QByteArray("<r a='>=>' b=\"=\"/>") << V::Ok;
        QTest::newRow("attributes in a comment") << within("<!--" + attributes(1000) + "-->") << V::Ok;
        // The brackets stand inside the quoted identifier and open no block of declarations.
        QTest::newRow("document type") << QByteArray("<!DOCTYPE r SYSTEM 'r[1].dtd'><r/>") << V::Ok;
        // Declared default attributes would be added to every element.
        QTest::newRow("document type with declarations")
            << QByteArray("<!DOCTYPE r [<!ATTLIST r a CDATA '>'>]><r/>") << V::TooWide;
    }
    void documentsAreJudgedBeforeATreeIsBuilt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(XmlLimits::Verdict, verdict);
        QCOMPARE(XmlLimits::check(bytes), verdict);
        QCOMPARE(XmlLimits::acceptable(bytes), verdict == XmlLimits::Verdict::Ok);
    }

    void aDocumentOverTheCapIsRefusedUnread()
    {
        const QByteArray wide = "<r>" + QByteArray("<a/>").repeated(100) + "</r>";
        QCOMPARE(XmlLimits::check(wide, XmlLimits::kMaxDepth, wide.size()), XmlLimits::Verdict::Ok);
        // The document is well formed and one byte over the cap, so size alone decides.
        QCOMPARE(XmlLimits::check(wide, XmlLimits::kMaxDepth, wide.size() - 1), XmlLimits::Verdict::TooLarge);

        const QString path = HarmovoTest::scratchDir("xml") + "/big.xml";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wide);
        file.close();
        QByteArray read;
        QVERIFY(XmlLimits::readCapped(path, &read, wide.size()));
        QCOMPARE(read, wide);
        QVERIFY(!XmlLimits::readCapped(path, &read, wide.size() - 1));
        // A failed read must also clear what the earlier successful call left in the buffer, so a
        // caller can't take old content for new.
        QVERIFY(read.isEmpty());
        QVERIFY(!XmlLimits::readCapped(path + ".missing", &read));
        // A device reports size 0: what arrives is counted.
        QVERIFY(!XmlLimits::readCapped(QStringLiteral("/dev/zero"), &read, 100000));
        QVERIFY(read.isEmpty());
    }
};

HARMOVO_TEST_MAIN_CORE(TestXmlLimits)
#include "tst_xmllimits.moc"
