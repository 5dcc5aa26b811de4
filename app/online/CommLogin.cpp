/*
 * Sends one login request at a time and turns the latest reply into signals. A failed or empty
 * reply ends in LoginFail, a reply that does not confirm the login in PasswdErr, and a confirmed
 * one in both UserData signals followed by LoginSucc. Checking the reply also fills in the
 * nickname and user id that those signals carry.
 */
#include "app/online/CommLogin.h"

#include "app/core/XmlDocument.h"
#include "app/online/ServiceRequest.h"

#include <QDomDocument>

CommLogin::CommLogin()
    : ServiceClient(ServiceRequest::kMemberTimeoutMs)
{
    Login::registerMetaTypes();
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CommLogin::ReadUserInfo);
}

void CommLogin::Login(const QString &loginName, const QString &passwordCipher)
{
    m_loginName = loginName;
    m_nickName.clear();
    // An id left from another account must never travel with this one.
    m_info.userId.clear();
    m_failureReported = false;
    m_emptyReply = false;

    send(ServiceRequest::url(QStringLiteral("/miniportal2_member/login.action"),
                             {{QStringLiteral("name"), loginName}, {QStringLiteral("password"), passwordCipher}}));
}

void CommLogin::reportFailure(const QString &text)
{
    // At most one LoginFail per attempt; Login() resets the flag.
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit LoginFail(text);
}

void CommLogin::ReadUserInfo(QNetworkReply *reply)
{
    if (!isLatest(reply))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        reportFailure(ServiceRequest::errorText(reply));
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        m_emptyReply = true;
        reportFailure(ServiceRequest::errorText(reply)); // "Unknown error"
        return;
    }
    // An unparsable body also counts as not confirmed and ends here.
    if (!IsLoginSucc(body)) {
        emit PasswdErr();
        return;
    }
    if (m_nickName.isEmpty())
        m_nickName = m_loginName;
    // User data goes out first, so directly connected slots have it before LoginSucc arrives.
    emit UserData(m_info);
    emit UserData(m_loginName, m_nickName, body);
    emit LoginSucc(m_nickName);
}

bool CommLogin::IsLoginSucc(const QByteArray &body)
{
    // A body nested too deeply or too large is no readable login reply.
    QDomDocument doc;
    if (!XmlLimits::setContent(doc, body))
        return false;
    const QDomElement root = doc.documentElement();
    const QDomElement login = root.firstChildElement(QStringLiteral("login"));
    const QDomElement userInfo = root.firstChildElement(QStringLiteral("userInfo"));
    const QDomElement errorCode = root.firstChildElement(QStringLiteral("errorcode"));
    // Code 2 refuses the login even beside a login element of "true"; other codes leave the
    // decision to that element.
    if (!errorCode.isNull() && errorCode.text() == QLatin1String("2"))
        return false;
    // A missing login element has empty text and so fails here too.
    if (login.text() != QLatin1String("true"))
        return false;
    // Optional: without it the login still succeeds, the login name serves as nickname and the id
    // stays empty.
    if (!userInfo.isNull()) {
        const QString nick = userInfo.firstChildElement(QStringLiteral("nickname")).text();
        if (!nick.isEmpty())
            m_nickName = nick;
        const QString id = userInfo.firstChildElement(QStringLiteral("id")).text();
        if (!id.isEmpty())
            m_info.userId = id;
    }
    return true;
}
