#pragma once

// What the single-request clients of the service share: a network manager
// of their own (in the thread that creates them), one request object reused
// for every request, and the latest reply, the only one whose answer counts.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

class ServiceClient : public QObject
{
    Q_OBJECT
public:
    // The transfer time-out of later requests.
    void setTimeout(int ms) { m_timeoutMs = ms; }

protected:
    ServiceClient(int timeoutMs, QObject *parent = nullptr);

    // Sends a GET for url; its reply becomes the latest, and is returned.
    QNetworkReply *send(const QUrl &url);
    // Releases a finished reply (later); true when it is the latest.
    bool isLatest(QNetworkReply *reply) const;

    QNetworkAccessManager m_manager;

private:
    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs;
};
