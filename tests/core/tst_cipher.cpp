/*
 * Checks the cipher code from the bottom up: single DES blocks against known answers, the base64
 * and percent coders, and the calls that turn text into cipher text and back. Slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name once per row; QFETCH picks the
 * row's values by column name, so the names in both must agree. The text tests share one key text,
 * read from the tests' installation, and the fixed cipher texts were made for it.
 */
#include "app/core/Des.h"
#include "app/core/DesBase64.h"
#include "tests/common/TestSupport.h"

#include <QUrl>

class TestCipher : public QObject
{
    Q_OBJECT
private slots:
    void desKnownAnswer_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // The worked example of the standard's literature, and FIPS 81 style vectors.
        QTest::newRow("133457799BBCDFF1") << QByteArray::fromHex("133457799BBCDFF1")
            << QByteArray::fromHex("0123456789ABCDEF") << QByteArray::fromHex("85E813540F0AB405");
        QTest::newRow("FIPS 81 now is t") << QByteArray::fromHex("0123456789ABCDEF")
            << QByteArray("Now is t") << QByteArray::fromHex("3FA40E8A984D4815");
        QTest::newRow("zero key") << QByteArray::fromHex("0000000000000000")
            << QByteArray::fromHex("0000000000000000") << QByteArray::fromHex("8CA64DE9C1B123A7");
    }
    void desKnownAnswer()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        des_context ctx;
        des_set_key(&ctx, reinterpret_cast<const unsigned char *>(key.constData()));
        // des_encrypt works on one block of eight bytes, so a row's key and plain text must be
        // eight bytes long, as "Now is t" is.
        unsigned char out[8];
        des_encrypt(&ctx, reinterpret_cast<const unsigned char *>(plain.constData()), out);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8).toHex(), cipher.toHex());
        unsigned char back[8];
        des_decrypt(&ctx, out, back);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 8), plain);
    }

    // The lengths fit a text that is base64-coded before DES. Six bytes become 8 characters, which
    // is one block and comes out as 12 characters with one "=". Seven bytes become 12 characters,
    // are filled up to two blocks, and those 16 bytes come out as 24 characters with "==".
    void cipherTextLength_data()
    {
        QTest::addColumn<int>("utf8Bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("ending");
        for (int u = 1; u <= 6; ++u)
            QTest::addRow("%d bytes", u) << u << 12 << "=";
        for (int u = 7; u <= 12; ++u)
            QTest::addRow("%d bytes", u) << u << 24 << "==";
        for (int u = 13; u <= 18; ++u)
            QTest::addRow("%d bytes", u) << u << 32 << "";
    }
    void cipherTextLength()
    {
        QFETCH(int, utf8Bytes);
        QFETCH(int, length);
        QFETCH(QString, ending);
        const QString text(utf8Bytes, QLatin1Char('x'));
        const QString cipher = DesBase64::PlainText2CipherText(text);
        QCOMPARE(cipher.size(), length);
        // endsWith("=") also holds for "==", and any text ends with an empty string, so the signs
        // are counted as well. remove() changes its string, hence the copy.
        const int padding = cipher.size() - QString(cipher).remove(QLatin1Char('=')).size();
        QCOMPARE(padding, ending.size());
        QVERIFY(cipher.endsWith(ending));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("http://127.0.0.1/music/a.mp3?id=7&x=1");
        QTest::newRow("chinese") << QStringLiteral("苇音曲库歌曲：长相思");
        QTest::newRow("mixed") << QStringLiteral("/home/用户/Music/歌 (live) {1}~.mp3");
        QTest::newRow("one byte") << QStringLiteral("a");
        QTest::newRow("astral") << QStringLiteral("\U0001F3B5 music");
    }
    void roundTrips()
    {
        QFETCH(QString, text);
        const QString cipher = DesBase64::PlainText2CipherText(text);
        QVERIFY(!cipher.isEmpty());
        QCOMPARE(DesBase64::PlainText2CipherText(text), cipher);  // deterministic
        QCOMPARE(DesBase64::CipherText2PlainText(cipher), text);
        // Marked values travel percent-encoded: "+" would read as a blank.
        const QString marked = MURL_MARK + QString::fromLatin1(QUrl::toPercentEncoding(cipher));
        QCOMPARE(DesBase64::UrlCipherText2UrlPlainText(marked), text);
    }

    // A text counts up to its first zero character: "ab", zero, "cd" comes back as "ab", and a
    // leading zero makes the text as good as empty. Empty input gives an empty result in both
    // directions.
    void emptyAndZeroTexts()
    {
        QVERIFY(DesBase64::PlainText2CipherText(QString()).isEmpty());
        QVERIFY(DesBase64::PlainText2CipherText(QStringLiteral("")).isEmpty());
        QVERIFY(DesBase64::PlainText2CipherText(QString(QChar(0)) + "abc").isEmpty());
        QCOMPARE(DesBase64::CipherText2PlainText(DesBase64::PlainText2CipherText(QStringLiteral("ab") + QChar(0) + "cd")),
                 QStringLiteral("ab"));
        QVERIFY(DesBase64::CipherText2PlainText(QString()).isEmpty());
    }

    // Cipher texts made with OpenSSL's DES-ECB under the tests' key text.
    void independentCipherTexts_data()
    {
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("plain");
        QTest::newRow("url") << "3ZwM6ARvVoBTQI2HEXoVmDCMriwem/ea3MalmrtFFoI9er1ijMSrtn1K5gMwAesO+z74oWZVKT4="
                             << QStringLiteral("http://127.0.0.1:18081/music/歌曲.mp3");
        QTest::newRow("chinese") << "O4+84XpSWb0=" << QStringLiteral("苇音");
        QTest::newRow("one letter") << "lDdpgVwVqks=" << QStringLiteral("a");
    }
    void independentCipherTexts()
    {
        QFETCH(QString, cipher);
        QFETCH(QString, plain);
        QCOMPARE(DesBase64::CipherText2PlainText(cipher), plain);
        QCOMPARE(DesBase64::PlainText2CipherText(plain), cipher);
    }

    void lineBreaksInCipherTextAreIgnored()
    {
        const QString cipher = DesBase64::PlainText2CipherText(QStringLiteral("http://127.0.0.1/a-long-song-name.mp3"));
        QString broken = cipher;
        // The later position is filled first, so that 8 and 3 both count in the original text. The
        // break at 8 falls between two groups of four characters, the one at 3 inside a group.
        broken.insert(8, QStringLiteral("\r\n"));
        broken.insert(3, QStringLiteral("\n"));
        broken.append(QStringLiteral("\r\n"));
        QCOMPARE(DesBase64::CipherText2PlainText(broken), QStringLiteral("http://127.0.0.1/a-long-song-name.mp3"));
    }

    void undecipherableTexts_data()
    {
        QTest::addColumn<QString>("cipher");
        QTest::newRow("twelve bytes") << "AAAAAAAAAAAAAAAA";  // 16 characters decode to 12 bytes
        QTest::newRow("non-ASCII only") << QStringLiteral("歌曲歌曲");
        QTest::newRow("braces and tildes") << "{{{{~~~~";
    }
    void undecipherableTexts()
    {
        QFETCH(QString, cipher);
        // Bytes outside the alphabet read as 0 without leaving the decoding
        // table; none of these decode to a whole number of DES blocks.
        QVERIFY(DesBase64::CipherText2PlainText(cipher).isEmpty());
    }

    void base64DecoderCountsForeignBytesAsZero()
    {
        // Every byte value, including those above the alphabet's highest code.
        std::string all;
        // Starts at 1, since the decoder is given a C string and a zero byte would end it.
        for (int c = 1; c < 256; ++c)
            all += char(c);
        const std::string decoded = DecodeBase64_NEW(all.c_str());
        QVERIFY(!decoded.empty());
        // Four foreign bytes make one group of zeros, which decodes to three zero bytes. The
        // expected string is built by length, as a literal would stop at its first zero.
        QCOMPARE(DecodeBase64_NEW("\xff\xfe\xc3\xa9"), std::string(3, '\0'));
        QCOMPARE(DecodeBase64_NEW("YWJj\r\nZA==\n"), std::string("abcd"));
        QCOMPARE(DecodeBase64_NEW("YQ=="), std::string("a"));
        QCOMPARE(DecodeBase64_NEW("YWI="), std::string("ab"));
        QCOMPARE(DecodeBase64_NEW("YWI"), std::string("ab"));  // partial last group
        QCOMPARE(DecodeBase64_NEW(""), std::string());
    }

    void base64EncoderLineBreaks()
    {
        const QByteArray data(12, 'z');
        const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
        // Twelve bytes make 16 characters. With a width of 8 a break follows the last line too; a
        // width of 3 gives no break at all, and neither does the -1 further down.
        QCOMPARE(EncodeBase64_NEW(p, 12, 8), std::string("enp6enp6\r\nenp6enp6\r\n"));
        QCOMPARE(EncodeBase64_NEW(p, 12, 3), std::string("enp6enp6enp6enp6"));
        QCOMPARE(Base64Encode(p, 4, -1), std::wstring(L"enp6eg=="));
        QVERIFY(Base64Encode(p, 0, -1).empty());
    }

    // A "%" without two hex digits after it is dropped, and the character that follows is taken as
    // it stands. So "%%41" gives "%41", not "A", and "abc%4" gives "abc4". Text in which no mark
    // appears is returned merely decoded.
    void percentDecoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("plus and slash") << "a+b%2Fc" << "a b/c";
        QTest::newRow("lower-case hex") << "%2f%3a" << "/:";
        QTest::newRow("zz") << "%zz" << "zz";
        QTest::newRow("4z") << "%4z" << "4z";
        QTest::newRow("double percent") << "%%41" << "%41";
        QTest::newRow("trailing percent") << "abc%" << "abc";
        QTest::newRow("percent and one digit") << "abc%4" << "abc4";
        QTest::newRow("utf-8 bytes") << "%E6%AD%8C" << QStringLiteral("歌");
        QTest::newRow("unmarked stays decoded") << "MUR%4C" << "MURL";
    }
    void percentDecoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DesBase64::UrlCipherText2UrlPlainText(text), decoded);
    }

    void markedUrlValues()
    {
        const QString plain = QStringLiteral("http://127.0.0.1/歌.mp3");
        const QString cipher = DesBase64::PlainText2CipherText(plain);
        QString encoded = cipher;
        // Of the characters in base64 text, these three have a meaning of their own in a URL;
        // letters and digits can stay.
        encoded.replace(QLatin1String("+"), QLatin1String("%2B")).replace(QLatin1String("/"), QLatin1String("%2F"))
               .replace(QLatin1String("="), QLatin1String("%3D"));
        // The mark shows only after percent-decoding.
        QCOMPARE(DesBase64::UrlCipherText2UrlPlainText(QStringLiteral("MURL%3A") + encoded), plain);
        // A mark that does not lead: the text after it is deciphered.
        QCOMPARE(DesBase64::UrlCipherText2UrlPlainText(QStringLiteral("xyMURL:") + encoded), plain);
    }

    void urlEncoder()
    {
        // A blank becomes %20 and not "+", and the hex digits are upper case. The encoder goes by
        // bytes: 歌 gives three escapes, and the lone 0xE6 further down, which is no valid UTF-8,
        // still comes back unchanged.
        QCOMPARE(URLEncodeA("a b/c?d=1&e"), std::string("a%20b%2Fc%3Fd%3D1%26e"));
        QCOMPARE(URLEncodeA("\xe6\xad\x8c{~"), std::string("%E6%AD%8C%7B%7E"));
        QCOMPARE(URLEncodeA("\n"), std::string("%0A"));
        QCOMPARE(URLDecodeA(URLEncodeA("x+y /\xe6")), std::string("x+y /\xe6"));
    }

    void md5Prefix()
    {
        // The second argument is the number of hex digits kept, with -1 for the whole digest. The
        // value is the one for the three bytes "abc", so the wide text is narrowed before it is
        // hashed.
        const std::wstring full = MD5ASCString(L"abc", -1);
        QCOMPARE(QString::fromStdWString(full), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(QString::fromStdWString(MD5ASCString(L"abc", 8)), QStringLiteral("90015098"));
        QCOMPARE(MD5ASCString(L"abc", 32), full);
    }

    void keyTextComesFromTheInstallation()
    {
        QCOMPARE(MURL_ENCODEKEY(), QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"));
        QCOMPARE(MURL_ENCODEKEY().size(), 38);
        // Another key gives another cipher text.
        QVERIFY(DesBase64EncodeASCString(L"abc", L"{00000000-0000-0000-0000-000000000000}")
                != DesBase64EncodeASCString(L"abc", MURL_ENCODEKEY().toStdWString()));
        QVERIFY(DesBase64EncodeASCString(L"abc", L"").empty());
    }

    void desLayerGuards()
    {
        const unsigned char key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Eight bytes stay one block: no extra block of padding is added. Nine bytes are filled up
        // to 16.
        QCOMPARE(DoDesEncode_New("abcdefgh", key).size(), size_t(8));
        QCOMPARE(DoDesEncode_New("abcdefghi", key).size(), size_t(16));
        QVERIFY(DoDesEncode_New(nullptr, key).empty());
        const std::string block = DoDesEncode_New("abcdefgh", key);
        const auto *data = reinterpret_cast<const unsigned char *>(block.data());
        QCOMPARE(DoDesDecode_New(data, 8, key), std::string("abcdefgh"));
        // Seven bytes are no whole block and zero bytes are none; both give an empty result.
        QVERIFY(DoDesDecode_New(data, 7, key).empty());
        QVERIFY(DoDesDecode_New(data, 0, key).empty());
    }
};

HARMOVO_TEST_MAIN_CORE(TestCipher)
#include "tst_cipher.moc"
