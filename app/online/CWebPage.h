#pragma once

// The one shared page of the service's pages (portal, search results,
// ring-tone pages). It offers the bridge to the frames of the service's
// hosts as "Vantor", relays what the pages ask of the program and tells
// the pages when the user logs in or out.

#include "app/online/JSObject.h"
#include "app/online/WebMusicInfor.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWebFrame>
#include <QWebPage>

class CWebPage : public QWebPage
{
    Q_OBJECT
public:
    // The shared page; null until its first user creates it.
    static CWebPage *s_webPage;

    explicit CWebPage(QWebPage *parent = nullptr);

    // After a login: when all four are non-empty they become the user data
    // the pages read; in every case the pages hear that the state changed.
    void SetLoginInfo(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                      const QByteArray &loginReply);
    // The pages read no user data any more and hear that the state changed.
    void Logout();
    // Calls "OnSoftLoginStatChanged()" in the main frame and its child frames.
    void loginStatChange();

    // The user data the pages read: "UserName", "LoginName", "PassKey" and
    // "LoginData"; empty while nobody is logged in.
    QVariantMap UserInfo() const { return m_jsObject.userInfo(); }

    JSObject *bridge() { return &m_jsObject; }
    // The frame that most recently began a document (null once it is gone).
    QWebFrame *lastFrame() const { return m_lastFrame; }

signals:
    void AddSong(WEBBASE::MusicInfor song);
    void AddSongList(QList<WEBBASE::MusicInfor> songs);
    void WebLogin();
    void WebLogout();
    void SignalShowPage(QString name);

private slots:
    void FrameCreated(QWebFrame *frame);
    void NotifyEachFrame();

private:
    JSObject m_jsObject;
    QPointer<QWebFrame> m_lastFrame;
};
