#pragma once

// The advert banner under the player: a 300 x 60 view of the advert host's
// banner page. When that page cannot be loaded, the advert information
// file names another address; when that fails too, or nothing has loaded
// after the fallback interval, the program's own picture is shown. Links the
// user follows in the banner also open in the system browser.

#include <QTimer>
#include <QUrl>
#include <QWebPage>
#include <QWebView>

class QNetworkAccessManager;
class QNetworkReply;

class NewWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit NewWebPage(QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
};

class Advtsment : public QWebView
{
    Q_OBJECT
public:
    explicit Advtsment(QWidget *parent = nullptr);
    ~Advtsment() override;

    // Restarts the fallback timer and loads the banner page again.
    void reloadAD();
    void LoadDefaultPicAd();

    static QUrl bannerPageUrl();
    static QUrl adInfoUrl();
    static QString localPicturePath();
    // The text that marks the banner's own picture in addresses.
    static QString pictureName() { return QStringLiteral("ad091216.jpg"); }
    // The address an advert information file names; empty when none.
    static QUrl addressOfAdInfo(const QByteArray &body);

    // The information file is a few lines; a larger answer is cut off and
    // counts as a failed fetch.
    static constexpr qint64 kAdInfoMaxBytes = 64 * 1024;
    static constexpr int kFallbackMs = 15000;
    static void setFallbackIntervalForTesting(int ms);

    int failures() const { return m_failures; }
    bool hasLoaded() const { return m_loaded; }

signals:
    void SignalLoadFlashFinish();

private slots:
    void SlotLoadAd(bool ok);
    void SlotReply(QNetworkReply *reply);
    void SlotOverFlashTime();

private:
    void InitSignalSlots();
    static int fallbackInterval();

    int m_failures = 0;
    QTimer m_timer;
    bool m_loaded = false;
    QNetworkAccessManager *m_network = nullptr;
};
