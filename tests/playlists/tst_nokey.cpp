// Without the installation's key text no song URL or path can be
// enciphered: a list save fails and the stored file keeps its bytes, where
// it would otherwise hold only the bare "MURL:" marks.

#include "app/core/DesBase64.h"
#include "app/playlists/MusicXmlParse.h"
#include "tests/common/TestSupport.h"

#include <QFile>

class TestNoKey : public QObject
{
    Q_OBJECT

private slots:
    void cipherGivesNothingWithoutAKey()
    {
        QVERIFY(MURL_ENCODEKEY().isEmpty());
        QVERIFY(DesBase64::PlainText2CipherText(QStringLiteral("/home/u/song.mp3")).isEmpty());
    }

    void saveFailsAndKeepsTheFile_data()
    {
        QTest::addColumn<bool>("localList");  // the list form, or the full records of web.xml
        QTest::newRow("list file") << true;
        QTest::newRow("full records") << false;
    }
    void saveFailsAndKeepsTheFile()
    {
        QFETCH(bool, localList);
        const QString path = HarmovoTest::scratchDir(QStringLiteral("nokey")) + QStringLiteral("/def.xml");
        const QByteArray before("<?xml version= '1.0'?><playlist><songs><song src=\"MURL:abc\"/></songs></playlist>");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        MB::MusicInfor song;
        song.src = QStringLiteral("/home/u/song.mp3");
        MusicXmlParse parser;
        const bool saved = localList
            ? parser.SaveListMode({song}, path, QString(), 0, false, QDateTime::currentDateTime())
            : parser.SaveMusicList({song}, path);
        QVERIFY(!saved);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void songsWithoutValuesToEncipherStillSave()
    {
        const QString path = HarmovoTest::scratchDir(QStringLiteral("nokey")) + QStringLiteral("/plain.xml");
        MB::MusicInfor song;
        song.Title = QStringLiteral("No address");
        QVERIFY(MusicXmlParse().SaveListMode({song}, path, QString(), 0, false, QDateTime::currentDateTime()));
    }
};

HARMOVO_TEST_MAIN_CORE(TestNoKey)
#include "tst_nokey.moc"
