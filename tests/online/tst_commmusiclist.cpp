/*
 * Checks how CommMusicList uploads and downloads an account's favourites, using a local service
 * that is started anew, with the account "alice", before every test and data row. A test sets the
 * service's reply, delay or stored document, starts a transfer and waits in the event loop for the
 * signals gathered by TransferSpies. It then compares those signals with the requests the service
 * recorded and, for uploads, with the document it stored. Some cases expect no signal at all;
 * these wait for the request to arrive and then for a fixed time.
 */
#include "app/core/DesBase64.h"
#include "app/online/CommMusicList.h"
#include "tests/common/TestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using HarmovoService::Account;
namespace Paths = HarmovoService::Paths;

namespace {

// Watches the five signals a transfer can end with, for uploads and downloads alike.
struct TransferSpies
{
    explicit TransferSpies(CommMusicList &list)
        : received(&list, &CommMusicList::RecvUserData), downloadError(&list, &CommMusicList::DdError),
          uploadError(&list, &CommMusicList::UpError), uploaded(&list, &CommMusicList::UploadSucc),
          noData(&list, &CommMusicList::ServNoData)
    {
    }
    // Adds up all five, so a total of 1 also proves that no signal of another kind came along. A
    // failed download that still delivers its document counts as 2.
    int count() const
    {
        return received.count() + downloadError.count() + uploadError.count() + uploaded.count() + noData.count();
    }
    QSignalSpy received, downloadError, uploadError, uploaded, noData;
};

// The line breaks and the indentation matter: downloads are compared byte for byte, so a document
// that was parsed and written out again would be noticed.
const QByteArray kFavourites = "<playlists>\n <playlist name=\"a\"/>\n</playlists>\n";

} // namespace

class TestCommMusicList : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnlineTest::Service> m_service;
    QString m_cipher;

    // Passes the nickname, login name, password and id of the account that init() adds, in the
    // order Download() takes them.
    void download(CommMusicList &list)
    {
        list.Download(QStringLiteral("Ali"), QStringLiteral("alice"), m_cipher, QStringLiteral("42"));
    }

private slots:
    void initTestCase()
    {
        m_cipher = DesBase64::PlainText2CipherText(QStringLiteral("secret"));
    }

    void init()
    {
        m_service.reset(new OnlineTest::Service);
        QVERIFY(m_service->start());
        m_service->protocol.addAccount(Account{"alice", OnlineTest::str(m_cipher), "Ali", "42"});
    }

    void cleanup()
    {
        m_service.reset();
    }

    void uploadSendsTheDocument()
    {
        CommMusicList list;
        TransferSpies spies(list);
        const QByteArray doc = QStringLiteral("<playlists><playlist name=\"张\"/></playlists>").toUtf8();
        // The nickname and id hold "&" and "+", which would split the query or turn into a space
        // if sent unencoded. The document holds a non-ASCII name to check that the body travels as
        // UTF-8.
        list.Upload(QStringLiteral("A&li"), QStringLiteral("alice"), m_cipher, doc, QStringLiteral("4+2"));
        QTRY_COMPARE(spies.count(), 1);
        QCOMPARE(spies.uploaded.count(), 1);
        QCOMPARE(spies.uploaded.at(0).at(0).toString(), QStringLiteral("列表上传成功"));

        const auto requests = m_service->requestsTo(Paths::favouritesUpload);
        QCOMPARE(requests.size(), size_t(1));
        const auto &rec = requests.front();
        QCOMPARE(rec.method, std::string("POST"));
        QCOMPARE(rec.body, doc.toStdString());
        QCOMPARE(rec.header("Content-Type"), std::string("text/xml; charset=utf-8"));
        // The two names are easily mixed up: "userName" carries the nickname and "name" the login
        // name.
        QCOMPARE(rec.param("userName"), std::string("A&li"));
        QCOMPARE(rec.param("name"), std::string("alice"));
        QCOMPARE(QString::fromStdString(rec.param("password")), m_cipher);
        QCOMPARE(rec.param("userid"), std::string("4+2"));
        // The document is stored under the login name "alice", although the nickname and id sent
        // here differ from those of the account.
        QCOMPARE(m_service->protocol.favourites("alice"), doc.toStdString());
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<bool>("succeeds");
        // Only the status decides about an upload: a 200 counts as success even when the body is
        // an HTML error page.
        QTest::newRow("200 with an error page") << 200 << false << true;
        QTest::newRow("500") << 500 << false << false;
        QTest::newRow("hang ended by the time-out") << 0 << true << false;
    }
    // In the hanging row the status column is not used, because no reply is ever set up for it.
    void uploadOutcomes()
    {
        QFETCH(int, status);
        QFETCH(bool, hang);
        QFETCH(bool, succeeds);
        if (hang)
            m_service->hang(Paths::favouritesUpload);
        else
            m_service->reply(Paths::favouritesUpload, "<html><body>Error</body></html>", status, "text/html");
        CommMusicList list;
        // Ends the hanging row after 300 ms; the other rows are answered long before that.
        list.setTimeout(300);
        TransferSpies spies(list);
        list.Upload(QStringLiteral("Ali"), QStringLiteral("alice"), m_cipher, kFavourites, QStringLiteral("42"));
        QTRY_COMPARE(spies.count(), 1);
        // Gives a second signal for the same upload time to show up before the total is checked
        // again.
        QTest::qWait(50);
        QCOMPARE(spies.count(), 1);
        QCOMPARE(spies.uploaded.count(), succeeds ? 1 : 0);
        QCOMPARE(spies.uploadError.count(), succeeds ? 0 : 1);
        if (!succeeds)
            QVERIFY(!spies.uploadError.at(0).at(0).toString().contains(m_cipher));
    }

    // With status 200 the root element decides: "playlists" is delivered even without children,
    // while another root or text that is not XML gives no signal. An empty body is reported as
    // noData only with status 200; with 500 it is just an error.
    void downloadOutcomes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // received, noData, error, error+received, nothing
        QTest::newRow("playlists") << kFavourites << 200 << "received";
        QTest::newRow("playlists without children") << QByteArray("<playlists/>") << 200 << "received";
        QTest::newRow("empty body") << QByteArray() << 200 << "noData";
        QTest::newRow("another root") << QByteArray("<playlist/>") << 200 << "nothing";
        QTest::newRow("html page") << QByteArray("<html><body>login</body></html>") << 200 << "nothing";
        QTest::newRow("not xml") << QByteArray("oops") << 200 << "nothing";
        QTest::newRow("500 empty") << QByteArray() << 500 << "error";
        QTest::newRow("500 with playlists") << kFavourites << 500 << "error+received";
    }
    void downloadOutcomes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, expected);
        m_service->reply(Paths::favouritesDownload, body.toStdString(), status);
        CommMusicList list;
        TransferSpies spies(list);
        download(list);
        // The "nothing" rows have no signal to wait for, so the wait is for the request to arrive,
        // followed by 200 ms for the reply to be handled.
        QTRY_COMPARE(m_service->requestsTo(Paths::favouritesDownload).size(), size_t(1));
        QTest::qWait(200);
        QCOMPARE(spies.received.count(), expected.contains("received") ? 1 : 0);
        QCOMPARE(spies.noData.count(), expected == "noData" ? 1 : 0);
        QCOMPARE(spies.downloadError.count(), expected.contains("error") ? 1 : 0);
        // The expected total comes from the text: "error+received" has one "+", which gives 2, a
        // single word gives 1 and "nothing" gives 0.
        QCOMPARE(spies.count(), expected == "nothing" ? 0 : expected.count('+') + 1);
        if (!spies.received.isEmpty())
            QCOMPARE(spies.received.at(0).at(0).toByteArray(), body);
        if (!spies.noData.isEmpty())
            QCOMPARE(spies.noData.at(0).at(0).toString(), QStringLiteral("服务器没有数据"));
    }

    // Without the short time-out a hanging service would keep the test waiting past the limit of
    // QTRY_COMPARE.
    void downloadHangEndsByTheTimeOut()
    {
        m_service->hang(Paths::favouritesDownload);
        CommMusicList list;
        list.setTimeout(300);
        TransferSpies spies(list);
        download(list);
        QTRY_COMPARE(spies.count(), 1);
        QCOMPARE(spies.downloadError.count(), 1);
        QCOMPARE(spies.downloadError.at(0).at(0).toString(), QStringLiteral("Request timed out"));
    }

    void downloadRoundTripsTheAccountsDocument()
    {
        // Put straight into the service instead of being uploaded, so the reply carries no upload
        // time and must equal the stored bytes.
        m_service->protocol.setFavourites("alice", kFavourites.toStdString());
        CommMusicList list;
        TransferSpies spies(list);
        download(list);
        QTRY_COMPARE(spies.received.count(), 1);
        QCOMPARE(spies.received.at(0).at(0).toByteArray(), kFavourites);
        const auto rec = m_service->requestsTo(Paths::favouritesDownload).front();
        QCOMPARE(rec.method, std::string("GET"));
        QVERIFY(QString::fromStdString(rec.target).contains(QUrl::toPercentEncoding(m_cipher)));
    }

    // The service answers with what was uploaded, its root stamped with the
    // upload's local time; before any upload it has nothing.
    void downloadAnswersTheUploadWithItsTime()
    {
        CommMusicList list;
        TransferSpies spies(list);
        download(list);
        QTRY_COMPARE(spies.noData.count(), 1);

        const QByteArray doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<playlists>\n <playlist name=\"a\"/>\n</playlists>\n";
        // One millisecond of slack on each side keeps the range check from failing at the edges,
        // as the stamp has whole milliseconds only.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        list.Upload(QStringLiteral("Ali"), QStringLiteral("alice"), m_cipher, doc, QStringLiteral("42"));
        QTRY_COMPARE(spies.uploaded.count(), 1);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        download(list);
        QTRY_COMPARE(spies.received.count(), 1);
        const QByteArray reply = spies.received.at(0).at(0).toByteArray();
        // The 17 digits are the year with 4, month, day, hour, minute and second with 2 each, and
        // the milliseconds with 3, matching the format string used to read them back.
        const QByteArray stamp = QRegularExpression(QStringLiteral("<playlists uploadtime=\"(\\d{17})\">"))
                                     .match(QString::fromUtf8(reply)).captured(1).toLatin1();
        const QDateTime uploaded = QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyyMMddhhmmsszzz"));
        QVERIFY2(uploaded >= before && uploaded <= after, reply.constData());
        // The stamp must be the only difference from the upload. The replacement works on a copy,
        // because doc is compared once more below.
        QCOMPARE(reply, QByteArray(doc).replace("<playlists>", "<playlists uploadtime=\"" + stamp + "\">"));
        // The stored document has no stamp, so the time is added to the answer and not to what was
        // saved.
        QCOMPARE(m_service->protocol.favourites("alice"), doc.toStdString());
    }

    // The two replies differ on purpose: the slow first one is set up with playlists, the second
    // is empty. Only noData may arrive; a signal from the first download would raise the total to
    // 2.
    void latestDownloadWins()
    {
        m_service->protocol.setFavourites("alice", kFavourites.toStdString());
        m_service->delay(Paths::favouritesDownload, 400);
        CommMusicList list;
        TransferSpies spies(list);
        download(list);
        QTRY_COMPARE(m_service->requestsTo(Paths::favouritesDownload).size(), size_t(1));
        // Done only after the first request has arrived, so that the delay applies to that one and
        // not to the second.
        m_service->server.clearFaults();
        m_service->reply(Paths::favouritesDownload, "");
        download(list);
        QTRY_COMPARE(spies.count(), 1);
        // Longer than the 400 ms delay, so the first reply has had time to come in before the
        // final count.
        QTest::qWait(600);
        QCOMPARE(spies.count(), 1);
        QCOMPARE(spies.noData.count(), 1);
    }
};

// As the test class with Q_OBJECT lives in this source file, its moc output is included below it.
HARMOVO_TEST_MAIN_CORE(TestCommMusicList)
#include "tst_commmusiclist.moc"
