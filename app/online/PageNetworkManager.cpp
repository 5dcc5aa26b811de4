/*
 * Puts a watchdog timer on each reply as it is created, and leaves a mark on the reply that
 * timedOut() reads after it has ended.
 */
#include "app/online/PageNetworkManager.h"

#include "app/core/ReplyEndsOnce.h"

#include <QNetworkReply>
#include <QTimer>

namespace {
const char *const kTimedOut = "harmovoTimedOut";
}

PageNetworkManager::PageNetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

bool PageNetworkManager::timedOut(const QNetworkReply *reply)
{
    // A null reply, or one without the mark, reads as not timed out.
    return reply && reply->property(kTimedOut).toBool();
}

QNetworkReply *PageNetworkManager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *data)
{
    QNetworkReply *reply = ReplyEndsOnce::guard(QNetworkAccessManager::createRequest(op, request, data));
    // The reply owns its timer, so the two are destroyed together.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(m_timeoutMs);
    connect(timer, &QTimer::timeout, reply, [reply] {
        // Marked before the abort, because abort() emits finished() at once and a slot there may
        // already ask timedOut().
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    // Progress restarts the clock; the end stops it.
    connect(reply, &QNetworkReply::downloadProgress, timer, QOverload<>::of(&QTimer::start));
    connect(reply, &QNetworkReply::uploadProgress, timer, QOverload<>::of(&QTimer::start));
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    // Started here as well, so a request that never reports progress still ends.
    timer->start();
    return reply;
}
