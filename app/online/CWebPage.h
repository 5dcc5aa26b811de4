#pragma once

// The one shared page of the service's pages (portal, search results,
// ring-tone pages). It loads the portal's start page, offers the bridge to
// the frames of the service's hosts as "Vantor", plays embedded audio clips
// in its own players, reports when the service becomes unreachable and
// reachable again, sends links that ask for a new window to the browser,
// and tells the pages when the user logs in or out.

#include "app/online/JSObject.h"
#include "app/online/WebMusicInfor.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>

class PlayerPlugin;
class QNetworkAccessManager;
class QNetworkReply;

class CWebPage : public QWebPage
{
    Q_OBJECT
public:
    // The shared page; null until its first user creates it.
    static CWebPage *s_webPage;
    // The shared page, created on first use.
    static CWebPage *sharedPage();

    // The portal's start page: the portal host + "/miniportal2/default/index.html".
    static QString s_defaultUrlAddress();

    // Loads the start page.
    explicit CWebPage(QWebPage *parent = nullptr);

    void Load(const QUrl &url);
    // Loads the current frame's address into the main frame.
    void WebRefresh();
    // The home page of a style: the portal host + style + "/HomePage/index.html".
    void SetStyle(const QString &style);
    // The home page of the style, else the start page.
    QString GetUrl() const;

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
    PlayerPlugin *playerFactory() const { return m_factory; }
    // The frame that most recently began a document (null once it is gone).
    QWebFrame *lastFrame() const { return m_lastFrame; }

    // Gives the page another network access, whose replies the watch then
    // judges (tests fail chosen requests with it).
    void setPageNetworkManager(QNetworkAccessManager *manager);

    // Whether a failed reply means the service cannot be reached: host not
    // found, connection refused, or a time-out.
    static bool isUnreachable(const QNetworkReply *reply);

signals:
    void AddSong(WEBBASE::MusicInfor song);
    void AddSongList(QList<WEBBASE::MusicInfor> songs);
    void WebLogin();
    void WebLogout();
    void SignalShowPage(QString name);
    // Relayed from the bridge at once: the download manager, connected
    // directly, queues the tasks before the page's call returns.
    void SignalAddDownloadTasks(QList<DownloadMusicTask> tasks);
    // Declared for the download manager's other ways in; the page sends them
    // never, since the pages queue downloads only.
    void SignalAddDownloadTaskToDefList(QList<DownloadMusicTask> tasks);
    void SignalAddDownloadTaskToFavList(QList<DownloadMusicTask> tasks, QString listName);
    void SignalAddDownloadTaskToNewList(QList<DownloadMusicTask> tasks);
    // After a login (true) and a logout (false).
    void SignalLoginStatus(bool loggedIn);
    // The service stopped or started answering; the main frame's requested URL.
    void NetwkErr(QUrl url);
    void NetwkOK(QUrl url);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
    QWebPage *createWindow(WebWindowType type) override;
    // Notes the frame under a user's click while the page handles it.
    bool event(QEvent *event) override;

private slots:
    void FrameCreated(QWebFrame *frame);
    void NotifyEachFrame();
    void Slot_finished(QNetworkReply *reply);
    // Nothing to do when a load ends: the network watch judges every reply.
    // Not connected.
    void Slot_loadFinish(bool ok);
    // Links are never delegated to the page's owner, so linkClicked() never
    // comes; a link either loads in its frame or asks for a new window,
    // which createWindow() sends to the browser.
    void openURL(QUrl url);

private:
    QString m_homeUrl;
    JSObject m_jsObject;
    QPointer<QWebFrame> m_lastFrame;
    PlayerPlugin *m_factory = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    // The address of the latest new-window request, until a window is asked for.
    QUrl m_newWindowUrl;
    bool m_reachable = true;
    // A new window opens only for a user's click in a frame of the
    // service's hosts: the frame clicked, while its click is handled.
    bool clickedInServiceFrame() const;
    bool m_inClick = false;
    QPointer<QWebFrame> m_clickFrame;
};
