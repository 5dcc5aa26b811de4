// The log uploader against the local log server: batches of the oldest 50,
// deletion only after a 2xx answer, five posts at most per batch.

#include "app/core/BundlePaths.h"
#include "app/housekeeping/LogCenter.h"
#include "app/housekeeping/LogDataBase.h"
#include "tests/common/TestSupport.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"
#include "tests/usagelog/UsageLogTestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace UsageLogTest;
using HarmovoService::ServiceProtocol;

namespace {

// Tests also wait in multiples of this to show that nothing more is sent, for example six
// intervals or 240 ms after a batch has given up. A longer interval slows every such wait.
constexpr int kRetryMs = 40;

// "path=text" for every element without child elements, in document order.
QStringList leaves(const QDomElement &element, const QString &path = QString())
{
    // The path grows by one tag per level, so <a><b>1</b><c/></a> gives "/a/b=1" and "/a/c=". An
    // empty element still yields an entry.
    const QString here = path + QLatin1Char('/') + element.tagName();
    QStringList out;
    bool hasChildElement = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        hasChildElement = true;
        out << leaves(child, here);
    }
    // Text that stands beside child elements is dropped, and so are attributes. Indentation
    // therefore makes no difference when two documents are compared by their leaves.
    if (!hasChildElement)
        out << here + QLatin1Char('=') + element.text();
    return out;
}

// The bytes go in undecoded, so the parser follows the encoding that the XML declaration names. A
// body that does not parse is not reported here: callers then find no elements and fail on their
// comparison.
QDomDocument parse(const std::string &body)
{
    QDomDocument document;
    document.setContent(QByteArray::fromStdString(body));
    return document;
}

// Ids come in document order. An item without an id adds an empty string, so the size of the list
// still equals the number of items.
QStringList itemIds(const std::string &body)
{
    QStringList ids;
    const QDomNodeList items = parse(body).elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.size(); ++i)
        ids << items.at(i).firstChildElement(QStringLiteral("id")).text();
    return ids;
}

// Lies inside the bundle directory, outside the scratch folders, so cleanup() has to remove it. A
// file left behind would take precedence over the setting in the next row.
QString tagFile()
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/tag/.tag"));
}

// Names organisation and application explicitly, which keeps this store apart from the default
// QSettings() that one test also reads. QSettings objects for the same store share their values
// within a process, so a temporary is enough for writing.
QSettings settings()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

} // namespace

// Each test fills the shared LogDataBase, lets the event loop run inside QTRY_COMPARE, then
// compares what the server received with what is still queued. More than 50 waiting records start
// an upload on the next addRecord(); smaller queues need startUpload() or the store's tick.
class TestLogUploader : public QObject
{
    Q_OBJECT

    HarmovoService::TestService m_service;
    // Built once the service has started. It works on m_service, so it is declared after it and
    // destroyed before it.
    std::unique_ptr<ServiceProtocol> m_protocol;
    // Kept as a member so that cleanup() can shut the uploader down even when a failed check has
    // returned from the test early.
    std::unique_ptr<LogCenter> m_uploader;

    // The fixture keeps ownership; the pointer is good until cleanup() or a reset of m_uploader.
    // Static settings such as the post timeout have to be in place before this call.
    LogCenter *makeUploader()
    {
        m_uploader = std::make_unique<LogCenter>();
        return m_uploader.get();
    }

private slots:
    // The order matters: the service must run before its address is known, and the rewritten
    // installation file must be complete before the environment variable leads an uploader to it.
    void initTestCase()
    {
        QVERIFY(m_service.start());
        m_protocol = std::make_unique<ServiceProtocol>(m_service);
        // The log server of this run is the local one.
        QFile fixture(HarmovoTest::fixturesDir() + QStringLiteral("/installation.ini"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QString ini = HarmovoTest::scratchDir(QStringLiteral("install")) + QStringLiteral("/installation.ini");
        QFile out(ini);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The fixture names a fixed local address, which is swapped for the one the service got in
        // this run.
        out.write(fixture.readAll().replace("http://127.0.0.1:18081", QByteArray::fromStdString(m_service.baseUrl())));
        // Closing writes out the buffered text before anyone opens the file by name.
        out.close();
        qputenv("HARMOVO_INSTALLATION", QFile::encodeName(ini));
        LogCenter::setRetryIntervalMs(kRetryMs);
    }

    // Runs before every test and every data row. With an empty status list the server accepts
    // posts, which is what tests that set no statuses count on.
    void init()
    {
        freshStore();
        m_service.clearFaults();
        m_protocol->setLogStatuses({});
        m_protocol->clearLogPosts();
        m_service.clearRequests();
        // Removing the group name removes all keys below it, among them the tag and system version
        // that single tests write.
        settings().remove(QStringLiteral("Log"));
    }

    // Runs after failed tests too. The uploader is stopped and destroyed before the store is
    // replaced, so it cannot act on the store of the next test.
    void cleanup()
    {
        if (m_uploader)
            m_uploader->shutdown();
        m_uploader.reset();
        freshStore();
        QFile::remove(tagFile());
    }

    void theOldestFiftyGoAndLeaveTheStoreWhenAccepted()
    {
        makeUploader();
        LogDataBase *store = LogDataBase::getInstance();
        // Ids 0 to 119 go in with one call. The batch takes 0 to 49 and leaves 70 records, 50 to
        // 119.
        store->addRecord(records(0, 120));
        QTRY_COMPARE(Probe().rows(), 70);
        const std::vector<ServiceProtocol::LogPost> posts = m_protocol->logPosts();
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts.front().contentType, std::string("text/xml; charset=utf-8"));
        QCOMPARE(itemIds(posts.front().body), idsOf(records(0, 50)));
        QCOMPARE(idsOf(queued()), idsOf(records(50, 70)));
        QCOMPARE(Probe().ids(), idsOf(records(50, 70)));
        // The next record while more than 50 wait sends the next batch.
        store->addRecord(record(120));
        // Record 120 makes 71 waiting records. The second batch takes ids 50 to 99, so 21 remain.
        QTRY_COMPARE(queued().size(), 21);
        QCOMPARE(itemIds(m_protocol->logPosts().back().body), idsOf(records(50, 50)));
    }

    void theDocumentHoldsTheFactsAndTheRecords()
    {
        settings().setValue(QStringLiteral("Log/SystemVersion"), QStringLiteral("Test OS 1"));
        LogCenter *uploader = makeUploader();
        LogData search = record(0, QStringLiteral("Search"));
        search.dsec0.clear();
        // A non-ASCII character, an ampersand and angle brackets show that the text survives both
        // UTF-8 encoding and XML escaping.
        search.dsec1 = QStringLiteral("歌 & <song>");
        search.dsec9 = QStringLiteral("nine");
        LogData start = record(1);
        start.dsec0.clear();
        LogDataBase::getInstance()->addRecord(QList<LogData>{search, start});
        // Two records are far below the threshold, so the upload has to be asked for.
        uploader->startUpload();
        QTRY_COMPARE(queued().size(), 0);

        const std::string body = m_protocol->logPosts().front().body;
        // Checked on the raw bytes because parsing would hide the declaration. It is 38 characters
        // long and the line break makes 39.
        QCOMPARE(QByteArray::fromStdString(body).left(39), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
        QDomDocument sent = parse(body);
        QDomElement sendtime = sent.documentElement().firstChildElement().firstChildElement(QStringLiteral("sendtime"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}$")).match(sendtime.text()).hasMatch());
        // The send time differs in each run, so once its form is checked it is replaced by the
        // word that the golden file holds. QDom nodes are shared, so this changes the document in
        // sent as well.
        sendtime.firstChild().setNodeValue(QStringLiteral("SENDTIME"));

        QFile goldenFile(HarmovoTest::fixturesDir() + QStringLiteral("/usagelog/batch.xml"));
        QVERIFY(goldenFile.open(QIODevice::ReadOnly));
        QString golden = QString::fromUtf8(goldenFile.readAll());
        golden.replace(QLatin1String("INSTALLUUID"), QString::fromLatin1(LogCenter::GetInstallUUID()));
        golden.replace(QLatin1String("IEVERSION"), QString::fromUtf8(LogCenter::GetIEVersion()));
        QDomDocument expected;
        QVERIFY(expected.setContent(golden));
        QCOMPARE(leaves(sent.documentElement()), leaves(expected.documentElement()));
        // The golden text took this value from the same function, so the comparison above would
        // accept anything. Its form is checked separately.
        QVERIFY(QRegularExpression(QStringLiteral("^Safari/\\d+\\.")).match(QString::fromUtf8(LogCenter::GetIEVersion())).hasMatch());
        // The facts also land in the application's default store.
        QCOMPARE(QSettings().value(QStringLiteral("Log/SystemVersion")).toString(), QStringLiteral("Test OS 1"));
    }

    void anAnswerOutsideTwoHundredsKeepsEveryRecord_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        QTest::newRow("503") << 503;
    }
    void anAnswerOutsideTwoHundredsKeepsEveryRecord()
    {
        QFETCH(int, status);
        // Twenty refusals are more than the five posts can use up. A sixth post would be refused
        // as well and would show in the count.
        m_protocol->setLogStatuses(std::vector<int>(20, status));
        makeUploader();
        LogDataBase *store = LogDataBase::getInstance();
        store->addRecord(records(0, 51));
        // The first post and four more, then it gives up until asked again.
        QTRY_COMPARE(m_protocol->logPosts().size(), size_t(5));
        QTest::qWait(kRetryMs * 6);
        QCOMPARE(m_protocol->logPosts().size(), size_t(5));
        QCOMPARE(queued().size(), 51);
        QCOMPARE(Probe().rows(), 51);
        // Equal bodies, send time included, mean that the document is built once per batch and
        // sent again unchanged.
        for (const ServiceProtocol::LogPost &post : m_protocol->logPosts())
            QCOMPARE(post.body, m_protocol->logPosts().front().body);
        // A later request starts a new batch, which goes through.
        m_protocol->setLogStatuses({});
        // This makes 52 records. The new batch takes 50 in a single post, the sixth in all, and
        // leaves 2.
        store->addRecord(record(51));
        QTRY_COMPARE(queued().size(), 2);
        QCOMPARE(m_protocol->logPosts().size(), size_t(6));
    }

    void aFailedPostIsRetriedUntilTaken()
    {
        m_protocol->setLogStatuses({500, 503});
        makeUploader();
        LogDataBase::getInstance()->addRecord(records(0, 51));
        // The two listed statuses refuse the first two posts and the third is accepted, so 51
        // records shrink to 1.
        QTRY_COMPARE(queued().size(), 1);
        QCOMPARE(m_protocol->logPosts().size(), size_t(3));
    }

    void aRequestWhileAPostHangsDoesNothing()
    {
        HarmovoService::Fault hang;
        hang.hang = true;
        m_service.setFault(HarmovoService::Paths::logUpload, hang);
        LogCenter *uploader = makeUploader();
        LogDataBase *store = LogDataBase::getInstance();
        store->addRecord(records(0, 51));
        // Once the request has arrived the document exists, so the copy taken next is the one
        // being posted.
        QTRY_COMPARE(m_service.requests().size(), size_t(1));
        const QByteArray built = uploader->batchDocument();
        QTest::qWait(5);  // a new document would carry another send time
        store->addRecord(record(51));
        uploader->startUpload();
        QTest::qWait(kRetryMs * 3);
        QCOMPARE(m_service.requests().size(), size_t(1));
        QCOMPARE(uploader->batchDocument(), built);
        QCOMPARE(queued().size(), 52);
        // Quitting now aborts the post; the records stay for the next run.
        uploader->shutdown();
        QCOMPARE(Probe().rows(), 52);
    }

    void aPostThatTimesOutCountsAsFailed()
    {
        HarmovoService::Fault hang;
        hang.hang = true;
        // The fault applies to one request. The first post runs into the timeout and the retry is
        // answered, which makes two requests.
        hang.hitCount = 1;
        m_service.setFault(HarmovoService::Paths::logUpload, hang);
        // The short timeout is in force just while the uploader is constructed, and the test
        // relies on construction picking it up. Restoring it at once keeps later tests on the
        // default even if this one fails.
        LogCenter::setPostTimeoutMs(200);
        makeUploader();
        LogCenter::setPostTimeoutMs(LogCenter::kDefaultPostTimeoutMs);
        LogDataBase::getInstance()->addRecord(records(0, 51));
        QTRY_COMPARE(queued().size(), 1);
        QCOMPARE(m_service.requests().size(), size_t(2));
    }

    void theTickSendsASmallBatch()
    {
        // The store is dropped so that a new one is created while the short interval is set. The
        // three records stay below the threshold and nobody calls startUpload(), which leaves the
        // tick to send them.
        delete LogDataBase::getInstance();
        LogDataBase::setUploadIntervalMs(50);
        makeUploader();
        LogDataBase::setUploadIntervalMs(LogDataBase::kDefaultUploadIntervalMs);
        LogDataBase::getInstance()->addRecord(records(0, 3));
        QTRY_COMPARE(queued().size(), 0);
        QCOMPARE(itemIds(m_protocol->logPosts().front().body).size(), 3);
    }

    void quittingWhileTheWorkerBuildsIsClean()
    {
        LogCenter *uploader = makeUploader();
        LogDataBase::getInstance()->addRecord(records(0, 2000));
        uploader->startUpload();
        uploader->shutdown();
        // The worker kept the store until it had read its batch.
        QCOMPARE(itemIds(uploader->batchDocument().toStdString()), idsOf(records(0, 50)));
        LogDataBase::getInstance()->addRecord(record(5000));  // asks nobody
        QTest::qWait(kRetryMs * 2);
        QVERIFY(m_protocol->logPosts().empty());
        m_uploader.reset();
        QCOMPARE(queued().size(), 2001);
    }

    void theTagComesFromTheTagFileElseTheSetting_data()
    {
        QTest::addColumn<QByteArray>("file");      // empty: no tag file
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("tag");
        QTest::newRow("second code in lower case") << QByteArray("channel 001ni11 here") << QString() << QByteArray("001NI11");
        // The order of the uploader's own list decides, not the position in the file: 001NI01
        // stands second here and still wins.
        QTest::newRow("first listed code wins") << QByteArray("001NI21 001NI01") << QString() << QByteArray("001NI01");
        QTest::newRow("no code, setting ignored") << QByteArray("nothing") << QStringLiteral("ours") << QByteArray("quzo");
        // The length is given because the text contains a zero byte: one letter, the zero and
        // seven characters make 9. The literal is split since "\0" followed by digits would be
        // read as a longer octal escape.
        QTest::newRow("code after a zero byte") << QByteArray("x\0" "001NI01", 9) << QString() << QByteArray("quzo");
        QTest::newRow("no file: the setting") << QByteArray() << QStringLiteral("ours") << QByteArray("ours");
        QTest::newRow("no file, no setting") << QByteArray() << QString() << QByteArray("quzo");
    }
    void theTagComesFromTheTagFileElseTheSetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, setting);
        QFETCH(QByteArray, tag);
        if (!file.isEmpty()) {
            QDir().mkpath(QFileInfo(tagFile()).path());
            // The file object ends with this block, which closes it and writes the bytes out
            // before the tag is read.
            QFile out(tagFile());
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        if (!setting.isEmpty())
            settings().setValue(QStringLiteral("Log/AdTag"), setting);
        QCOMPARE(LogCenter::GetAdTag(), tag);
    }
};

HARMOVO_TEST_MAIN_CORE(TestLogUploader)
#include "tst_loguploader.moc"
