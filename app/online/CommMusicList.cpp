/*
 * Sends the favourites document to the service and fetches the service's copy, with both transfers
 * sharing one network manager. Each request stores its reply in m_upload or m_download, and
 * ReadData compares the finished reply with these two pointers to choose the signals to emit. A
 * downloaded body passes the XML limits before a tree is built from it. m_downloadFailed carries
 * the outcome through the later steps, so that one download reports its failure once.
 */
#include "app/online/CommMusicList.h"

#include "app/core/ReplyEndsOnce.h"
#include "app/core/XmlDocument.h"
#include "app/online/ServiceRequest.h"

#include <QDomDocument>

CommMusicList::CommMusicList(QObject *parent)
    : QObject(parent), m_timeoutMs(ServiceRequest::kMemberTimeoutMs)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CommMusicList::ReadData);
}

QUrl CommMusicList::accountUrl(const QString &path, const QString &userName, const QString &name,
                               const QString &passwordCipher, const QString &userId) const
{
    return ServiceRequest::url(path, {{QStringLiteral("userName"), userName},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("password"), passwordCipher},
                                      {QStringLiteral("userid"), userId}});
}

void CommMusicList::Upload(const QString &userName, const QString &name, const QString &passwordCipher,
                           const QByteArray &xml, const QString &userId)
{
    m_uploadRequest.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    ServiceRequest::prepare(m_uploadRequest,
                            accountUrl(QStringLiteral("/miniportal2_member/addPlayListAction.action"),
                                       userName, name, passwordCipher, userId),
                            m_timeoutMs);
    // A second upload takes over m_upload, so the earlier reply matches neither pointer in
    // ReadData and ends without a signal. Download works the same way with m_download.
    m_upload = ReplyEndsOnce::guard(m_manager.post(m_uploadRequest, xml));
}

void CommMusicList::Download(const QString &userName, const QString &name, const QString &passwordCipher,
                             const QString &userId)
{
    // Cleared before the request starts; a value left from the previous download would suppress
    // ServNoData or DdError for this one.
    m_downloadFailed = false;
    ServiceRequest::prepare(m_downloadRequest,
                            accountUrl(QStringLiteral("/miniportal2_member/downloadPlayListAction.action"),
                                       userName, name, passwordCipher, userId),
                            m_timeoutMs);
    m_download = ReplyEndsOnce::guard(m_manager.get(m_downloadRequest));
}

namespace {

// A body that passed XmlLimits: whether its root is "playlists".
bool isFavouritesDocument(const QByteArray &checked)
{
    QDomDocument doc;
    return doc.setContent(checked) && doc.documentElement().tagName() == QLatin1String("playlists");
}

} // namespace

bool CommMusicList::IsXmlFile(const QByteArray &body)
{
    // The order matters: the limits are checked on the raw bytes, and the short circuit keeps a
    // refused body from reaching QDomDocument.
    return XmlLimits::acceptable(body) && isFavouritesDocument(body);
}

void CommMusicList::ReadData(QNetworkReply *reply)
{
    // Deletion waits for the event loop, so the reply can still be read in the rest of this slot.
    reply->deleteLater();
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (reply == m_upload) {
        if (failed)
            emit UpError(ServiceRequest::errorText(reply));
        else
            emit UploadSucc(QStringLiteral("列表上传成功"));
        return;
    }
    if (reply != m_download)
        return;
    if (failed) {
        // No return here, since a body may still follow. The flag silences the later failure
        // signals instead.
        m_downloadFailed = true;
        emit DdError(ServiceRequest::errorText(reply));
    }
    // An aborted reply (time-out) is closed and has no body.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    // A successful reply with no body gives ServNoData alone. After a time-out DdError has already
    // gone out, so the empty body adds nothing.
    if (body.isEmpty()) {
        if (!m_downloadFailed)
            emit ServNoData(QStringLiteral("服务器没有数据"));
        return;
    }
    // Checked once; the tree is built only from a body that passed.
    const XmlLimits::Verdict verdict = XmlLimits::check(body);
    if (XmlLimits::refused(verdict)) {
        // The download failed, once.
        if (!m_downloadFailed) {
            m_downloadFailed = true;
            emit DdError(QStringLiteral("Reply refused: too large, nested too deeply or too wide"));
        }
    } else if (verdict == XmlLimits::Verdict::Ok && isFavouritesDocument(body)) {
        // Delivered even after an error: the service may send the document with it.
        emit RecvUserData(body);
    }
}
