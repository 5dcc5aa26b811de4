// The page song descriptor: what a service page's text becomes as a song.

#include "app/core/DesBase64.h"
#include "app/online/CParseMusic.h"
#include "tests/common/TestSupport.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

// GetMusicInfor gets colon-separated descriptors, and the song it returns is checked field by
// field. The rows put the limits at two and nine parts: outside them the text fields stay empty,
// the length 0 and createTime unset.
class TestPageSong : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("libID");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("lrcUrl");
        QTest::addColumn<QString>("libUrl");
        QTest::addColumn<bool>("playNow");
        QTest::addColumn<bool>("timed"); // createTime set: the descriptor was accepted

        // Percent-encoding turns the colon of "MURL:" into %3A; left as it is, it would split the
        // address into two parts of the descriptor.
        const QString cipher = QString::fromLatin1(
            QUrl::toPercentEncoding(QStringLiteral("MURL:") + DesBase64::PlainText2CipherText(QStringLiteral("http://h/s.mp3"))));
        QTest::newRow("two parts") << "a:b" << "a" << "b" << "" << "" << "" << 0 << "" << "" << false << true;
        QTest::newRow("one part") << "a" << "" << "" << "" << "" << "" << 0 << "" << "" << false << false;
        QTest::newRow("ten parts") << "a:b:c:d:e:1:g:h:i:j" << "" << "" << "" << "" << "" << 0 << "" << "" << false
                                   << false;
        // Nine parts, the most that pass. "Hello+World%21" becomes "Hello World!" since "+" stands
        // for a blank, and the ninth part, "x", shows up in no column.
        QTest::newRow("complete") << "s:7:Hello+World%21:%E6%AD%8C:Al:245:l:u:x" << "s" << "7" << "Hello World!"
                                  << QStringLiteral("歌") << "Al" << 245 << "l" << "u" << false << true;
        QTest::newRow("length not a number") << "s:7:t:a:b:abc" << "s" << "7" << "t" << "a" << "b" << 0 << ""
                                             << "" << false << true;
        QTest::newRow("libID is not decoded") << "s:a%20b" << "s" << "a%20b" << "" << "" << "" << 0 << "" << ""
                                              << false << true;
        QTest::newRow("enciphered address") << cipher + ":9" << "http://h/s.mp3" << "9" << "" << "" << "" << 0
                                            << "" << "" << false << true;
        // A last part of exactly "T" asks for playing at once. It is the ninth part here, but the
        // next row shows that the position does not matter: there the same "T" is the title too.
        QTest::newRow("ends in :T") << "s:7:t:a:b:1:l:u:T" << "s" << "7" << "t" << "a" << "b" << 1 << "l" << "u"
                                    << true << true;
        QTest::newRow("title T") << "s:7:T" << "s" << "7" << "T" << "" << "" << 0 << "" << "" << true << true;
        QTest::newRow("Tango does not play") << "s:7:Tango" << "s" << "7" << "Tango" << "" << "" << 0 << "" << ""
                                             << false << true;
        QTest::newRow("lower-case t") << "s:7:t:a:b:1:l:u:t" << "s" << "7" << "t" << "a" << "b" << 1 << "l"
                                      << "u" << false << true;
        // The flag is independent of acceptance: ten parts leave the song empty, yet the "T" in
        // ninth place still sets playNow, although it is not last.
        QTest::newRow("play-now in a refused descriptor")
            << "a:b:c:d:e:1:g:h:T:j" << "" << "" << "" << "" << "" << 0 << "" << "" << true << false;
        // With no colon before it, "T" is an ordinary src and does not set the flag.
        QTest::newRow("T as the first part") << "T:7" << "T" << "7" << "" << "" << "" << 0 << "" << "" << false
                                             << true;
    }

    void decodes()
    {
        QFETCH(QString, descriptor);
        const WEBBASE::MusicInfor song = CParseMusic().GetMusicInfor(descriptor);
        QTEST(song.src, "src");
        QTEST(song.libID, "libID");
        QTEST(song.title, "title");
        QTEST(song.artist, "artist");
        QTEST(song.album, "album");
        QTEST(song.length, "length");
        QTEST(song.lrcUrl, "lrcUrl");
        QTEST(song.libUrl, "libUrl");
        QTEST(song.playNow, "playNow");
        QFETCH(bool, timed);
        // The time differs on each run, so the table only says whether there is one;
        // createTimeIsTheDecodingMoment checks its value.
        QCOMPARE(!song.createTime.isEmpty(), timed);
        QVERIFY(song.reserved1.isEmpty() && song.reserved2.isEmpty());
    }

    void createTimeIsTheDecodingMoment()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const WEBBASE::MusicInfor song = CParseMusic().GetMusicInfor(QStringLiteral("a:b"));
        const QDateTime after = QDateTime::currentDateTime();
        // Four digits of year, five fields of two and three of milliseconds make 17.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}$")).match(song.createTime).hasMatch());
        const QDateTime stamp = QDateTime::fromString(song.createTime, QStringLiteral("yyyyMMddhhmmsszzz"));
        QVERIFY(stamp.isValid());
        // The stamp is text cut to milliseconds, so one millisecond of slack is left on either
        // side of the two clock readings.
        QVERIFY(stamp >= before.addMSecs(-1) && stamp <= after.addMSecs(1));
    }
};

HARMOVO_TEST_MAIN_CORE(TestPageSong)
#include "tst_pagesong.moc"
