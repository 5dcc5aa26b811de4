#pragma once

// The one shared page of the service. So far it carries what the song lists
// need of it: the login state that the pages read, the notice to the pages
// that it changed, and the signals through which page scripts add songs and
// ask to log in or out.

#include "app/online/WebMusicInfor.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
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
    QVariantMap UserInfo() const { return m_userInfo; }

signals:
    void AddSong(WEBBASE::MusicInfor song);
    void AddSongList(QList<WEBBASE::MusicInfor> songs);
    void WebLogin();
    void WebLogout();

private:
    QVariantMap m_userInfo;
};
