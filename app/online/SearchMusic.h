#pragma once

// Loads the service's search-result page into the shared web page. Made on
// the stack for one load; it only refers to the page.

#include <QString>

class CWebPage;

class SearchMusic
{
public:
    SearchMusic();

    // type: "song", "singer", "album" or "all". The word travels encoded.
    void loadSearchPage(const QString &word, const QString &type);

private:
    CWebPage *m_page;
};
