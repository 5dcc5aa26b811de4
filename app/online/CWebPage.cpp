#include "app/online/CWebPage.h"

#include "app/online/WebHosts.h"

#include <QWebFrame>

CWebPage *CWebPage::s_webPage = nullptr;

CWebPage::CWebPage(QWebPage *parent)
    : QWebPage(parent)
{
    connect(this, &QWebPage::frameCreated, this, &CWebPage::FrameCreated);
    connect(&m_jsObject, QOverload<WEBBASE::MusicInfor>::of(&JSObject::AddSong), this, &CWebPage::AddSong);
    connect(&m_jsObject, &JSObject::AddSongList, this, &CWebPage::AddSongList);
    connect(&m_jsObject, &JSObject::SignalShowPage, this, &CWebPage::SignalShowPage);
    connect(&m_jsObject, &JSObject::WebLogin, this, &CWebPage::WebLogin);
    connect(&m_jsObject, &JSObject::WebLogOut, this, &CWebPage::WebLogout);
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &CWebPage::NotifyEachFrame);
}

void CWebPage::FrameCreated(QWebFrame *frame)
{
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, &CWebPage::NotifyEachFrame);
}

void CWebPage::NotifyEachFrame()
{
    QWebFrame *frame = qobject_cast<QWebFrame *>(sender());
    m_lastFrame = frame;
    WebHosts::offerBridge(frame, &m_jsObject);
}

void CWebPage::SetLoginInfo(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                            const QByteArray &loginReply)
{
    if (!loginName.isEmpty() && !nickname.isEmpty() && !passwordCipher.isEmpty() && !loginReply.isEmpty())
        m_jsObject.SetUserInfo(loginName, nickname, passwordCipher, loginReply);
    loginStatChange();
}

void CWebPage::Logout()
{
    m_jsObject.ClearUserInfo();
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
