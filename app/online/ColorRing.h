#pragma once

// Loads the service's ring-tone page of a song into the shared web page.
// Made on the stack for one load; it only refers to the page.

#include <QString>

class CWebPage;

class ColorRing
{
public:
    ColorRing();

    // Every value travels encoded.
    void loadRingPage(const QString &songId, const QString &title, const QString &artist, const QString &album);

private:
    CWebPage *m_page;
};
