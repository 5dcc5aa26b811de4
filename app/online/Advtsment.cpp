/*
 * Shows a web banner and falls back step by step when it can't be loaded. The first failed load
 * fetches a small text naming another address, and the second loads the local picture. A timer
 * runs alongside and brings in the picture if nothing has loaded by its timeout. Links the user
 * follows are also handed to WebLink.
 */
#include "app/online/Advtsment.h"

#include "app/core/BundlePaths.h"
#include "app/core/ReplyEndsOnce.h"
#include "app/core/WebLink.h"
#include "app/online/WebHosts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebSettings>

namespace {
// Shared by all banners and read when a timer is started, so a change does not reach one already
// running.
int g_fallbackMs = Advtsment::kFallbackMs;
}

// ---------------------------------------------------------------------------
// The banner's page

NewWebPage::NewWebPage(QObject *parent)
    : QWebPage(parent)
{
}

bool NewWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    const bool follow = QWebPage::acceptNavigationRequest(frame, request, type);
    // Only what the user asks for leaves the banner: a followed link or a
    // new window; sub-frames, redirects and the banner's own loads stay.
    const QUrl url = request.url();
    // A null frame means the page asks for a new window.
    const bool asked = type == NavigationTypeLinkClicked || !frame;
    if (asked && url != Advtsment::bannerPageUrl() && !url.toString().contains(Advtsment::pictureName()))
        WebLink::open(url);
    // The base class alone decides whether the banner itself follows; opening the link outside
    // does not alter the answer.
    return follow;
}

// ---------------------------------------------------------------------------
// The banner

QUrl Advtsment::bannerPageUrl()
{
    return QUrl(WebHosts::advertHost() + QStringLiteral("/clientad/ad/adflash.htm"));
}

QUrl Advtsment::adInfoUrl()
{
    return QUrl(WebHosts::advertHost() + QStringLiteral("/clientad/adinfo.ini"));
}

QString Advtsment::localPicturePath()
{
    return BundlePaths::skinResourceDir() + QLatin1Char('/') + pictureName();
}

void Advtsment::setFallbackIntervalForTesting(int ms)
{
    g_fallbackMs = ms > 0 ? ms : kFallbackMs;
}

int Advtsment::fallbackInterval()
{
    return g_fallbackMs;
}

Advtsment::Advtsment(QWidget *parent)
    : QWebView(parent)
{
    resize(300, 60);
    InitSignalSlots();
    // The page belongs to the banner's parent, or to the banner itself when
    // it has none yet.
    auto *page = new NewWebPage(parent ? static_cast<QObject *>(parent) : this);
    setPage(page);
    QWebSettings *web = page->settings();
    web->setAttribute(QWebSettings::JavascriptEnabled, true);
    web->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
    // Plug-ins stay off: only the system's own could answer here.
    web->setAttribute(QWebSettings::PluginsEnabled, false);
    m_timer.start(fallbackInterval());
    load(bannerPageUrl());
}

Advtsment::~Advtsment() = default;

void Advtsment::InitSignalSlots()
{
    // Connected to the view, which passes on the signals of whatever page is set, so this may come
    // before setPage.
    connect(this, &QWebView::loadFinished, this, &Advtsment::SlotLoadAd);
    connect(&m_timer, &QTimer::timeout, this, &Advtsment::SlotOverFlashTime);
}

void Advtsment::reloadAD()
{
    m_timer.start(fallbackInterval());
    load(bannerPageUrl());
}

void Advtsment::SlotLoadAd(bool ok)
{
    if (ok) {
        m_loaded = true;
        emit SignalLoadFlashFinish();
        return;
    }
    // Counts failures of every load, the picture's own included. From the third on nothing more is
    // tried, so a missing picture can't cause an endless chain of loads.
    const int earlier = m_failures++;
    if (earlier == 0) {
        m_network = new QNetworkAccessManager(this);
        connect(m_network, &QNetworkAccessManager::finished, this, &Advtsment::SlotReply);
        QNetworkRequest request(adInfoUrl());
        request.setTransferTimeout(kFallbackMs);
        QNetworkReply *reply = ReplyEndsOnce::guard(m_network->get(request));
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // The total is -1 while the length is unknown, so the bytes received are checked too.
            // An abort ends the reply with an error, which leads SlotReply to the picture.
            if (received > kAdInfoMaxBytes || total > kAdInfoMaxBytes)
                reply->abort();
        });
    } else if (earlier == 1) {
        LoadDefaultPicAd();
    }
}

// The first word containing the marker decides, even if its address is refused; later words are
// not tried. In "pic_url=abc" the marker is at 4, so the address starts at 8.
QUrl Advtsment::addressOfAdInfo(const QByteArray &body)
{
    const QString marker = QStringLiteral("url=");
    const QStringList words = QString::fromLatin1(body).split(QRegularExpression(QStringLiteral("\\s+")),
                                                              Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const int at = word.indexOf(marker);
        if (at >= 0) {
            const QUrl url(word.mid(at + marker.size()));
            return WebHosts::isWebUrl(url) ? url : QUrl();
        }
    }
    return QUrl();
}

void Advtsment::SlotReply(QNetworkReply *reply)
{
    // One byte beyond the limit is enough to tell an oversized body from one of exactly the
    // allowed length.
    const QByteArray body = reply->read(kAdInfoMaxBytes + 1);
    if (reply->error() != QNetworkReply::NoError || body.size() > kAdInfoMaxBytes) {
        LoadDefaultPicAd();
    } else {
        const QUrl address = addressOfAdInfo(body);
        if (!address.isEmpty())
            load(address);
    }
    // Deleted later because this slot runs inside the manager's own signal.
    m_network->deleteLater();
    m_network = nullptr;
}

void Advtsment::SlotOverFlashTime()
{
    // Any successful load sets m_loaded, the local picture's too, and from then on a timeout
    // changes nothing.
    if (!m_loaded)
        LoadDefaultPicAd();
}

void Advtsment::LoadDefaultPicAd()
{
    load(QUrl::fromLocalFile(localPicturePath()));
}
