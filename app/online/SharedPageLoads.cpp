// The two page loads that other subsystems ask of the shared web page.

#include "app/online/ColorRing.h"
#include "app/online/CWebPage.h"
#include "app/online/SearchMusic.h"
#include "app/online/ServiceRequest.h"

#include <QWebFrame>

// Every instance refers to the same shared page, so a load replaces what that page's main frame
// showed before.
SearchMusic::SearchMusic()
    : m_page(CWebPage::sharedPage())
{
}

void SearchMusic::loadSearchPage(const QString &word, const QString &type)
{
    // Values go in raw because ServiceRequest::url encodes them: the word "a&b" travels as
    // "sp.word=a%26b". Encoding here as well would double it.
    m_page->mainFrame()->load(ServiceRequest::url(QStringLiteral("/miniportal2/pcsearchAction!searchMainResult.action"),
                                                  {{QStringLiteral("sp.type"), type},
                                                   {QStringLiteral("sp.word"), word}}));
}

ColorRing::ColorRing()
    : m_page(CWebPage::sharedPage())
{
}

void ColorRing::loadRingPage(const QString &songId, const QString &title, const QString &artist,
                             const QString &album)
{
    // songQuery sends all four items even when a value is empty; a missing album travels as
    // "albumsName=".
    m_page->mainFrame()->load(ServiceRequest::url(QStringLiteral("/miniportal2/ringAction!detail.action"),
                                                  ServiceRequest::songQuery(songId, title, artist, album)));
}
