/*
 * Attaches the view to the shared page and keeps the address that came with the last network
 * change for Refresh to load.
 */
#include "app/online/CWebView.h"

#include "app/online/CWebPage.h"

CWebView::CWebView(QWidget *parent)
    : QWebView(parent)
    , m_page(CWebPage::sharedPage())
{
    setPage(m_page);
    setVisible(true);
    connect(m_page, &CWebPage::NetwkErr, this, &CWebView::SLOT_NetwkErr);
    connect(m_page, &CWebPage::NetwkOK, this, &CWebView::SLOT_NetwkOK);
    connect(m_page, &QWebPage::loadProgress, this, &CWebView::loadProgress);
}

void CWebView::SLOT_NetwkErr(const QUrl &url)
{
    // Stored before the signal, so a directly connected slot already reads the new address.
    m_url = url;
    emit NetwkErr();
}

void CWebView::SLOT_NetwkOK(const QUrl &url)
{
    m_url = url;
    emit NetwkOK();
}

void CWebView::Refresh()
{
    m_page->Load(m_url);
}
