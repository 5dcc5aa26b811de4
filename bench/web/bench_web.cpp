// The service pages' calls into the program: reading the music-video
// history through the bridge (every call reads and parses the whole file),
// against one parse of it; and adding songs whose descriptors carry
// enciphered parts, against the bare decipher calls.
//
// Page script runs in a real page engine; the program runs in a private
// home (a temporary folder).

#include "app/core/AppPaths.h"
#include "app/core/DesBase64.h"
#include "app/downloads/DownloadTaskTool.h"
#include "app/online/CWebPage.h"
#include "app/online/MVDataControl.h"
#include "app/online/WebHosts.h"
#include "tests/online/OnlineTestSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QEventLoop>
#include <QWebFrame>
#include <QWebPage>

namespace {

// A service page with the bridge, without a server: its base address is
// the service's.
CWebPage *servicePage()
{
    // Built on the first call, since a web page needs the application object and static
    // initialisation would be too early. The base address is read once, so a later
    // setPortalHostForTesting() does not move this page.
    static CWebPage *page = [] {
        auto *p = new CWebPage;
        p->mainFrame()->setHtml(QStringLiteral("<html><body></body></html>"), QUrl(WebHosts::portalHost() + "/"));
        return p;
    }();
    return page;
}

void writeHistory(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("{\"id\":%1,\"title\":\"视频 %1\",\"url\":\"http://127.0.0.1/mv/%1\"}").arg(i);
    QFile file(MVDataControl::historyPath());
    file.open(QIODevice::WriteOnly);
    file.write(MVDataControl::historyDocument(entries));
}

// Asks for the count once and then for each entry, so Arg(100) makes 101 bridge calls a round and
// the total work grows roughly with the square of the count.
void BM_HistoryThroughTheBridge(benchmark::State &state)
{
    writeHistory(int(state.range(0)));
    QWebFrame *frame = servicePage()->mainFrame();
    const QString script = QStringLiteral(
        "(function(){var n=Vantor.QUZO_GetMVDataCount(),s=0;"
        "for(var i=0;i<n;++i){s+=Vantor.QUZO_GetMVData(i).length;}return s;})()");
    for (auto _ : state)
        benchmark::DoNotOptimize(frame->evaluateJavaScript(script));
}

void BM_HistoryOneParse(benchmark::State &state)
{
    writeHistory(int(state.range(0)));
    // Opening and reading stay inside the timed loop, so a round is one full pass over the file.
    for (auto _ : state) {
        QFile file(MVDataControl::historyPath());
        file.open(QIODevice::ReadOnly);
        QStringList entries;
        MVDataControl::parseHistory(file.readAll(), &entries);
        benchmark::DoNotOptimize(entries);
    }
}

QString encoded(const QString &text)
{
    // Percent-encoding turns ':' into %3A and a space into %20, which leaves both characters free
    // to separate fields and descriptors.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString cipherPart(const QString &text)
{
    // The mark is encoded together with the cipher text, so the part begins "MURL%3A" and its
    // colon does not split the field.
    return encoded(QStringLiteral("MURL:") + DesBase64::PlainText2CipherText(text));
}

// 1,000 descriptors, each with its address, title, artist, album and
// lyrics address enciphered.
QString descriptors()
{
    QStringList items;
    for (int i = 0; i < 1000; ++i) {
        // Split at ':', this gives the address at 0, the number at 1, title, artist and album at 2
        // to 4, 245 at 5, the lyrics address at 6, a plain address at 7 and an empty field at 8.
        // BM_BareDecipherCalls relies on these places.
        items << cipherPart(QStringLiteral("http://127.0.0.1:18080/song%1.mp3").arg(i)) + ":" + QString::number(i)
                + ":" + cipherPart(QStringLiteral("歌曲 %1").arg(i)) + ":" + cipherPart(QStringLiteral("歌手"))
                + ":" + cipherPart(QStringLiteral("专辑")) + ":245:" + cipherPart(QStringLiteral("http://h/l.lrc"))
                + ":" + encoded(QStringLiteral("http://h/lib/%1").arg(i)) + ":";
    }
    return items.join(QLatin1Char(' '));
}

void BM_AddSongThroughTheBridge(benchmark::State &state)
{
    const QString text = descriptors();
    JSObject bridge;
    int songs = 0;
    QObject::connect(&bridge, &JSObject::AddSongList, [&songs](const QList<WEBBASE::MusicInfor> &list) {
        songs += list.size();
    });
    servicePage()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("Bench"), &bridge);
    const QString script = QStringLiteral("Bench.AddSong(text)");
    // Set outside the timed loop, so a round does not parse the long literal again. The encoding
    // leaves no quote or backslash to end the string early. A second arg() would take sequences
    // such as %3A for place markers.
    servicePage()->mainFrame()->evaluateJavaScript(QStringLiteral("var text=%1;").arg(
        QStringLiteral("'") + text + QStringLiteral("'")));
    for (auto _ : state)
        servicePage()->mainFrame()->evaluateJavaScript(script);
    // Songs per round: if each of the 1,000 descriptors yields one song, the counter shows 1000.
    state.counters["songs"] = double(songs) / double(state.iterations());
}

void BM_BareDecipherCalls(benchmark::State &state)
{
    QStringList parts;
    for (const QString &item : descriptors().split(QLatin1Char(' '))) {
        const QStringList fields = item.split(QLatin1Char(':'));
        // Picks the five enciphered fields of each descriptor, 5,000 parts in all, before timing
        // starts, so the loop holds decipher calls alone.
        for (int index : {0, 2, 3, 4, 6})
            parts << fields.at(index);
    }
    for (auto _ : state) {
        for (const QString &part : parts)
            benchmark::DoNotOptimize(DesBase64::UrlCipherText2UrlPlainText(part));
    }
}

// A page of 20 service frames with 10 pictures each, from the local service.
HarmovoService::TestService &framesService()
{
    static HarmovoService::TestService *service = [] {
        auto *s = new HarmovoService::TestService;
        s->start();
        const QByteArray png = OnlineTest::pngBytes();
        std::string top = "<html><body>";
        for (int f = 0; f < 20; ++f) {
            std::string frame = "<html><body>";
            for (int i = 0; i < 10; ++i) {
                // Frame and picture number make each path distinct, such as /p/3_7.png, so the
                // page refers to 200 different pictures.
                const std::string picture = "/p/" + std::to_string(f) + "_" + std::to_string(i) + ".png";
                s->serveBytes(picture, png.toStdString(), "image/png");
                frame += "<img src='" + picture + "'>";
            }
            s->serveBytes("/f" + std::to_string(f) + ".html", frame + "</body></html>", "text/html");
            top += "<iframe src='/f" + std::to_string(f) + ".html'></iframe>";
        }
        s->serveBytes("/frames.html", top + "</body></html>", "text/html");
        // Needs the address of the started server. The setting stays in force for benchmarks that
        // run later in the same process.
        WebHosts::setPortalHostForTesting(QString::fromStdString(s->baseUrl()));
        return s;
    }();
    return *service;
}

void loadFrames(QWebPage &page)
{
    // Turns the asynchronous load into a blocking one: the loop ends at loadFinished, which is
    // emitted for failed loads too. Connecting before load() keeps the signal from being missed.
    QEventLoop loop;
    QObject::connect(&page, &QWebPage::loadFinished, &loop, &QEventLoop::quit);
    // Every round loads the same page anew, past the memory cache.
    page.mainFrame()->load(QUrl(QString::fromStdString(framesService().baseUrl()) + "/frames.html"));
    loop.exec();
}

void BM_FramesInTheSharedPage(benchmark::State &state)
{
    framesService();
    CWebPage page;
    // This first load is not timed, which keeps one-time work out of the rounds.
    loadFrames(page);
    for (auto _ : state)
        loadFrames(page);
}

// Takes the same steps as BM_FramesInTheSharedPage with Qt's own page class, so the difference
// between the two is what CWebPage adds.
void BM_FramesInAPlainPage(benchmark::State &state)
{
    framesService();
    QWebPage page;
    loadFrames(page);
    for (auto _ : state)
        loadFrames(page);
}

// 100 download items, the address of each "MURL:"-enciphered.
QString downloadItems()
{
    QStringList items;
    for (int i = 0; i < 100; ++i) {
        // Fields stand in the order of descriptors(), but field 6 is empty, field 7 holds 3000000
        // and only the address goes through cipherPart().
        items << cipherPart(QStringLiteral("http://127.0.0.1:18080/song%1.mp3").arg(i)) + ":" + QString::number(i)
                + ":" + encoded(QStringLiteral("歌曲 %1").arg(i)) + ":" + encoded(QStringLiteral("歌手")) + ":"
                + encoded(QStringLiteral("专辑")) + ":245::3000000:";
    }
    return items.join(QLatin1Char(' '));
}

// With "Download/Default" on no dialog waits: the time is the bridge's own.
void BM_DownloadSongThroughTheBridge(benchmark::State &state)
{
    QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    settings.setValue(QStringLiteral("Download/Default"), true);
    settings.setValue(QStringLiteral("Download/SaveDir"), QDir::homePath() + QStringLiteral("/Music/QuzoDownload"));
    settings.setValue(QStringLiteral("Download/FileNameType"), 2);
    // Writes the values out now; otherwise QSettings would save them later from the event loop,
    // possibly during the timed rounds.
    settings.sync();
    servicePage()->mainFrame()->evaluateJavaScript(QStringLiteral("var items='%1';").arg(downloadItems()));
    const QString script = QStringLiteral("Vantor.DownloadSong(items)");
    for (auto _ : state)
        benchmark::DoNotOptimize(servicePage()->mainFrame()->evaluateJavaScript(script));
}

void BM_DownloadInfoToTasksAlone(benchmark::State &state)
{
    const QString items = downloadItems();
    for (auto _ : state)
        benchmark::DoNotOptimize(DownloadTaskTool::DownloadInfoToTasks(items));
}

} // namespace

// Benchmarks run in the order registered here. In a full run the download benchmark therefore
// builds servicePage() before framesService() changes the portal host that its base address comes
// from.
BENCHMARK(BM_DownloadSongThroughTheBridge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadInfoToTasksAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesInTheSharedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesInAPlainPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryThroughTheBridge)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOneParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSongThroughTheBridge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecipherCalls)->Unit(benchmark::kMillisecond);

#include "bench/PrivateHomeMain.h"
