#pragma once

// The usage-log uploader: sends the queued usage records to the log server
// in batches of at most 50, one XML document per batch, and has the store
// drop a batch once the server has accepted it (an HTTP 2xx answer). A
// failed post is repeated every 5 s, at most five posts per batch. The batch
// is built in a worker thread; posting and replies stay in the GUI thread.
// Its statics also hand the program version, installation identifier and
// distribution tag to the service pages.

#include "app/housekeeping/LogData.h"

#include <QByteArray>
#include <QDomElement>
#include <QNetworkRequest>
#include <QQueue>
#include <QSettings>
#include <QThread>
#include <QTimer>

class LogDataBase;
class QDomDocument;
class QNetworkAccessManager;
class QNetworkReply;

class LogCenter : public QThread
{
    Q_OBJECT
public:
    static constexpr int kBatchSize = 50;
    static constexpr int kMaxFailures = 4;  // above this many, the batch is given up
    static constexpr int kDefaultRetryIntervalMs = 5000;
    static constexpr int kDefaultPostTimeoutMs = 30000;
    static constexpr const char *kLogPath = "/PCClientLog/log.html";
    // Tests shorten these before the uploader is made.
    static void setRetryIntervalMs(int ms);
    static void setPostTimeoutMs(int ms);

    LogCenter();
    ~LogCenter() override;

    // Ends every activity before the store goes: no further batch, the post
    // in flight aborted, the worker joined. The records stay queued.
    void shutdown();

    // The setting "VERSION", or "2.0.1" when it is absent.
    static QByteArray GetAppVersion();
    // The setting "Log/InstallUUID"; renewed and stored when it is missing
    // or fails its check.
    static QByteArray GetInstallUUID();
    // The tag in Resources/3rd/tag/.tag when that file exists ("001NI01",
    // "001NI11" or "001NI21", else "quzo"); otherwise the setting
    // "Log/AdTag", or "quzo".
    static QByteArray GetAdTag();
    // The setting "Log/SystemVersion", else "unknown".
    static QByteArray GetSystemVersion();
    // "Safari/" and the web engine's version.
    static QByteArray GetIEVersion();
    // The local time as "yyyyMMddhhmmsszzz", for the send time and the
    // identifier's time part.
    static QByteArray DateTimeToByteArray();

    // The document of the batch last built.
    QByteArray batchDocument() const { return m_batchDocument; }

public slots:
    // The store asks for a batch: built and posted unless one is being
    // built or posted already.
    void startUpload();

protected:
    void run() override;

private slots:
    void RePostTimerOut();
    void finished();
    void threadFinished();

private:
    void LoadInfo();
    void SaveInfo();
    QDomElement CreateNode(QDomDocument &document, const QString &name, const QString &text);
    void WriteLogToXml();
    void SendLog();
    void giveUp();
    bool postInFlight() const;

    QByteArray m_installUuid;
    QByteArray m_adTag;
    QByteArray m_systemVersion;
    QByteArray m_ieVersion;
    QByteArray m_appVersion;
    QSettings m_defaultSettings;
    QNetworkRequest m_request;
    bool m_hasServer = false;
    bool m_building = false;  // the worker builds a batch; its end not yet handled
    QNetworkReply *m_reply = nullptr;
    QNetworkAccessManager *m_manager;
    QByteArray m_batchDocument;
    QTimer m_rePostTimer;
    int m_failures = 0;
    LogDataBase *m_pDataBase;
    int m_batchSize = 0;
};

// One installation identifier: "{" MAC part, GUID part "-" time part "-"
// check part "}", 61 ASCII characters; the check part proves that this
// program, under the installation's salt, made the other three.
class UUID
{
public:
    struct Interface
    {
        QString name;
        QString hardwareAddress;
    };

    UUID();
    UUID(const UUID &) = delete;
    UUID &operator=(const UUID &) = delete;

    QByteArray GetMacAddressMd5();
    QByteArray GetGuidMd5();
    QByteArray GetTimeStamp();
    QByteArray GetCheckId();
    QByteArray GetUUID();

    static QByteArray ComputeCheckId(const QByteArray &mac, const QByteArray &guid, const QByteArray &time);
    static bool isLegality(const QByteArray &identifier);
    // The hardware address the MAC part is made of: the first interface
    // whose name contains "en", else the first one, among those with an
    // address; "000000" when none has one. Loopback and all-zero addresses
    // count as none.
    static QString ChooseHardwareAddress(const QList<Interface> &interfaces);
    static QList<Interface> SystemInterfaces();

private:
    QByteArray m_mac;
    QByteArray m_guid;
    QByteArray m_time;
    QByteArray m_check;
    QByteArray m_uuid;
};
