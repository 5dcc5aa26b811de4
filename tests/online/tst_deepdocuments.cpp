// Every reader of a document, given one nested far past the limit, one over
// its size cap, one element of 100,000 attributes and one attribute value
// past its limit: a reply through the local service is a failed request
// with the client's usual signal; a stored file reads as a damaged one and
// keeps its bytes.

#include "app/core/AppPaths.h"
#include "app/core/XmlLimits.h"
#include "app/online/CommLogin.h"
#include "app/online/CommLrc.h"
#include "app/online/CommMusicList.h"
#include "app/online/CommRand.h"
#include "app/online/MVDataControl.h"
#include "app/online/OnlineFiles.h"
#include "app/online/UserLoginModel.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/PlayListPaths.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <memory>

using HarmovoService::ServiceProtocol;
namespace Paths = HarmovoService::Paths;

namespace {

// Far past the limit: the tree builder would overflow its stack on it.
constexpr int kDeep = 100000;

// Selects the case the test runs. Some values stand for a reply fetched through the service,
// others for a file on disk, and FavouritesReply hands the document to the parser directly.
enum class Reader { Login, Favourites, Lyrics, FreeListen, FavouritesReply, StoredList, LocalList, Logins, Rename, History };
// Each value breaks one limit: nesting depth, total size, attributes on one element, or length of
// one attribute value.
enum class Shape { Deep, OverCap, Wide, LongValue };

// Has no XML declaration, because a declaration may stand only at the start of a document and this
// text is also placed inside kFavourites. The name "mine" is what later checks search for.
const QByteArray kPlaylist = "<playlist createtime=\"20240101120000000\" index=\"1\" default=\"false\" name=\"mine\">\n"
                             " <songs>\n  <song libID=\"7\" type=\"LIB\">\n   <info Title=\"t\"/>\n  </song>\n"
                             " </songs>\n</playlist>\n";
const QByteArray kList = "<?xml version= '1.0'?>\n" + kPlaylist;
const QByteArray kFavourites = "<playlists uploadtime=\"20240101120000000\">\n" + kPlaylist + "</playlists>\n";

// A document that its reader accepts, made hostile.
QByteArray hostile(const QByteArray &document, Shape shape, qint64 cap = XmlLimits::kMaxBytes)
{
    // Only the depth or the size may be what the reader refuses.
    if (!XmlLimits::acceptable(document))
        qFatal("not a sound document: %s", document.constData());
    // Each shape is made from text that just passed the limits check, so a refusal comes from the
    // change and not from a fault in the sample. The cap matters to OverCap alone: readers with a
    // limit of their own pass it, and one byte more is the smallest size that must be refused.
    const std::string text = document.toStdString();
    switch (shape) {
    case Shape::Deep:
        return QByteArray::fromStdString(ServiceProtocol::deepened(text, kDeep));
    case Shape::OverCap:
        return QByteArray::fromStdString(ServiceProtocol::padded(text, size_t(cap) + 1));
    case Shape::Wide:
        return QByteArray::fromStdString(ServiceProtocol::widened(text, 100000));
    case Shape::LongValue:
        return QByteArray::fromStdString(ServiceProtocol::stretched(text, size_t(XmlLimits::kMaxValueBytes) + 1));
    }
    // The four shapes return above, so this line only covers a value outside the enum.
    return document;
}

// Failure gives a marker text instead of an empty array, so a missing file cannot be mistaken for
// one that was emptied.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Creates the parent folders first, since opening a file does not. The file is closed when the
// function returns, so its bytes are on disk before a reader opens it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Lets the enums serve as test data columns. The macro belongs at global scope and must come
// before the first use of the types in addColumn or QFETCH.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Shape)

class TestDeepDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;

    void reply(const char *path, const QByteArray &body) { m_service->reply(path, body.toStdString()); }

private slots:
    // Runs once, so files persist between rows. That is why the cases below remove what they
    // write.
    void initTestCase() { QVERIFY(AppPaths::ensureFolders()); }

    // Besides starting a new service, this empties the shared list of files set aside. Two cases
    // expect it to hold exactly one path, which an entry from an earlier row would spoil.
    void init()
    {
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        MusicXmlParse::TakeSetAsideFiles();
    }

    void cleanup() { m_service.reset(); }

    // Crosses ten readers with the shapes. Eight get all four and the two stream readers get
    // three, which makes 38 rows.
    void theReadersRefuseWithoutBuildingATree_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<Shape>("shape");
        const struct
        {
            const char *name;
            Reader reader;
        } readers[] = {{"login reply", Reader::Login},
                       {"favourites reply", Reader::Favourites},
                       {"lyrics reply", Reader::Lyrics},
                       {"free-listen reply", Reader::FreeListen},
                       {"favourites document", Reader::FavouritesReply},
                       {"stored list", Reader::StoredList},
                       {"local list", Reader::LocalList},
                       {"saved login", Reader::Logins},
                       {"renamed list", Reader::Rename},
                       {"music-video history", Reader::History}};
        for (const auto &r : readers) {
            // The stream readers keep no stack per level: depth is no harm to them.
            if (r.reader != Reader::FreeListen && r.reader != Reader::LocalList)
                QTest::addRow("%s, deep", r.name) << r.reader << Shape::Deep;
            QTest::addRow("%s, over the cap", r.name) << r.reader << Shape::OverCap;
            QTest::addRow("%s, 100,000 attributes", r.name) << r.reader << Shape::Wide;
            QTest::addRow("%s, one long value", r.name) << r.reader << Shape::LongValue;
        }
    }

    // Cases that use the service wait up to 20 seconds, as the replies are large. Cases that use
    // files compare the bytes afterwards, because a reader that refuses a document must not alter
    // or lose it.
    void theReadersRefuseWithoutBuildingATree()
    {
        QFETCH(Reader, reader);
        QFETCH(Shape, shape);
        switch (reader) {
        case Reader::Login: {
            // Not a readable login reply: a refusal, as for any other.
            reply(Paths::login, hostile(QByteArray::fromStdString(ServiceProtocol::loginDocument(true, "Nick", "7")), shape));
            CommLogin login;
            // The document reports a successful login, so LoginSucc would be emitted if the reader
            // accepted it.
            QSignalSpy refused(&login, SIGNAL(PasswdErr()));
            QSignalSpy accepted(&login, SIGNAL(LoginSucc(QString)));
            login.Login(QStringLiteral("alice"), QStringLiteral("cipher"));
            QVERIFY(refused.wait(20000));
            QCOMPARE(accepted.count(), 0);
            break;
        }
        case Reader::Favourites: {
            reply(Paths::favouritesDownload, hostile(kFavourites, shape));
            CommMusicList transfer;
            QSignalSpy failed(&transfer, &CommMusicList::DdError);
            QSignalSpy received(&transfer, &CommMusicList::RecvUserData);
            QSignalSpy noData(&transfer, &CommMusicList::ServNoData);
            transfer.Download(QStringLiteral("Ali"), QStringLiteral("alice"), QStringLiteral("c"), QStringLiteral("42"));
            QVERIFY(failed.wait(20000));
            // The extra wait catches a second failure signal. The sum in the last check is zero
            // only if neither data nor the "no data" signal came: a refused document must not look
            // like an account without favourites.
            QTest::qWait(100);
            QCOMPARE(failed.count(), 1);
            QCOMPARE(received.count() + noData.count(), 0);
            break;
        }
        case Reader::Lyrics: {
            reply(Paths::lyrics, hostile(QByteArray::fromStdString(ServiceProtocol::lyricsDocument("[00:01.00]la\n")), shape));
            CommLrc lrc;
            QSignalSpy failed(&lrc, &CommLrc::NetwkError);
            QSignalSpy stored(&lrc, &CommLrc::LRCContent);
            lrc.DownLoadLRC(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("9"), QString());
            QVERIFY(failed.wait(20000));
            QCOMPARE(stored.count(), 0);
            // The lyric in the reply is valid, so a file here would mean that the document was
            // read in spite of the limit.
            QVERIFY(!QFileInfo::exists(OnlineFiles::lyricsPath(QStringLiteral("S"), QStringLiteral("T"))));
            break;
        }
        case Reader::FreeListen: {
            // Over its own, smaller cap: abandoned as it arrives.
            HarmovoService::Song song;
            song.libId = "1";
            song.src = "http://127.0.0.1/a.mp3";
            reply(Paths::freeListen, hostile(QByteArray::fromStdString(ServiceProtocol::songsDocument({song})), shape,
                                             CommRand::kMaxReplyBytes));
            CommRand rand;
            QSignalSpy failed(&rand, &CommRand::NetwkError);
            QSignalSpy received(&rand, &CommRand::ReadFinish);
            rand.DownRandMusicLst(QStringLiteral("en"), 20);
            // A breach of the limits is reported as an error here, whereas a short malformed reply
            // to the same client produces no signal at all.
            QVERIFY(failed.wait(20000));
            QTest::qWait(100);
            QCOMPARE(failed.count(), 1);
            QCOMPARE(received.count(), 0);
            break;
        }
        case Reader::FavouritesReply: {
            const QByteArray document = hostile(kFavourites, shape);
            FavoriteMusicXmlParse parser;
            // No service takes part. Both readers return empty values, which a caller cannot tell
            // from a document without lists or without a date.
            QVERIFY(parser.GetCollectList(QStringLiteral("alice"), document).isEmpty());
            QVERIFY(parser.GetDateTime(QStringLiteral("alice"), document).isEmpty());
            // GetUploadData works on its argument in place, so it gets a copy. On refusal that
            // copy must come back unchanged, not emptied or half rewritten.
            QByteArray upload = document;
            parser.GetUploadData(upload);
            QVERIFY(upload == document);
            break;
        }
        case Reader::StoredList: {
            // Well-formed to the checks that guard a list's writes, so it
            // goes aside at once, whole, and is reported.
            const QString path = PlayListPaths::favouriteListPath(QStringLiteral("alice"), QStringLiteral("mine"));
            // A file left by an earlier run could pass for the one this read must create.
            QFile::remove(path + ".broken");
            const QByteArray bytes = hostile(kList, shape);
            QVERIFY(writeFile(path, bytes));
            FavoriteMusicXmlParse parser;
            const QByteArray document = parser.GetUserFavData(QStringLiteral("alice"));
            // The user's document is still built, but without the damaged list, which would have
            // shown up by its name.
            QVERIFY(!document.contains("mine"));
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(readFile(path + ".broken") == bytes);
            QCOMPARE(MusicXmlParse::TakeSetAsideFiles(), QStringList{path + ".broken"});
            QFile::remove(path + ".broken");
            break;
        }
        case Reader::LocalList: {
            // The start's read of def.xml: set aside whole and reported.
            const QString path = PlayListPaths::localListPath();
            QFile::remove(path + ".broken");
            const QByteArray bytes = hostile(kList, shape);
            QVERIFY(writeFile(path, bytes));
            MusicXmlParse parser;
            QVERIFY(parser.GetMusicList(path).isEmpty());
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(readFile(path + ".broken") == bytes);
            // The move is reported twice: by the parser that made it and in the list shared by all
            // parsers. Both must name the same file.
            QCOMPARE(parser.TakeBrokenFilePath(), path + ".broken");
            QCOMPARE(MusicXmlParse::TakeSetAsideFiles(), QStringList{path + ".broken"});
            QFile::remove(path + ".broken");
            break;
        }
        case Reader::Logins: {
            // Read as a malformed file: the record stays as it was.
            UserLoginModel store;
            const QString path = store.userFolder() + QStringLiteral("deep.user");
            const QByteArray bytes = hostile("<userinfo>\n <loginname>alice</loginname>\n <savepass>true</savepass>\n"
                                             " <passkey>abc</passkey>\n</userinfo>\n", shape);
            QVERIFY(writeFile(path, bytes));
            Login::UserInfo info;
            store.ReadUserInfor(path, info);
            // The sample has a login name and a true savepass, so a reader that stopped halfway
            // could leave either one in the record. Both must be missing, and the second reader
            // has to leave the name empty too.
            QVERIFY(info.loginName.isEmpty());
            QVERIFY(!info.savePass);
            store.ReadDefInfor(path, info);
            QVERIFY(info.loginName.isEmpty());
            QVERIFY(readFile(path) == bytes);
            QFile::remove(path);
            break;
        }
        case Reader::Rename: {
            // Another user's folder keeps this list apart from the one used for the stored-list
            // case.
            const QString path = PlayListPaths::favouriteListPath(QStringLiteral("bob"), QStringLiteral("mine"));
            const QByteArray bytes = hostile(kList, shape);
            QVERIFY(writeFile(path, bytes));
            MusicXmlParse parser;
            // A refused rename returns false, leaves the old file byte for byte and creates none
            // under the new name. Unlike a read of a stored list, it does not move the file aside.
            QVERIFY(!parser.ChangeModelName(path, QStringLiteral("theirs")));
            QVERIFY(readFile(path) == bytes);
            QVERIFY(!QFileInfo::exists(PlayListPaths::favouriteListPath(QStringLiteral("bob"), QStringLiteral("theirs"))));
            QFile::remove(path);
            break;
        }
        case Reader::History: {
            // Reads leave it in place; the write that replaces it sets it aside.
            const QString path = MVDataControl::historyPath();
            QFile::remove(path + ".broken");
            // The sample holds one entry, so a count of 0 shows that the file was refused. The
            // history has its own size limit, which sets the length of the OverCap document.
            const QByteArray bytes = hostile("<history>\n <mvData>a</mvData>\n</history>\n", shape,
                                             MVDataControl::kMaxFileBytes);
            QVERIFY(writeFile(path, bytes));
            MVDataControl *history = MVDataControl::GetMvDataControl();
            QCOMPARE(history->MvCount(), 0);
            QVERIFY(history->MvData(0).isEmpty());
            QVERIFY(readFile(path) == bytes);
            QVERIFY(!QFileInfo::exists(path + ".broken"));
            // Adding an entry needs a usable file, so the damaged one is moved aside whole and a
            // new history begins. It holds the new entry alone: the count is 1, not 2.
            QVERIFY(history->addMvData(QStringLiteral("b")));
            QCOMPARE(history->MvCount(), 1);
            QCOMPARE(history->MvData(0), QStringLiteral("b"));
            QVERIFY(readFile(path + ".broken") == bytes);
            QFile::remove(path + ".broken");
            // Clears the entry just added, so that the next row does not start with it.
            QVERIFY(history->ClearMVData());
            break;
        }
        }
    }
};

HARMOVO_TEST_MAIN(TestDeepDocuments)
#include "tst_deepdocuments.moc"
