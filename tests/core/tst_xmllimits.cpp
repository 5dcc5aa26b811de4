#include "app/core/XmlLimits.h"
#include "tests/common/TestSupport.h"

#include <QFile>

Q_DECLARE_METATYPE(XmlLimits::Verdict)

namespace {
QByteArray nested(int levels)
{
    return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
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
        QTest::newRow("wide, not deep") << "<r>" + QByteArray("<a/>").repeated(100000) + "</r>" << V::Ok;
        QTest::newRow("unclosed") << QByteArray("<r><a>") << V::Malformed;
        QTest::newRow("empty") << QByteArray() << V::Malformed;
        QTest::newRow("text") << QByteArray("not xml") << V::Malformed;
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
        QVERIFY(read.isEmpty());
        QVERIFY(!XmlLimits::readCapped(path + ".missing", &read));
        // A device reports size 0: what arrives is counted.
        QVERIFY(!XmlLimits::readCapped(QStringLiteral("/dev/zero"), &read, 100000));
        QVERIFY(read.isEmpty());
    }
};

HARMOVO_TEST_MAIN_CORE(TestXmlLimits)
#include "tst_xmllimits.moc"
