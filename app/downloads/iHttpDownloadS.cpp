#include "app/downloads/iHttpDownloadS.h"

#include "app/core/ReplyEndsOnce.h"
#include "app/core/SafeFileName.h"
#include "app/downloads/DownloadTaskTool.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

int iHttpDownloadS::timeOutMs = 30000;
int iHttpDownloadS::speedIntervalMs = 1000;

namespace {

// Headers that would change what the request asks for or how it travels.
bool isReservedHeader(const QByteArray &name)
{
    static const char *const reserved[] = {"host", "range", "content-length", "transfer-encoding",
                                           "connection", "accept-encoding"};
    const QByteArray lower = name.toLower();
    for (const char *r : reserved) {
        if (lower == r)
            return true;
    }
    return false;
}

// "bytes first-last/total"; false when it is not that.
bool parseContentRange(const QByteArray &header, qint64 *first, qint64 *total)
{
    static const QRegularExpression form(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch())
        return false;
    bool ok1 = false, ok2 = false;
    *first = m.captured(1).toLongLong(&ok1);
    *total = m.captured(3).toLongLong(&ok2);
    return ok1 && ok2;
}

} // namespace

iHttpDownloadS::iHttpDownloadS(QObject *parent)
    : QObject(parent), m_timeOut(new QTimer(this)), m_speedTimer(new QTimer(this))
{
    m_timeOut->setSingleShot(true);
    connect(m_timeOut, &QTimer::timeout, this, &iHttpDownloadS::handleTimeOut);
    connect(m_speedTimer, &QTimer::timeout, this, &iHttpDownloadS::slotDownloadSpeed);
}

// Going away mid-download is a pause: the partial file keeps whole blocks.
iHttpDownloadS::~iHttpDownloadS()
{
    releaseReply();
    if (!m_over)
        cutToWholeBlocks();
    if (m_file.isOpen())
        m_file.close();
}

qint64 iHttpDownloadS::resumeOffset(qint64 recorded, qint64 partialLength)
{
    const qint64 kept = qMax<qint64>(0, qMin(recorded, partialLength));
    return kept - kept % kBlockSize;
}

bool iHttpDownloadS::isAcceptableHeader(const QString &sha)
{
    const QStringList parts = sha.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
    if (!token.match(parts.at(0)).hasMatch() || isReservedHeader(parts.at(0).toLatin1()))
        return false;
    const QString &value = parts.at(1);
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QChar(0));
}

bool iHttpDownloadS::getFileFromTask(const DownloadMusicTask &task)
{
    m_task = task;
    m_task.speed = QStringLiteral("0");
    m_over = false;
    m_total = -1;
    startSpeedTimer();
    // The target stays inside the task's folder, whatever the name says.
    const QString target = DownloadTaskTool::targetPath(task);
    if (target.isEmpty()) {
        fail(QStringLiteral("Error:invalid filePath."));
        return false;
    }
    const qint64 partial = QFileInfo(target + QStringLiteral(".tmp")).size();
    const qint64 offset = resumeOffset(task.downloaded, partial);
    m_task.downloaded = offset;
    const bool started = getFileFromURL(QUrl(task.url), target, offset);
    if (!started)
        fail(m_lastError);
    return started;
}

bool iHttpDownloadS::getFileFromURL(const QUrl &url, const QString &path, qint64 offset)
{
    if (!url.isValid()) {
        m_lastError = QStringLiteral("Error:URL has specify a invalid name.");
        return false;
    }
    if (url.scheme() != QLatin1String("http")) {
        m_lastError = QStringLiteral("Error:URL must start with 'http:'");
        return false;
    }
    if (url.path().isEmpty()) {
        m_lastError = QStringLiteral("Error:URL's path is empty.");
        return false;
    }
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("Error:invalid filePath.");
        return false;
    }
    if (!m_task.sha.isEmpty() && !isAcceptableHeader(m_task.sha)) {
        m_lastError = QStringLiteral("Error:invalid request header.");
        return false;
    }

    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(path + QStringLiteral(".tmp"));
    if (offset != 0) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            m_lastError = QStringLiteral("Error:Cannot open file.");
            return false;
        }
        // The next block goes exactly where the kept data ends.
        if (m_file.size() > offset)
            m_file.resize(offset);
    } else if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            m_lastError = QStringLiteral("Error:Cannot open file.");
            return false;
        }
    }
    m_fileLength = m_file.size();
    releaseReply();
    m_url = url;
    m_path = path;
    m_blockStart = offset;
    m_task.state = DownloadMusicTask::Downloading;

    m_reply = sendBlockRequest(offset);
    watchCurrentReply();
    m_askedAhead = false;
    return true;
}

QNetworkReply *iHttpDownloadS::sendBlockRequest(qint64 offset)
{
    QNetworkRequest request(m_url);
    request.setRawHeader("Range", QByteArray("bytes=") + QByteArray::number(offset) + '-'
                                      + QByteArray::number(offset + kBlockSize - 1));
    // Qt would ask for gzip by itself; a compressed range cannot be appended.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!m_task.sha.isEmpty()) {
        const int colon = m_task.sha.indexOf(QLatin1Char(':'));
        request.setRawHeader(m_task.sha.left(colon).toLatin1(), m_task.sha.mid(colon + 1).toLatin1());
    }
    // Made here, in the download thread that the downloader was moved to.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    return ReplyEndsOnce::guard(m_manager->get(request));
}

void iHttpDownloadS::watchCurrentReply()
{
    m_replyAccepted = false;
    connect(m_reply, &QNetworkReply::readyRead, this, &iHttpDownloadS::slotReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &iHttpDownloadS::replayDownloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &iHttpDownloadS::slotError);
    connect(m_reply, &QNetworkReply::finished, this, &iHttpDownloadS::slotReplyFinished);
    m_timeOut->start(timeOutMs);
}

// The next block is asked for while the last quarter of this one arrives,
// so the server's turn between two blocks costs no time; its data waits in
// its reply, unread, until this block is whole.
void iHttpDownloadS::askAhead()
{
    const qint64 next = m_blockStart + kBlockSize;
    if (m_oneAtATime || m_next || m_total < 0 || next >= m_total)
        return;
    m_next = sendBlockRequest(next);
    m_nextStart = next;
}

qint64 iHttpDownloadS::askedBytes() const
{
    return m_total < 0 ? kBlockSize : qMin(kBlockSize, m_total - m_blockStart);
}

// A block's reply is taken only as the answer to exactly what was asked.
bool iHttpDownloadS::acceptReply()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 206)
        return false;
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    qint64 first = 0, total = 0;
    if (!parseContentRange(m_reply->rawHeader("Content-Range"), &first, &total))
        return false;
    if (first != m_blockStart || total <= m_blockStart || (m_total >= 0 && total != m_total))
        return false;
    m_total = total;
    m_task.size = total;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return !length.isValid() || length.toLongLong() <= askedBytes();
}

void iHttpDownloadS::slotReadyRead()
{
    if (sender() == m_reply && m_reply)
        takeData();
}

void iHttpDownloadS::takeData()
{
    if (!m_replyAccepted) {
        if (!acceptReply()) {
            fail(QStringLiteral("Error:unusable reply to a range request."));
            return;
        }
        m_replyAccepted = true;
    }
    const qint64 room = m_blockStart + askedBytes() - m_fileLength;
    const QByteArray data = m_reply->read(qBound<qint64>(0, room, m_reply->bytesAvailable()));
    if (!data.isEmpty()) {
        if (!m_file.isOpen() || m_file.write(data) != data.size()) {
            fail(QStringLiteral("Error:Cannot write file."));
            return;
        }
        m_fileLength += data.size();
        m_timeOut->start(timeOutMs);
    }
    // Late enough that a kill or a pause wastes little of the block asked
    // ahead, early enough that its answer is on its way when this block ends.
    if ((m_fileLength - m_blockStart) * 4 >= askedBytes() * 3)
        askAhead();
    if (m_reply->bytesAvailable() > 0) {
        fail(QStringLiteral("Error:more data than asked."));
        return;
    }
    if (m_fileLength == m_blockStart + askedBytes())
        blockDone();
}

void iHttpDownloadS::blockDone()
{
    // The whole block has arrived: its reply ends on its own, keeping its
    // connection for the next request.
    QNetworkReply *done = m_reply;
    m_reply = nullptr;
    disconnect(done, nullptr, this, nullptr);
    if (done->isFinished())
        done->deleteLater();
    else
        connect(done, &QNetworkReply::finished, done, &QObject::deleteLater);
    m_task.downloaded = m_fileLength;
    if (m_fileLength >= m_total) {
        complete();
        return;
    }
    // Every whole block is reported: the last bytes of a block may come
    // after its last progress signal, and the next block's data may
    // already wait in its reply.
    emit signalLatestData(m_task);
    if (!m_next || m_nextStart != m_fileLength) {
        if (!getFileFromURL(m_url, m_path, m_fileLength))
            fail(m_lastError);
        return;
    }
    // The block asked ahead becomes the current one, with what it holds.
    m_reply = m_next;
    m_next = nullptr;
    m_blockStart = m_fileLength;
    watchCurrentReply();
    m_askedAhead = true;
    // Its bytes count even when its connection failed after them.
    QNetworkReply *current = m_reply;
    if (current->bytesAvailable() > 0)
        takeData();
    if (m_reply == current && (current->isFinished() || current->error() != QNetworkReply::NoError))
        replyEnded();
}

void iHttpDownloadS::complete()
{
    m_timeOut->stop();
    m_speedTimer->stop();
    m_file.close();
    // A finished download replaces an existing file of the same name.
    if (!QFile::rename(m_file.fileName(), m_path)) {
        QFile::remove(m_path);
        if (!QFile::rename(m_file.fileName(), m_path)) {
            fail(QStringLiteral("Error:Cannot rename file."));
            return;
        }
    }
    m_over = true;
    m_task.downloaded = m_fileLength;
    m_task.state = DownloadMusicTask::Finished;
    m_task.speed = QStringLiteral("0");
    m_task.completetime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    emit signalLatestData(m_task);
    emit signalDownloadFinished();
}

void iHttpDownloadS::fail(const QString &error)
{
    if (m_over)
        return;
    m_over = true;
    m_lastError = error;
    stopTransfer();
    m_task.state = DownloadMusicTask::Error;
    m_task.speed = QStringLiteral("0");
    m_task.downloaded = m_fileLength;
    emit signalLatestData(m_task);
    emit signalDownloadFinished();
}

void iHttpDownloadS::replayDownloadProgress(qint64, qint64)
{
    if (sender() != m_reply || !m_reply || !m_replyAccepted)
        return;
    m_task.downloaded = m_fileLength;
    if (m_task.size > 0)
        emit signalLatestData(m_task);
}

void iHttpDownloadS::slotError(QNetworkReply::NetworkError code)
{
    if (sender() != m_reply || !m_reply || code == QNetworkReply::NoError
        || m_task.state == DownloadMusicTask::Finished)
        return;
    if (!askAgain())
        fail(QStringLiteral("Error:NetworkError code:%1").arg(int(code)));
}

// A block asked ahead that ended without any answer (a server may refuse a
// second connection, or close the one the block was queued on) is asked
// once more, now that the connection of the block before it is free; from
// then on this download asks for one block at a time.
bool iHttpDownloadS::askAgain()
{
    if (!m_askedAhead || m_fileLength != m_blockStart || m_reply->bytesAvailable() > 0
        || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    m_oneAtATime = true;
    if (!getFileFromURL(m_url, m_path, m_fileLength))
        fail(m_lastError);
    return true;
}

void iHttpDownloadS::slotReplyFinished()
{
    if (sender() == m_reply && m_reply)
        replyEnded();
}

// A reply that ends before its block is whole failed, even without an error.
void iHttpDownloadS::replyEnded()
{
    if (askAgain())
        return;
    QNetworkReply *current = m_reply;
    takeData();
    if (m_reply == current && m_reply)
        fail(QStringLiteral("Error:NetworkError code:%1").arg(int(m_reply->error())));
}

// Forgets the current reply and the one asked ahead. Often called from
// inside a reply's own signal, and a reply may already have a failure of
// its own queued: an abort then ends it a second time. Deleting a reply
// abandons its request without either, once control is back in the event
// loop.
void iHttpDownloadS::releaseReply()
{
    for (QNetworkReply **slot : {&m_reply, &m_next}) {
        QNetworkReply *reply = *slot;
        *slot = nullptr;
        if (!reply)
            continue;
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
    }
}

void iHttpDownloadS::cutToWholeBlocks()
{
    const qint64 whole = m_fileLength - m_fileLength % kBlockSize;
    if (whole == m_fileLength)
        return;
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.resize(whole);
    } else {
        QFile::resize(m_file.fileName(), whole);
    }
    m_fileLength = whole;
}

void iHttpDownloadS::pauseDownload()
{
    if (m_over)
        return;
    m_task.state = DownloadMusicTask::Paused;
    stopTransfer();
}

// Abandons the request in flight and keeps the partial file's whole blocks.
void iHttpDownloadS::stopTransfer()
{
    releaseReply();
    cutToWholeBlocks();
    if (m_file.isOpen())
        m_file.close();
    m_timeOut->stop();
    m_speedTimer->stop();
}

void iHttpDownloadS::continueDownload()
{
    if (m_reply || m_over)
        return;
    startSpeedTimer();
    if (!getFileFromURL(m_url, m_path, m_fileLength))
        fail(m_lastError);
}

void iHttpDownloadS::handleTimeOut()
{
    if (m_reply)
        fail(QStringLiteral("Error:Time out."));
}

void iHttpDownloadS::startSpeedTimer()
{
    m_lastSample = 0;
    m_speedClock.start();
    m_speedTimer->start(speedIntervalMs);
}

QString iHttpDownloadS::speedBetween(qint64 previous, qint64 length, qint64 elapsedMs)
{
    if (previous == 0 || length < previous || elapsedMs <= 0)
        return QString();
    // Bytes per millisecond are kilobytes (1000 bytes) per second.
    return QString::number((length - previous) / elapsedMs);
}

void iHttpDownloadS::slotDownloadSpeed()
{
    const QString speed = speedBetween(m_lastSample, m_fileLength, m_speedClock.restart());
    if (!speed.isEmpty())
        m_task.speed = speed;
    m_lastSample = m_fileLength;
}
