/*
 * Sends requests one after another and remembers the newest reply, so that an answer overtaken by
 * a later send() can be told apart.
 */
#include "app/online/ServiceClient.h"

#include "app/core/ReplyEndsOnce.h"
#include "app/online/ServiceRequest.h"

ServiceClient::ServiceClient(int timeoutMs, QObject *parent)
    : QObject(parent), m_timeoutMs(timeoutMs)
{
}

QNetworkReply *ServiceClient::send(const QUrl &url)
{
    ServiceRequest::prepare(m_request, url, m_timeoutMs);
    m_reply = ReplyEndsOnce::guard(m_manager.get(m_request));
    return m_reply;
}

bool ServiceClient::isLatest(QNetworkReply *reply) const
{
    // Outdated replies are released here too.
    reply->deleteLater();
    return reply == m_reply;
}
