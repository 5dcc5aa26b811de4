#include "app/online/CWebPage.h"

#include "app/core/WebLink.h"
#include "app/online/PageNetworkManager.h"
#include "app/online/PlayerPlugin.h"
#include "app/online/WebHosts.h"

#include <QMouseEvent>
#include <QNetworkReply>
#include <QTimer>
#include <QWebHitTestResult>
#include <QWebSecurityOrigin>
#include <QWebSettings>

CWebPage *CWebPage::s_webPage = nullptr;

namespace {

bool followable(const QUrl &url)
{
    return WebHosts::isWebUrl(url) || url.toString() == QLatin1String("about:blank");
}

// The page a script's window.open gets: its first navigation goes to the
// system browser instead, then it goes away.
class HandOffPage : public QWebPage
{
public:
    explicit HandOffPage(QObject *parent)
        : QWebPage(parent)
    {
        settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
        QTimer::singleShot(kLifetimeMs, this, &QObject::deleteLater);
    }

    static constexpr int kLifetimeMs = 10000;

protected:
    bool acceptNavigationRequest(QWebFrame *, const QNetworkRequest &request, NavigationType) override
    {
        if (!m_handedOff && request.url().toString() != QLatin1String("about:blank")) {
            m_handedOff = true;
            WebLink::open(request.url());
            deleteLater();
        }
        return false;
    }

private:
    bool m_handedOff = false;
};

} // namespace

CWebPage *CWebPage::sharedPage()
{
    if (!s_webPage)
        s_webPage = new CWebPage(nullptr);
    return s_webPage;
}

QString CWebPage::s_defaultUrlAddress()
{
    return WebHosts::portalHost() + QStringLiteral("/miniportal2/default/index.html");
}

CWebPage::CWebPage(QWebPage *parent)
    : QWebPage(parent)
{
    // This page's own settings: the banner and the music-video window keep
    // the defaults (no plug-ins there), and no page reaches the clipboard.
    QWebSettings *web = settings();
    web->setAttribute(QWebSettings::JavascriptEnabled, true);
    web->setAttribute(QWebSettings::PluginsEnabled, true);
    web->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    web->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    web->setAttribute(QWebSettings::DnsPrefetchEnabled, true);

    connect(this, &QWebPage::frameCreated, this, &CWebPage::FrameCreated);
    connect(&m_jsObject, QOverload<WEBBASE::MusicInfor>::of(&JSObject::AddSong), this, &CWebPage::AddSong);
    connect(&m_jsObject, &JSObject::AddSongList, this, &CWebPage::AddSongList);
    connect(&m_jsObject, &JSObject::SignalShowPage, this, &CWebPage::SignalShowPage);
    connect(&m_jsObject, &JSObject::WebLogin, this, &CWebPage::WebLogin);
    connect(&m_jsObject, &JSObject::WebLogOut, this, &CWebPage::WebLogout);
    connect(&m_jsObject, &JSObject::SignalAddDownloadTasks, this, &CWebPage::SignalAddDownloadTasks,
            Qt::DirectConnection);
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &CWebPage::NotifyEachFrame);

    m_factory = new PlayerPlugin(this);
    setPluginFactory(m_factory);
    setPageNetworkManager(new PageNetworkManager(this));

    Load(QUrl(s_defaultUrlAddress()));
}

void CWebPage::setPageNetworkManager(QNetworkAccessManager *manager)
{
    if (m_network)
        disconnect(m_network, nullptr, this, nullptr);
    m_network = manager;
    setNetworkAccessManager(manager);
    connect(manager, &QNetworkAccessManager::finished, this, &CWebPage::Slot_finished);
}

void CWebPage::Load(const QUrl &url)
{
    mainFrame()->load(url);
}

void CWebPage::WebRefresh()
{
    mainFrame()->load(currentFrame()->url());
}

void CWebPage::SetStyle(const QString &style)
{
    m_homeUrl = WebHosts::portalHost() + style + QStringLiteral("/HomePage/index.html");
}

QString CWebPage::GetUrl() const
{
    return m_homeUrl.isEmpty() ? s_defaultUrlAddress() : m_homeUrl;
}

void CWebPage::FrameCreated(QWebFrame *frame)
{
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, &CWebPage::NotifyEachFrame);
    connect(this, &QWebPage::linkClicked, this, &CWebPage::openURL, Qt::UniqueConnection);
}

void CWebPage::Slot_loadFinish(bool) {}

void CWebPage::openURL(QUrl) {}

void CWebPage::NotifyEachFrame()
{
    QWebFrame *frame = qobject_cast<QWebFrame *>(sender());
    m_lastFrame = frame;
    WebHosts::offerBridge(frame, &m_jsObject);
}

bool CWebPage::isUnreachable(const QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ConnectionRefusedError:
        return true;
    case QNetworkReply::OperationCanceledError:
        return PageNetworkManager::timedOut(reply);
    default:
        return false;
    }
}

void CWebPage::Slot_finished(QNetworkReply *reply)
{
    // Only the service's own replies tell whether it can be reached; a dead
    // advert picture on a working portal says nothing about the portal.
    if (!WebHosts::isServiceUrl(reply->url()))
        return;
    const QUrl page = mainFrame()->requestedUrl();
    if (isUnreachable(reply)) {
        m_reachable = false;
        emit NetwkErr(page);
    } else if (!m_reachable) {
        m_reachable = true;
        emit NetwkOK(page);
    }
}

bool CWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    if (!followable(request.url()))
        return false;
    // Only a request for a new window (no frame) is kept for createWindow.
    if (!frame)
        m_newWindowUrl = request.url();
    return QWebPage::acceptNavigationRequest(frame, request, type);
}

QWebPage *CWebPage::createWindow(WebWindowType type)
{
    if (type != WebBrowserWindow)
        return QWebPage::createWindow(type);
    const QUrl link = m_newWindowUrl;
    m_newWindowUrl.clear();
    // Any frame's script, an advert's too, may ask for windows as often as
    // it likes: only what a user's click in a page of the service started
    // reaches the browser, everything else is ignored.
    if (!clickedInServiceFrame())
        return nullptr;
    if (!link.isEmpty()) {
        // A link that targets a new window: its address goes to the browser.
        WebLink::open(link);
        return nullptr;
    }
    // A script's window.open: its own address arrives as the new page's
    // first navigation.
    return new HandOffPage(this);
}

bool CWebPage::clickedInServiceFrame() const
{
    if (!m_inClick || !m_clickFrame)
        return false;
    // The origin of the frame's document, which no <base> of the page moves.
    const QWebSecurityOrigin origin = m_clickFrame->securityOrigin();
    QUrl url;
    url.setScheme(origin.scheme());
    url.setHost(origin.host());
    if (origin.port() > 0)
        url.setPort(origin.port());
    return WebHosts::isServiceUrl(url);
}

bool CWebPage::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // The page handles the click, its scripts and its links within
        // this call; a nested click (a script's modal box) keeps the outer
        // one's state.
        const bool outerClick = m_inClick;
        const QPointer<QWebFrame> outerFrame = m_clickFrame;
        m_clickFrame = mainFrame()->hitTestContent(static_cast<QMouseEvent *>(event)->pos()).frame();
        m_inClick = true;
        const bool handled = QWebPage::event(event);
        m_inClick = outerClick;
        m_clickFrame = outerFrame;
        return handled;
    }
    default:
        return QWebPage::event(event);
    }
}

void CWebPage::SetLoginInfo(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                            const QByteArray &loginReply)
{
    if (!loginName.isEmpty() && !nickname.isEmpty() && !passwordCipher.isEmpty() && !loginReply.isEmpty())
        m_jsObject.SetUserInfo(loginName, nickname, passwordCipher, loginReply);
    loginStatChange();
    emit SignalLoginStatus(true);
}

void CWebPage::Logout()
{
    m_jsObject.ClearUserInfo();
    loginStatChange();
    emit SignalLoginStatus(false);
}

void CWebPage::loginStatChange()
{
    const QString script = QStringLiteral("OnSoftLoginStatChanged()");
    QWebFrame *main = mainFrame();
    main->evaluateJavaScript(script);
    for (QWebFrame *child : main->childFrames())
        child->evaluateJavaScript(script);
}
