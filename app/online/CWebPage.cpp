#include "app/online/CWebPage.h"

#include <QWebFrame>

CWebPage *CWebPage::s_webPage = nullptr;

CWebPage::CWebPage(QWebPage *parent)
    : QWebPage(parent)
{
    qRegisterMetaType<WEBBASE::MusicInfor>("WEBBASE::MusicInfor");
    qRegisterMetaType<QList<WEBBASE::MusicInfor>>("QList<WEBBASE::MusicInfor>");
}

void CWebPage::SetLoginInfo(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                            const QByteArray &loginReply)
{
    if (!loginName.isEmpty() && !nickname.isEmpty() && !passwordCipher.isEmpty() && !loginReply.isEmpty()) {
        QVariantMap user;
        user.insert(QStringLiteral("UserName"), nickname);
        user.insert(QStringLiteral("LoginName"), loginName);
        user.insert(QStringLiteral("PassKey"), passwordCipher);
        user.insert(QStringLiteral("LoginData"), QString::fromUtf8(loginReply));
        m_userInfo = user;
    }
    loginStatChange();
}

void CWebPage::Logout()
{
    m_userInfo = QVariantMap();
    loginStatChange();
}

void CWebPage::loginStatChange()
{
    const QString script = QStringLiteral("OnSoftLoginStatChanged()");
    QWebFrame *main = mainFrame();
    main->evaluateJavaScript(script);
    for (QWebFrame *child : main->childFrames())
        child->evaluateJavaScript(script);
}
