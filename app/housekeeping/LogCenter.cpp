/*
 * Builds batches of usage records in a worker thread, posts them from the GUI thread and makes the
 * identifier sent with them. The store's upload signal starts the thread, whose end triggers the
 * post; a 2xx answer has the store drop as many records as were sent, while a failure starts a
 * timer that posts the same document again. m_batchDocument and m_batchSize pass from the worker
 * to the GUI thread without a lock, so m_building and the stopped timer must keep the two sides
 * apart. The identifier carries a salted check part by which a stored one is recognised later.
 */
#include "app/housekeeping/LogCenter.h"

#include "app/core/BundlePaths.h"
#include "app/core/ReplyEndsOnce.h"
#include "app/core/InstallationConfig.h"
#include "app/core/SettingsStore.h"
#include "app/housekeeping/LogDataBase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <QtWebKit/qwebkitglobal.h>

namespace {

// Both values are read only by the constructor, so a change does not reach a LogCenter that
// already exists.
int s_retryIntervalMs = LogCenter::kDefaultRetryIntervalMs;
int s_postTimeoutMs = LogCenter::kDefaultPostTimeoutMs;

QSettings settings()
{
    return SettingsStore::open();
}

// The length counts hex digits, not bytes: 16 keeps the first half of the 32-digit digest.
QByteArray md5Hex(const QByteArray &bytes, int length)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(length);
}

// A byte string from a file or the settings, taken as text up to its first
// zero byte.
QByteArray upToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

void LogCenter::setRetryIntervalMs(int ms)
{
    s_retryIntervalMs = ms;
}

void LogCenter::setPostTimeoutMs(int ms)
{
    s_postTimeoutMs = ms;
}

LogCenter::LogCenter()
    : m_manager(new QNetworkAccessManager(this))
    , m_pDataBase(LogDataBase::getInstance())
{
    const QString server = InstallationConfig::instance().logServer();
    // Without a server startUpload() returns at once, so nothing is built or posted.
    m_hasServer = !server.isEmpty();
    if (m_hasServer) {
        QString base = server;
        // kLogPath begins with a slash, so a server given with one or more at its end would
        // otherwise yield doubled slashes.
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        m_request.setUrl(QUrl(base + QLatin1String(kLogPath)));
    }
    m_request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    m_request.setTransferTimeout(s_postTimeoutMs);
    LoadInfo();
    SaveInfo();
    m_rePostTimer.setInterval(s_retryIntervalMs);
    connect(&m_rePostTimer, &QTimer::timeout, this, &LogCenter::RePostTimerOut);
    // The signal is emitted in the worker thread, while this object belongs to the thread that
    // created it. The connection is therefore queued, and threadFinished() runs in the latter.
    connect(this, &QThread::finished, this, &LogCenter::threadFinished);
    connect(m_pDataBase, &LogDataBase::upload, this, &LogCenter::startUpload);
}

LogCenter::~LogCenter()
{
    shutdown();
}

// May run twice, as the destructor calls it again: the pointers are null by then, and wait()
// returns at once for a thread that is not running.
void LogCenter::shutdown()
{
    m_rePostTimer.stop();
    if (m_pDataBase)
        disconnect(m_pDataBase, nullptr, this, nullptr);
    if (m_reply) {
        // Disconnected before abort(), so that finished() does not count the aborted post as a
        // failure and start the timer again.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // The worker may be reading the store: it is joined before the store
    // is dropped.
    wait();
    m_pDataBase = nullptr;
    // A queued end-of-thread signal may still arrive after this; with the flag cleared,
    // threadFinished() ignores it.
    m_building = false;
}

// Read once at construction. The worker later uses these members and does not go back to the
// settings.
void LogCenter::LoadInfo()
{
    m_installUuid = GetInstallUUID();
    m_adTag = GetAdTag();
    m_systemVersion = GetSystemVersion();
    m_ieVersion = GetIEVersion();
    m_appVersion = GetAppVersion();
}

// Writes through m_defaultSettings, a default-constructed QSettings, whereas the getters read
// through SettingsStore::open().
void LogCenter::SaveInfo()
{
    m_defaultSettings.setValue(QStringLiteral("Log/InstallUUID"), m_installUuid);
    m_defaultSettings.setValue(QStringLiteral("Log/AdTag"), m_adTag);
    m_defaultSettings.setValue(QStringLiteral("Log/SystemVersion"), m_systemVersion);
    m_defaultSettings.setValue(QStringLiteral("Log/IEVersion"), m_ieVersion);
    m_defaultSettings.setValue(QStringLiteral("Log/AppVersion"), m_appVersion);
}

// A finished reply stays in m_reply until the next SendLog(), so the pointer alone does not tell
// that a post is under way.
bool LogCenter::postInFlight() const
{
    return m_reply && !m_reply->isFinished();
}

void LogCenter::startUpload()
{
    if (!m_pDataBase || !m_hasServer || m_building || postInFlight())
        return;
    // A batch waiting for its repeat is given up in favour of a fresh one. The timer must be
    // stopped before the worker starts, or a tick could post m_batchDocument while it is being
    // rewritten.
    m_rePostTimer.stop();
    m_building = true;
    start();
}

// Runs in the worker thread. What is reached from here may write only members that the GUI thread
// leaves alone while m_building is set.
void LogCenter::run()
{
    WriteLogToXml();
}

// The text goes in raw; QDom escapes it when the document is written, so a "<" in a record becomes
// &lt; and cannot break the XML.
QDomElement LogCenter::CreateNode(QDomDocument &document, const QString &name, const QString &text)
{
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    return element;
}

void LogCenter::WriteLogToXml()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(QStringLiteral("log"));
    document.appendChild(root);
    QDomElement info = document.createElement(QStringLiteral("info"));
    root.appendChild(info);
    info.appendChild(CreateNode(document, QStringLiteral("installuuid"), QString::fromLatin1(m_installUuid)));
    info.appendChild(CreateNode(document, QStringLiteral("adtag"), QString::fromUtf8(m_adTag)));
    info.appendChild(CreateNode(document, QStringLiteral("version_win"), QString::fromUtf8(m_systemVersion)));
    info.appendChild(CreateNode(document, QStringLiteral("version_ie"), QString::fromUtf8(m_ieVersion)));
    info.appendChild(CreateNode(document, QStringLiteral("version_soft"),
                                QStringLiteral("Mac_Quzo_") + QString::fromUtf8(m_appVersion)));
    info.appendChild(CreateNode(document, QStringLiteral("sendtime"), QString::fromLatin1(DateTimeToByteArray())));
    QDomElement items = document.createElement(QStringLiteral("items"));
    root.appendChild(items);

    QQueue<LogData> queued;
    // An empty queue still gives a document, with no items, but m_batchSize is then 0 and
    // threadFinished() does not post it.
    if (m_pDataBase)
        m_pDataBase->readRecord(queued);
    // The same number later goes to delSendData(), so it must match the items written: 120 records
    // read give 50, and 12 give 12.
    m_batchSize = qMin(queued.size(), int(kBatchSize));
    // Position matters: names[i] labels record.field(i), so both must keep the same order.
    static const char *const names[LogData::kFieldCount] = {"id", "logtime", "option", "username",
                                                           "desc0", "desc1", "desc2", "desc3", "desc4",
                                                           "desc5", "desc6", "desc7", "desc8", "desc9"};
    for (int row = 0; row < m_batchSize; ++row) {
        const LogData &record = queued.at(row);
        QDomElement item = document.createElement(QStringLiteral("item"));
        for (int i = 0; i < LogData::kFieldCount; ++i)
            item.appendChild(CreateNode(document, QLatin1String(names[i]), record.field(i)));
        items.appendChild(item);
    }
    // The argument is the indentation. The bytes are UTF-8, as the XML declaration and the
    // Content-Type header both announce.
    m_batchDocument = document.toByteArray(1);
}

void LogCenter::threadFinished()
{
    // The finished signal comes from the worker just before it ends.
    wait();
    if (!m_building)
        return;
    m_building = false;
    // After wait() the worker's results can be read here without a lock. The store is null once
    // shutdown() has run.
    if (m_pDataBase && m_batchSize > 0)
        SendLog();
}

void LogCenter::SendLog()
{
    // The old reply is only deleted, not aborted, because it has ended by now: startUpload() and
    // RePostTimerOut() both refuse while a post is in flight.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->deleteLater();
    }
    m_reply = ReplyEndsOnce::guard(m_manager->post(m_request, m_batchDocument));
    connect(m_reply, &QNetworkReply::finished, this, &LogCenter::finished);
}

void LogCenter::finished()
{
    QNetworkReply *const reply = qobject_cast<QNetworkReply *>(sender());
    // An answer from a reply that has since been replaced must not remove records or count as a
    // failure of the current batch.
    if (!reply || reply != m_reply || !m_pDataBase)
        return;
    // Qt follows no redirect: only a 2xx answer means the server kept them.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        m_rePostTimer.stop();
        m_failures = 0;
        // The one place where records leave the store: until the server has accepted them they can
        // be read and sent again.
        m_pDataBase->delSendData(m_batchSize);
        m_batchSize = 0;
        return;
    }
    if (m_failures > kMaxFailures) {
        giveUp();
        m_batchSize = 0;
        m_batchDocument.clear();
        return;
    }
    // Five failed posts bring the count to 5. The next tick then finds 5 > 4 and gives up, so no
    // sixth post is made.
    ++m_failures;
    // The timer repeats by itself, so later failures find it running; starting it again would push
    // the next tick back.
    if (!m_rePostTimer.isActive())
        m_rePostTimer.start();
}

// Ends the repeats but removes nothing from the store, so a later upload signal can build a batch
// from the same records with the count back at zero.
void LogCenter::giveUp()
{
    m_rePostTimer.stop();
    m_failures = 0;
}

void LogCenter::RePostTimerOut()
{
    // A post slower than the interval makes ticks come early; they are skipped and not counted as
    // failures.
    if (postInFlight())
        return;
    if (m_failures > kMaxFailures) {
        giveUp();
        return;
    }
    SendLog();
}

QByteArray LogCenter::GetAppVersion()
{
    const QVariant value = settings().value(QStringLiteral("VERSION"));
    // Only an absent setting gets the default; one that is present but empty gives an empty
    // version.
    return value.isValid() ? upToZero(value.toByteArray()) : QByteArrayLiteral("2.0.1");
}

QByteArray LogCenter::GetInstallUUID()
{
    QSettings store = settings();
    QByteArray stored = store.value(QStringLiteral("Log/InstallUUID")).toByteArray();
    UUID candidate;
    // The check depends on the installation's salt, so an identifier made under another salt is
    // replaced as a damaged one would be.
    if (stored.isEmpty() || !UUID::isLegality(stored)) {
        stored = candidate.GetUUID();
        store.setValue(QStringLiteral("Log/InstallUUID"), stored);
    }
    return stored;
}

QByteArray LogCenter::GetAdTag()
{
    QFile tagFile(BundlePaths::path(QStringLiteral("Resources/3rd/tag/.tag")));
    if (tagFile.open(QIODevice::ReadOnly)) {
        // Upper-casing lets a lower-case tag match, and the tag may stand anywhere in the text:
        // "x001ni11" gives "001NI11". If several occur, the first in the list below wins.
        const QByteArray text = upToZero(tagFile.readAll()).toUpper();
        for (const char *tag : {"001NI01", "001NI11", "001NI21"}) {
            if (text.contains(tag))
                return QByteArray(tag);
        }
        return QByteArrayLiteral("quzo");
    }
    const QByteArray tag = upToZero(settings().value(QStringLiteral("Log/AdTag")).toByteArray());
    return tag.isEmpty() ? QByteArrayLiteral("quzo") : tag;
}

QByteArray LogCenter::GetSystemVersion()
{
    const QByteArray stored = upToZero(settings().value(QStringLiteral("Log/SystemVersion")).toByteArray());
    return stored.isEmpty() ? QByteArrayLiteral("unknown") : stored;
}

QByteArray LogCenter::GetIEVersion()
{
    return QByteArrayLiteral("Safari/") + qWebKitVersion().toUtf8();
}

// Gives 4 + 2 + 2 + 2 + 2 + 2 + 3 = 17 digits. UUID::isLegality() cuts the time part out by this
// width, so the format cannot change alone.
QByteArray LogCenter::DateTimeToByteArray()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")).toLatin1();
}

// The order is fixed: the check part is computed from the three parts before it, and GetUUID()
// joins all four. Calling GetMacAddressMd5(), GetGuidMd5() or GetTimeStamp() again replaces that
// part, and the check part no longer fits until GetCheckId() and GetUUID() have run again.
UUID::UUID()
{
    GetMacAddressMd5();
    GetGuidMd5();
    GetTimeStamp();
    GetCheckId();
    GetUUID();
}

QList<UUID::Interface> UUID::SystemInterfaces()
{
    QList<Interface> interfaces;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const bool loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        // The interface flags are not passed on, so a loopback gets an empty address here, which
        // ChooseHardwareAddress() skips.
        interfaces.append({iface.name(), loopback ? QString() : iface.hardwareAddress()});
    }
    return interfaces;
}

QString UUID::ChooseHardwareAddress(const QList<Interface> &interfaces)
{
    // Matches addresses made only of zeros and separators, such as 00:00:00:00:00:00, and the
    // empty string.
    static const QRegularExpression allZero(QStringLiteral("\\A[0:.-]*\\z"));
    QString first;
    for (const Interface &iface : interfaces) {
        if (iface.hardwareAddress.isEmpty() || allZero.match(iface.hardwareAddress).hasMatch())
            continue;
        // A match ends the search even when an earlier interface has an address: with awdl0 before
        // en0, the address of en0 is taken.
        if (iface.name.contains(QLatin1String("en"), Qt::CaseInsensitive))
            return iface.hardwareAddress;
        if (first.isEmpty())
            first = iface.hardwareAddress;
    }
    return first.isEmpty() ? QStringLiteral("000000") : first;
}

QByteArray UUID::GetMacAddressMd5()
{
    m_mac = md5Hex(ChooseHardwareAddress(SystemInterfaces()).toUtf8(), 16);
    return m_mac;
}

QByteArray UUID::GetGuidMd5()
{
    m_guid = md5Hex(QUuid::createUuid().toString().toUtf8(), 16);
    return m_guid;
}

QByteArray UUID::GetTimeStamp()
{
    m_time = LogCenter::DateTimeToByteArray();
    return m_time;
}

// Used both to make and to test an identifier, so a change to the order of the parts, the salt or
// the length makes stored identifiers fail and be renewed.
QByteArray UUID::ComputeCheckId(const QByteArray &mac, const QByteArray &guid, const QByteArray &time)
{
    return md5Hex(mac + guid + time + InstallationConfig::instance().uuidSalt().toLatin1(), 8);
}

QByteArray UUID::GetCheckId()
{
    m_check = ComputeCheckId(m_mac, m_guid, m_time);
    return m_check;
}

QByteArray UUID::GetUUID()
{
    m_uuid = "{" + m_mac + m_guid + "-" + m_time + "-" + m_check + "}";
    return m_uuid;
}

bool UUID::isLegality(const QByteArray &identifier)
{
    // By position, "{" is 0, the MAC part 1 to 16, the GUID part 17 to 32, a dash 33, the time 34
    // to 50, a dash 51, the check part 52 to 59 and "}" 60. The last nine characters without the
    // brace are thus the check part. These offsets must follow the layout in GetUUID().
    const QByteArray claimed = identifier.right(9).left(8);
    return ComputeCheckId(identifier.mid(1, 16), identifier.mid(17, 16), identifier.mid(34, 17)) == claimed;
}
