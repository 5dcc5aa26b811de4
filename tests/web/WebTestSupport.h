#pragma once

// What the page tests share: the local service with a song pool and its
// pages, and waiting for the real page engine.

#include "tests/common/BrowserStandIn.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>

#include <string>
#include <vector>

namespace WebTest {

inline std::vector<HarmovoService::Song> songPool(const std::string &base, int count)
{
    std::vector<HarmovoService::Song> songs;
    for (int i = 1; i <= count; ++i) {
        HarmovoService::Song song;
        song.libId = std::to_string(i);
        song.title = "Song " + std::to_string(i);
        song.artist = i % 2 ? "Artist & Co" : "歌手";
        song.album = "Album";
        song.src = base + "/song" + std::to_string(i) + ".mp3";
        song.lengthMs = 60000 + 1000 * i;
        songs.push_back(song);
    }
    return songs;
}

// The local service with "HOST" at it and a pool of songs.
struct PageService : OnlineTest::Service
{
    bool startWithSongs(int count = 3)
    {
        if (!start())
            return false;
        protocol.setSongs(songPool(server.baseUrl(), count));
        return true;
    }

    QUrl url(const std::string &path) const { return QUrl(QString::fromStdString(server.baseUrl() + path)); }

    void page(const std::string &path, const std::string &html)
    {
        server.serveBytes(path, html, "text/html; charset=utf-8");
    }
};

// Waits until the frame's load has finished; false on a time-out or a
// failed load.
inline bool waitForLoad(QWebFrame *frame, int timeoutMs = 15000)
{
    QSignalSpy finished(frame, &QWebFrame::loadFinished);
    return finished.wait(timeoutMs) && finished.last().at(0).toBool();
}

inline bool load(QWebPage *page, const QUrl &url, int timeoutMs = 15000)
{
    QSignalSpy finished(page, &QWebPage::loadFinished);
    page->mainFrame()->load(url);
    return finished.wait(timeoutMs) && finished.last().at(0).toBool();
}

inline QVariant js(QWebFrame *frame, const QString &script)
{
    return frame->evaluateJavaScript(script);
}

inline QString bridgeType(QWebFrame *frame)
{
    return js(frame, QStringLiteral("typeof Vantor")).toString();
}

// The child frame of that name.
inline QWebFrame *childFrame(QWebFrame *parent, const QString &name)
{
    for (QWebFrame *child : parent->childFrames()) {
        if (child->frameName() == name)
            return child;
    }
    return nullptr;
}

using Browser = HarmovoTest::Browser;

} // namespace WebTest
