#pragma once

#include <QEvent>
#include <QNetworkReply>

// A network reply ends once. Qt's HTTP reply takes what its transfer
// reports through calls queued to it, and one already on its way when the
// reply was aborted (a refused connection, a time-out, a newer page load)
// would end it a second time ("QNetworkReplyImplPrivate::error: Internal
// problem, this method must only be called once."). Once the reply has
// finished, such calls are dropped: nothing is left for them to report.
namespace ReplyEndsOnce {

class Guard : public QObject
{
public:
    explicit Guard(QNetworkReply *reply)
        : QObject(reply)
    {
        reply->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::MetaCall && static_cast<QNetworkReply *>(watched)->isFinished();
    }
};

// Guards the reply for its life; returns it.
inline QNetworkReply *guard(QNetworkReply *reply)
{
    if (reply)
        new Guard(reply);
    return reply;
}

} // namespace ReplyEndsOnce
