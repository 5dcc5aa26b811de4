/*
 * Checks the records that describe songs: their default values, which fields count for equality,
 * what a copy keeps, how the source of a row is chosen, and whether they pass through signals.
 * MB::MusicInfor is the starting point; it is converted to a MusicInfoNode, and MainLabelNode
 * derives a source code from it. initTestCase registers the meta types before the other tests run,
 * since the signal test stores records in QVariants and looks the types up by name.
 */
#include "app/core/MusicRecords.h"
#include "app/core/TypeConvert.h"
#include "tests/common/TestSupport.h"

#include <QObject>
#include <QSignalSpy>

// Exists to emit the two records by value. The first parameter's type is written with its
// namespace because moc keeps the spelling, and the meta type is looked up by that text.
class RecordSender : public QObject
{
    Q_OBJECT
signals:
    void song(MB::MusicInfor song);
    void node(MusicInfoNode node);
};

class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Harmovo::registerCoreMetaTypes(); }

    void defaultsOfTheNowPlayingRecord()
    {
        const MusicInfoNode empty;
        QCOMPARE(empty.index, -1);
        // Null and empty differ in a QString: these strings are empty but not null, while those of
        // a fresh MB::MusicInfor are null.
        QVERIFY(!empty.Title.isNull());
        QVERIFY(empty.Title.isEmpty());
        QVERIFY(!empty.src.isNull());
        QVERIFY(empty.picture.isNull());
        QVERIFY(!empty.online);

        // Converting a blank song gives index 0 where a plain default has -1, and its length of 0
        // becomes the text "00:00".
        const MusicInfoNode fromDefault = TypeConvert::MusicInfor2MusicInfoNode(MB::MusicInfor());
        QCOMPARE(fromDefault.index, 0);
        QCOMPARE(fromDefault.durationText, QStringLiteral("00:00"));
    }

    void defaultsOfSongAndRow()
    {
        const MB::MusicInfor song;
        QVERIFY(song.Title.isNull());
        QVERIFY(song.src.isNull());
        QCOMPARE(song.length, 0);
        QVERIFY(!song.error && !song.playing && !song.selected);
        const MainLabelNode row;
        QVERIFY(row.title.isNull());
        // 0 is none of the source codes 110, 111 and 112, so a fresh row has no source yet.
        QCOMPARE(row.sourceCode, 0);
    }

    void identityIsLibIdSourceTitleArtist_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("equal");
        QTest::newRow("libID") << "libID" << false;
        QTest::newRow("src") << "src" << false;
        QTest::newRow("Title") << "Title" << false;
        QTest::newRow("Artist") << "Artist" << false;
        QTest::newRow("title case") << "TitleCase" << false;
        QTest::newRow("Album") << "Album" << true;
        QTest::newRow("times and counters") << "other" << true;
    }

    void identityIsLibIdSourceTitleArtist()
    {
        QFETCH(QString, field);
        QFETCH(bool, equal);
        MB::MusicInfor a;
        a.libID = "42";
        a.src = "/music/a.mp3";
        a.Title = "Song";
        a.Artist = "Singer";
        MB::MusicInfor b = a;
        if (field == "libID") b.libID = "43";
        if (field == "src") b.src = "/music/b.mp3";
        if (field == "Title") b.Title = "Other";
        if (field == "TitleCase") b.Title = "song";
        if (field == "Artist") b.Artist = "Band";
        if (field == "Album") b.Album = "Album";
        // Five fields outside the identity change at once; if one of them were compared, the row
        // would fail.
        if (field == "other") {
            b.createTime = "20110307101010000";
            b.playNumber = 9;
            b.error = b.playing = b.selected = true;
        }
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
    }

    void copiesKeepEveryField()
    {
        MB::MusicInfor song;
        song.error = true;
        song.playing = true;
        song.reserved1 = "r";
        song.playNumber = 3;
        const MB::MusicInfor copy = song;
        // Fields are compared one by one, since == looks at the identity and would not notice a
        // lost flag.
        QVERIFY(copy.error && copy.playing);
        QCOMPARE(copy.reserved1, QStringLiteral("r"));
        QCOMPARE(copy.playNumber, 3);
    }

    void sourceOfARow_data()
    {
        QTest::addColumn<QString>("libID");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        const QString local = QStringLiteral("本地歌曲");
        const QString library = QStringLiteral("苇音曲库歌曲");
        const QString internet = QStringLiteral("互联网歌曲");
        // A library id decides first: with one, the code is 111 whatever the type. Without it,
        // exactly "WEB" gives 112 and the other types here give 110, so "LIB" without an id and
        // "web" in small letters count as local.
        QTest::newRow("web without id") << "" << "WEB" << 112 << internet;
        QTest::newRow("local without id") << "" << "LOC" << 110 << local;
        QTest::newRow("library type without id") << "" << "LIB" << 110 << local;
        QTest::newRow("no type") << QString() << QString() << 110 << local;
        QTest::newRow("lower-case web") << "" << "web" << 110 << local;
        QTest::newRow("library id") << "7" << "LIB" << 111 << library;
        QTest::newRow("library id on web song") << "7" << "WEB" << 111 << library;
        QTest::newRow("library id on local song") << "7" << "LOC" << 111 << library;
    }

    void sourceOfARow()
    {
        QFETCH(QString, libID);
        QFETCH(QString, type);
        QFETCH(int, code);
        QFETCH(QString, label);
        MB::MusicInfor song;
        song.libID = libID;
        song.type = type;
        const MainLabelNode::SourceCode got = MainLabelNode::sourceCodeOf(song);
        QCOMPARE(int(got), code);
        QCOMPARE(MainLabelNode::sourceLabelOf(got), label);
    }

    void recordsCrossQueuedConnections()
    {
        RecordSender sender;
        // QSignalSpy keeps the arguments as QVariants, so a record with an unknown meta type could
        // not be read back. A queued connection needs the same registration.
        QSignalSpy songs(&sender, &RecordSender::song);
        QSignalSpy nodes(&sender, &RecordSender::node);
        MB::MusicInfor song;
        song.Title = QStringLiteral("歌");
        MusicInfoNode node;
        node.Title = QStringLiteral("歌");
        emit sender.song(song);
        emit sender.node(node);
        QCOMPARE(songs.size(), 1);
        QCOMPARE(songs.at(0).at(0).value<MB::MusicInfor>().Title, QStringLiteral("歌"));
        QCOMPARE(nodes.at(0).at(0).value<MusicInfoNode>().Title, QStringLiteral("歌"));
        QVERIFY(QMetaType::type("MB::MusicInfor") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QList<MB::MusicInfor>") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("MainLabelNode") != QMetaType::UnknownType);
    }
};

HARMOVO_TEST_MAIN(TestRecords)
#include "tst_records.moc"
