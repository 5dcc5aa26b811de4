#include "app/shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// A hand-over is a 32-bit byte count followed by the paths in the local
// 8-bit encoding, each ended by a NUL (which no path contains). A file
// manager may hand over a whole collection: 100,000 long paths fit.
const qint64 kMaxHandOverBytes = 64 << 20;
// A second start may meet the first while it is still building its windows,
// before it listens.
const int kConnectTimeoutMs = 10000;
const int kConnectRetryMs = 100;
const int kHandOverTimeoutMs = 5000;
const int kLockInfoAttempts = 5;
const int kLockInfoPauseMs = 40;

QString runtimeFile(const char *name)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    return runtime + QLatin1Char('/') + QLatin1String(name);
}

void warn(const char *what)
{
    std::fprintf(stderr, "harmovo: %s\n", what);
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            readHandOver(socket);
    });
}

SingleInstance::~SingleInstance()
{
    for (QThread *check : qAsConst(m_checks)) {
        check->wait();
        delete check;
    }
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::lockFilePath()
{
    return runtimeFile("harmovo.lock");
}

QString SingleInstance::socketPath()
{
    return runtimeFile("harmovo.socket");
}

SingleInstance::Outcome SingleInstance::acquire()
{
    const QString path = lockFilePath();
    if (path.isEmpty()) {
        warn("no runtime folder for the single-instance lock; starting without it");
        return Unguarded;
    }
    m_lock = std::make_unique<QLockFile>(path);
    // Age alone never makes a lock stale: only a holder that no longer runs
    // (QLockFile checks the process and its name).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Acquired;
    if (m_lock->error() == QLockFile::LockFailedError) {
        // Held by a live process when its record can be read; a holder
        // writes its record right after creating the file, so give it a
        // moment. A record that stays unreadable is damaged: take its place.
        for (int attempt = 0; attempt < kLockInfoAttempts; ++attempt) {
            qint64 pid = 0;
            QString host, name;
            if (m_lock->getLockInfo(&pid, &host, &name)) {
                m_lock.reset();
                return AnotherInstance;
            }
            QThread::msleep(kLockInfoPauseMs);
        }
        if (m_lock->removeStaleLockFile() && m_lock->tryLock(0))
            return Acquired;
    }
    m_lock.reset();
    warn("the single-instance lock cannot be taken; starting without it");
    return Unguarded;
}

bool SingleInstance::handOver(const QStringList &files)
{
    if (files.isEmpty())
        return true;
    QByteArray payload;
    for (const QString &file : absolutePaths(files))
        payload += QFile::encodeName(file) + '\0';
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    message += payload;

    QLocalSocket socket;
    const QDeadlineTimer deadline(kConnectTimeoutMs);
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(kConnectRetryMs))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            warn("the running instance did not take the files");
            return false;
        }
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(message);
    bool sent = socket.waitForBytesWritten(kHandOverTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        sent = socket.waitForDisconnected(kHandOverTimeoutMs) && sent;
    if (!sent)
        warn("the files could not be handed to the running instance");
    return sent;
}

bool SingleInstance::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    // We hold the lock, so a socket file left there belongs to a crashed run.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        warn("cannot listen for files from later starts");
        return false;
    }
    return true;
}

QStringList SingleInstance::absolutePaths(const QStringList &paths)
{
    QStringList absolute;
    for (const QString &path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    return absolute;
}

QStringList SingleInstance::acceptedFiles(const QStringList &paths)
{
    QStringList accepted;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isAbsolute() && info.isFile())
            accepted << info.absoluteFilePath();
    }
    return accepted;
}

void SingleInstance::acceptInBackground(const QStringList &files)
{
    QThread *check = QThread::create([this, files] {
        const QStringList accepted = acceptedFiles(files);
        if (!accepted.isEmpty())
            QMetaObject::invokeMethod(this, [this, accepted] { emit filesReceived(accepted); }, Qt::QueuedConnection);
    });
    m_checks << check;
    connect(check, &QThread::finished, this, [this, check] {
        m_checks.removeOne(check);
        check->deleteLater();
    });
    check->start();
}

void SingleInstance::readHandOver(QLocalSocket *socket)
{
    // The buffer lives as long as the connections that hold it.
    const auto buffer = QSharedPointer<QByteArray>::create();
    QTimer::singleShot(kHandOverTimeoutMs, socket, &QLocalSocket::abort);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (buffer->size() < 4)
            return;
        const quint32 length = qFromBigEndian<quint32>(buffer->constData());
        if (length > kMaxHandOverBytes || buffer->size() > qint64(length) + 4) {
            socket->abort();
            return;
        }
        if (buffer->size() < qint64(length) + 4)
            return;
        QStringList files;
        const QList<QByteArray> names = buffer->mid(4, int(length)).split('\0');
        for (const QByteArray &name : names) {
            if (!name.isEmpty())
                files << QFile::decodeName(name);
        }
        socket->disconnectFromServer();
        acceptInBackground(files);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() != QLocalSocket::ConnectedState)
        socket->deleteLater();
}
