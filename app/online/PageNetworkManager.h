#pragma once

// The network access of the service's pages: every request that makes no
// progress for kTimeoutMs is aborted and marked, so the page's watch can
// tell a time-out from a cancelled load (both end as
// OperationCanceledError).

#include <QNetworkAccessManager>

class PageNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit PageNetworkManager(QObject *parent = nullptr);

    static constexpr int kTimeoutMs = 20000;

    // Whether the reply was aborted by the time-out.
    static bool timedOut(const QNetworkReply *reply);

    void setTimeoutForTesting(int ms) { m_timeoutMs = ms; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override;

private:
    int m_timeoutMs = kTimeoutMs;
};
