/*
 * Checks the MD5 class against known digests and through its ways of taking input: a buffer at
 * once, pieces passed to update(), a string, and a file stream. The result is asked for with
 * digest(), as 16 bytes, or toString(), as hex, and asking again must not change it. The stream
 * test compares with the result for a buffer, so it rests on the known answers.
 */
#include "app/core/MD5.h"
#include "tests/common/TestSupport.h"

#include <QFile>

#include <fstream>

class TestMd5 : public QObject
{
    Q_OBJECT
private slots:
    void rfc1321Suite_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray("") << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumeric")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
            << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("digits")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << "57edf4a22be3c955ac49da2e2107b67a";
    }
    void rfc1321Suite()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        MD5 whole(message.constData(), size_t(message.size()));
        QCOMPARE(QString::fromStdString(whole.toString()), digest);

        // Fed in uneven pieces, across block boundaries.
        MD5 pieces;
        // The piece from byte 63 to 69 of the 80-digit message crosses the end of the first
        // 64-byte block, and its last piece has three bytes. For the empty message the loop does
        // not run, so a digest without any update is checked too.
        for (int i = 0; i < message.size(); i += 7)
            pieces.update(message.constData() + i, size_t(qMin(7, message.size() - i)));
        QCOMPARE(QString::fromStdString(pieces.toString()), digest);
    }

    void digestTwiceGivesTheSameBytes()
    {
        MD5 md5(std::string("abc"));
        // The bytes are copied at once, so a second call that changed the buffer behind digest()
        // would show.
        const QByteArray first(reinterpret_cast<const char *>(md5.digest()), 16);
        const QByteArray second(reinterpret_cast<const char *>(md5.digest()), 16);
        QCOMPARE(first, second);
        QCOMPARE(first.toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    }

    void streamsAreReadWholeAndClosed_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one block") << 1024;
        QTest::newRow("one block and a byte") << 1025;
        QTest::newRow("large") << 70000;
    }
    void streamsAreReadWholeAndClosed()
    {
        QFETCH(int, size);
        QByteArray data(size, '\0');
        // 31 is odd, so the low byte runs through all 256 values, zero and line ends included;
        // hence the binary mode when the file is read.
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 31 + 7);
        const QString path = HarmovoTest::scratchDir("md5") + QStringLiteral("/stream.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();

        std::ifstream in(path.toStdString(), std::ios::binary);
        MD5 md5(in);
        // The constructor closes the stream it was handed, so a caller cannot go on reading from
        // it.
        QVERIFY(!in.is_open());
        QCOMPARE(QString::fromStdString(md5.toString()),
                 QString::fromStdString(MD5(data.constData(), size_t(size)).toString()));
    }

    // A stream that failed to open counts as no input. A missing file and an empty one thus give
    // the same digest, which alone does not tell them apart.
    void failedStreamGivesTheEmptyDigest()
    {
        std::ifstream missing("/nonexistent/harmovo/none.bin", std::ios::binary);
        MD5 md5(missing);
        QCOMPARE(QString::fromStdString(md5.toString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    }
};

HARMOVO_TEST_MAIN_CORE(TestMd5)
#include "tst_md5.moc"
