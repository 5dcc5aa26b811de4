#pragma once

// The view of the shared page inside the mini-portal frame. It relays the
// page's network state (as signals without arguments) and load progress.

#include <QUrl>
#include <QWebView>

class CWebPage;

class CWebView : public QWebView
{
    Q_OBJECT
public:
    explicit CWebView(QWidget *parent = nullptr);

    CWebPage *getWebPage() const { return m_page; }
    // The page's URL at the last network state change.
    QUrl lastStateUrl() const { return m_url; }

signals:
    void NetwkErr();
    void NetwkOK();
    void loadProgress(int percent);

private slots:
    void SLOT_NetwkErr(const QUrl &url);
    void SLOT_NetwkOK(const QUrl &url);
    // Loads the URL of the last network state change again.
    void Refresh();

private:
    CWebPage *m_page;
    QUrl m_url;
};
