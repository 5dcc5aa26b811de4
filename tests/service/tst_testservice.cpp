/*
 * Checks the test service from the outside, by sending it real HTTP requests through Qt's network
 * classes and comparing what arrives with what was registered. A test registers content, an
 * endpoint or a fault on the shared service, fetches a path, and then looks at the reply, the
 * elapsed time or the request log. The service is started before each test and stopped after it,
 * with faults and log cleared in between, while registered content stays. The last test instead
 * runs the separate service program as a child process and reads its song list.
 */
#include "tests/audio/AudioFixtures.h"
#include "tests/common/TestSupport.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

using HarmovoService::Fault;
using HarmovoService::Reply;
using HarmovoService::RequestRecord;
using HarmovoService::TestService;

namespace {

// The outcome of one request, copied out when the wait ends. A status of 0 means that no HTTP
// status arrived, as after a dropped connection.
struct Fetched
{
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QNetworkReply *reply = nullptr; // kept for header checks; owned by the manager
};

} // namespace

// One service object lives through the whole run, so a path registered by one test is still there
// in the next. Tests that reuse a path such as "/a" therefore register it again with the body they
// expect.
class TestTestService : public QObject
{
    Q_OBJECT

    TestService m_service;
    // Made anew for each test, so no kept-alive connection from an earlier server is reused.
    QNetworkAccessManager *m_nam = nullptr;

    // Asks for the base URL on every call, because each start() may listen on a different port.
    QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(QString::fromStdString(m_service.baseUrl()) + pathAndQuery);
    }

    // Runs one request; gives up (finished == false) after timeoutMs.
    Fetched fetch(const QNetworkRequest &request, const QByteArray &verb = "GET",
                  const QByteArray &body = QByteArray(), int timeoutMs = 5000)
    {
        // Any verb other than POST is sent as a GET, and the body is then ignored.
        QNetworkReply *reply = verb == "POST" ? m_nam->post(request, body) : m_nam->get(request);
        Fetched result;
        result.reply = reply;
        QEventLoop loop;
        // The loop is the timer's context object, so a timeout that falls due after this function
        // has returned does nothing.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished will not signal again, and entering the loop would
        // then wait out the whole timeout.
        if (!reply->isFinished())
            loop.exec();
        result.finished = reply->isFinished();
        // A missing attribute converts to 0, which the drop and hang tests rely on.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        result.body = reply->readAll();
        return result;
    }

    Fetched get(const QString &pathAndQuery, int timeoutMs = 5000)
    {
        return fetch(QNetworkRequest(url(pathAndQuery)), "GET", QByteArray(), timeoutMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_service.start());
        m_nam = new QNetworkAccessManager(this);
    }

    // Deleting the manager also deletes its replies, so a Fetched::reply must not be used after
    // its test. stop() may be the second one in a row here, since hangEndsOnlyAtStop has already
    // stopped the service.
    void cleanup()
    {
        delete m_nam;
        m_nam = nullptr;
        m_service.stop();
        m_service.clearFaults();
        m_service.clearRequests();
    }

    void listensOnLoopbackOnly()
    {
        QVERIFY(m_service.port() > 0);
        QCOMPARE(m_service.baseUrl(), "http://127.0.0.1:" + std::to_string(m_service.port()));
        // Tries the port on the machine's other IPv4 addresses, where a connection must fail. On a
        // machine with loopback alone the loop checks nothing.
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QTcpSocket socket;
            socket.connectToHost(address, static_cast<quint16>(m_service.port()));
            QVERIFY2(!socket.waitForConnected(2000), qPrintable(address.toString()));
        }
    }

    // The rows ask for parts of a ten-byte body whose digits equal their offsets. Range ends are
    // inclusive, so "bytes=2-5" covers four bytes, 2345.
    void byteRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<bool>("ignoreRange");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("whole") << QByteArray() << false << 200 << QByteArray("0123456789") << QByteArray();
        QTest::newRow("middle") << QByteArray("bytes=2-5") << false << 206 << QByteArray("2345")
                                << QByteArray("bytes 2-5/10");
        QTest::newRow("open end") << QByteArray("bytes=7-") << false << 206 << QByteArray("789")
                                  << QByteArray("bytes 7-9/10");
        // A suffix range counts from the end: the last 3 of 10 bytes start at 10 - 3 = 7.
        QTest::newRow("suffix") << QByteArray("bytes=-3") << false << 206 << QByteArray("789")
                                << QByteArray("bytes 7-9/10");
        // The end is cut back to the last byte, 9, and the answer names the range really sent.
        QTest::newRow("past the end") << QByteArray("bytes=5-100") << false << 206 << QByteArray("56789")
                                      << QByteArray("bytes 5-9/10");
        // Offset 10 is one past the last byte, so nothing can be sent; the answer gives just the
        // total size.
        QTest::newRow("unsatisfiable") << QByteArray("bytes=10-") << false << 416 << QByteArray()
                                       << QByteArray("bytes */10");
        QTest::newRow("ignored") << QByteArray("bytes=2-5") << true << 200 << QByteArray("0123456789")
                                 << QByteArray();
    }
    void byteRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(bool, ignoreRange);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentRange);
        m_service.serveBytes("/song.mp3", "0123456789", "audio/mpeg");
        Fault fault;
        fault.ignoreRange = ignoreRange;
        // Rows without ignoreRange set a default fault, which answers normally and replaces the
        // one left by no earlier row.
        m_service.setFault("/song.mp3", fault);

        QNetworkRequest request(url("/song.mp3"));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        const Fetched got = fetch(request);
        QVERIFY(got.finished);
        QCOMPARE(got.status, status);
        QCOMPARE(got.body, body);
        // An absent header reads as empty, so the rows answered with 200 also check that no
        // Content-Range is sent.
        QCOMPARE(got.reply->rawHeader("Content-Range"), contentRange);
        // The length must be that of the part sent, not of the whole content: 4 for the middle
        // row.
        QCOMPARE(got.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), qint64(body.size()));
        if (status != 416)
            QCOMPARE(got.reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("audio/mpeg"));
    }

    void filesAndFolders()
    {
        const QString dir = HarmovoTest::scratchDir(QStringLiteral("content"));
        QDir().mkpath(dir + QStringLiteral("/sub"));
        QFile file(dir + QStringLiteral("/sub/a.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<a/>");
        file.close();
        // This file lies in a different scratch folder from the served one, so that a request
        // leading out of the served folder has a real target.
        QFile outside(HarmovoTest::scratchDir(QStringLiteral("secret")) + QStringLiteral("/s.txt"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();

        m_service.serveFile("/named", (dir + QStringLiteral("/sub/a.xml")).toStdString(), "text/xml");
        m_service.serveDirectory("/files/", dir.toStdString());

        Fetched got = get(QStringLiteral("/named"));
        QCOMPARE(got.status, 200);
        QCOMPARE(got.body, QByteArray("<a/>"));
        got = get(QStringLiteral("/files/sub/a.xml"));
        QCOMPARE(got.status, 200);
        QCOMPARE(got.body, QByteArray("<a/>"));
        // No type was given to serveDirectory, so text/xml has to come from the file itself,
        // unlike for "/named".
        QVERIFY(got.reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/xml"));
        QCOMPARE(get(QStringLiteral("/files/missing.mp3")).status, 404);
        // The encoded dots try to climb out of the served folder and must get the same 404 as a
        // missing file.
        QCOMPARE(get(QStringLiteral("/files/%2E%2E/secret/s.txt")).status, 404);
        QCOMPARE(get(QStringLiteral("/nothing")).status, 404);
    }

    void endpointSeesRequestAndShapesReply()
    {
        m_service.handle("POST", "/upload", [](const RequestRecord &rec) {
            Reply reply;
            reply.status = 201;
            reply.contentType = "text/xml";
            reply.body = "<ok>" + rec.body + "</ok>";
            // Looked up in lower case although the usual spelling is Content-Type, which exercises
            // the case-insensitive lookup; the answer carries the value back for checking.
            reply.headers["X-Seen"] = rec.header("content-type");
            return reply;
        });
        QNetworkRequest request(url(QStringLiteral("/upload")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-test"));
        const Fetched got = fetch(request, "POST", "payload");
        QCOMPARE(got.status, 201);
        QCOMPARE(got.body, QByteArray("<ok>payload</ok>"));
        QCOMPARE(got.reply->rawHeader("X-Seen"), QByteArray("application/x-test"));

        // Only the registered method answers.
        QCOMPARE(get(QStringLiteral("/upload")).status, 404);

        const auto log = m_service.requests();
        // The refused GET is logged as well, so the log holds two records in the order of sending.
        QCOMPARE(log.size(), size_t(2));
        QCOMPARE(log[0].method, std::string("POST"));
        QCOMPARE(log[0].body, std::string("payload"));
        QCOMPARE(log[0].header("Content-Type"), std::string("application/x-test"));
        QCOMPARE(log[1].method, std::string("GET"));
    }

    void logKeepsTheRawTarget()
    {
        m_service.serveBytes("/q", "x");
        QUrl target = url(QStringLiteral("/q"));
        // StrictMode takes the escapes as written, so the log can be compared byte for byte with
        // what was set here.
        target.setQuery(QStringLiteral("title=a%26b%23c%2Bd&artist=%E5%BC%A0&plus=a+b"), QUrl::StrictMode);
        QCOMPARE(fetch(QNetworkRequest(target)).status, 200);
        const auto log = m_service.requests();
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0].target, std::string("/q?title=a%26b%23c%2Bd&artist=%E5%BC%A0&plus=a+b"));
        QCOMPARE(log[0].path, std::string("/q"));
        // The escapes %26, %23 and %2B are decoded after the query is split, so the encoded &
        // stays inside the title and doesn't start a new parameter. A bare + becomes a space, as
        // the check of "plus" shows.
        QCOMPARE(log[0].param("title"), std::string("a&b#c+d"));
        QCOMPARE(QString::fromStdString(log[0].param("artist")), QStringLiteral("张"));
        QCOMPARE(log[0].param("plus"), std::string("a b"));
        QVERIFY(!log[0].hasParam("missing"));
        // cpp-httplib may add the peer's address to the request headers under this name; the
        // record must hold what the client sent.
        QVERIFY(log[0].header("REMOTE_ADDR").empty());
    }

    void wrongStatusAndDelay()
    {
        m_service.serveBytes("/a", "body");
        Fault fault;
        fault.status = 503;
        fault.delayMs = 200;
        m_service.setFault("/a", fault);
        QElapsedTimer clock;
        clock.start();
        const Fetched got = get(QStringLiteral("/a"));
        // Both settings of the fault apply to the same request: the 503 comes no sooner than the
        // delay allows.
        QVERIFY(clock.elapsed() >= 200);
        QCOMPARE(got.status, 503);
        QVERIFY(got.body != "body");

        m_service.clearFaults();
        QCOMPARE(get(QStringLiteral("/a")).status, 200);
    }

    void dropAnswersNothing()
    {
        m_service.serveBytes("/a", "body");
        Fault fault;
        fault.drop = true;
        m_service.setFault("/a", fault);
        const Fetched got = get(QStringLiteral("/a"));
        // A finished reply shows that the connection was closed; a request left hanging would run
        // into the timeout instead.
        QVERIFY(got.finished);
        QVERIFY(got.error != QNetworkReply::NoError);
        QCOMPARE(got.status, 0);
        QVERIFY(got.body.isEmpty());
        // Even an unanswered request is logged. The count is left open because the client may send
        // it again after the connection closes.
        QVERIFY(!m_service.requests().empty());
    }

    void truncateCutsTheBody()
    {
        m_service.serveBytes("/big", std::string(100000, 'x'));
        Fault fault;
        fault.truncateAfter = 1000;
        m_service.setFault("/big", fault);
        const Fetched got = get(QStringLiteral("/big"));
        QVERIFY(got.finished);
        QCOMPARE(got.status, 200);
        // The header still announces the full 100000 bytes, and that is how the client notices
        // that the body ended early and reports an error.
        QCOMPARE(got.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 100000);
        QVERIFY(got.error != QNetworkReply::NoError);
        QVERIFY(got.body.size() <= 1000);
    }

    void hangEndsOnlyAtStop()
    {
        m_service.serveBytes("/a", "body");
        m_service.serveBytes("/b", "other");
        Fault fault;
        fault.hang = true;
        m_service.setFault("/a", fault);
        // Sent without fetch(), which would block until its timeout, because the reply has to stay
        // pending while another path is asked.
        QNetworkReply *hung = m_nam->get(QNetworkRequest(url(QStringLiteral("/a"))));
        // Runs the event loop so that the request really goes out before the check that it is
        // still open.
        QTest::qWait(300);
        QVERIFY(!hung->isFinished());
        // Other paths still answer meanwhile.
        QCOMPARE(get(QStringLiteral("/b")).body, QByteArray("other"));

        m_service.stop();
        // Stopping closes the connection without an answer, so the client ends with an error and
        // no status.
        QTRY_VERIFY_WITH_TIMEOUT(hung->isFinished(), 5000);
        QVERIFY(hung->error() != QNetworkReply::NoError);
        QCOMPARE(hung->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 0);
    }

    void throttlePacesTheBody()
    {
        m_service.serveBytes("/slow", std::string(3000, 'y'));
        Fault fault;
        fault.throttleBytesPerSec = 10000;
        m_service.setFault("/slow", fault);
        QElapsedTimer clock;
        clock.start();
        const Fetched got = get(QStringLiteral("/slow"));
        QCOMPARE(got.status, 200);
        QCOMPARE(got.body, QByteArray(3000, 'y'));
        // 3000 bytes at 10000 bytes a second cannot arrive in less than 300 ms.
        QVERIFY(clock.elapsed() >= 250);
    }

    void wildcardFaultAppliesEverywhere()
    {
        m_service.serveBytes("/a", "a");
        m_service.serveBytes("/b", "b");
        Fault fault;
        fault.status = 500;
        m_service.setFault("*", fault);
        // A path's own fault takes the place of the wildcard, so a default Fault exempts "/b"
        // while "/a" still gets 500.
        m_service.setFault("/b", Fault());
        QCOMPARE(get(QStringLiteral("/a")).status, 500);
        QCOMPARE(get(QStringLiteral("/b")).status, 200);
    }

    void restartsAfterStop()
    {
        m_service.serveBytes("/a", "a");
        m_service.stop();
        // Registered content outlives the stop, though the port may change; get() picks up the new
        // one.
        QVERIFY(m_service.start());
        QCOMPARE(get(QStringLiteral("/a")).body, QByteArray("a"));
    }

    // The development service started as the README starts it: its
    // free-listen list gives each served song's real length.
    void theServiceProgramSendsTheSongsLengths()
    {
        const QString root = HarmovoTest::scratchDir("content");
        AudioFixtures::Tone three;
        three.seconds = 3.0;
        const QString song = AudioFixtures::tone(root, three);
        QVERIFY(!song.isEmpty());
        // The fixed name puts the song among the listed extensions and serves as its key in the
        // length check.
        QVERIFY(QFile::rename(song, root + "/tone.mp3"));
        // Has a song's extension but no audio in it, so the program should list it with length 0
        // and not leave it out.
        QFile broken(root + "/broken.mp3");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a song");
        broken.close();

        QTcpServer probe;  // a free port for the program
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        // Closed before the program starts, because the program has to bind the same port itself.
        probe.close();
        QProcess service;
        service.start(QCoreApplication::applicationDirPath() + "/harmovo-service",
                      {"--port", QString::number(port), "--root", root});
        // The program prints this line after loading its songs, so the list is complete when it is
        // requested.
        QVERIFY(service.waitForReadyRead(10000));  // "<address> serving <root>"

        const QUrl list(QStringLiteral("http://127.0.0.1:%1%2?num=10").arg(port).arg(HarmovoService::Paths::freeListen));
        const Fetched got = fetch(QNetworkRequest(list));
        // Ended before the checks, since a failing check returns at once and would skip this. The
        // signal is one of those the program waits for.
        service.terminate();
        service.waitForFinished();
        QCOMPARE(got.status, 200);
        QDomDocument doc;
        QVERIFY(doc.setContent(got.body));
        QMap<QString, int> lengths;
        const QDomNodeList songs = doc.elementsByTagName("song");
        for (int i = 0; i < songs.count(); ++i) {
            const QDomElement e = songs.at(i).toElement();
            // Keyed by file name because the full address contains a port that changes from run to
            // run.
            lengths[QUrl(e.attribute("src")).fileName()] = e.attribute("length").toInt();
        }
        QCOMPARE(lengths.size(), 2);
        // Encoded audio may be padded to whole frames, so the length may differ from 3000 ms by
        // less than 100.
        QVERIFY2(qAbs(lengths.value("tone.mp3") - 3000) < 100, qPrintable(QString::number(lengths.value("tone.mp3"))));
        // The default of -1 tells a song missing from the list apart from one listed with length
        // 0.
        QCOMPARE(lengths.value("broken.mp3", -1), 0);
    }
};

HARMOVO_TEST_MAIN_CORE(TestTestService)
#include "tst_testservice.moc"
