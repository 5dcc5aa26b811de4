// A developer's tool: pictures of the lyric windows with sample lyrics in
// the middle of a song, for looking at them.
//   harmovo-lyricsshot --desk --scheme <1-5> --lines <1|2> --out <png>
//   harmovo-lyricsshot --panel --contents <bundle Contents> --out <png>
// The windows are drawn over a desktop-like backdrop, since they are
// translucent.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LyricsBE.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/online/OnlineFiles.h"
#include "tools/common/SampleLyrics.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLinearGradient>
#include <QPainter>
#include <QSettings>
#include <QTest>

namespace {

QImage overBackdrop(const QImage &window)
{
    QImage out(window.size(), QImage::Format_RGB32);
    QPainter painter(&out);
    QLinearGradient sky(0, 0, out.width(), out.height());
    sky.setColorAt(0, QColor(38, 70, 110));
    sky.setColorAt(1, QColor(20, 28, 40));
    painter.fillRect(out.rect(), sky);
    painter.drawImage(0, 0, window);
    return out;
}

int deskShot(int scheme, int lineCount, const QString &out)
{
    QSettings store(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    store.setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), lineCount == 1);
    store.setValue(QStringLiteral("UI_DeskLyrics/color"), scheme);
    store.sync();
    DeskLyrics window;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    window.setFont(font);
    window.resize(900, lineCount == 1 ? 150 : 210);
    window.show();
    window.UpdateColor();
    window.SetLyrics(SampleLyrics::song());
    // The middle of the third sentence, paused there.
    window.SetTheCurrentTime(11000);
    QTest::qWait(50);
    window.SetStatus(2);
    QTest::qWait(50);
    return overBackdrop(window.grab().toImage()).save(out) ? 0 : 1;
}

int panelShot(const QString &out)
{
    AppPaths::ensureFolders();
    QByteArray lrc("[ti:晴天]\n");
    for (const LRCSentenceNode &line : SampleLyrics::song())
        lrc += QStringLiteral("[00:%1.00]%2\n").arg(line.startMs / 1000, 2, 10, QLatin1Char('0')).arg(line.text).toUtf8();
    lrc += "[00:21.00]\n";
    const QString path = OnlineFiles::lyricsPath(QStringLiteral("周杰伦"), QStringLiteral("晴天"));
    if (!OnlineFiles::write(path, lrc))
        return 1;
    LyricsBE backEnd;
    MusicInfoNode song;
    song.Title = QStringLiteral("晴天");
    song.Artist = QStringLiteral("周杰伦");
    backEnd.SetCurSongNode(song);
    backEnd.SlotBELyricSrc(path, QString());
    LyricsWidget panel(&backEnd, nullptr);
    panel.resize(310, 260);
    panel.show();
    panel.setLyric();
    panel.SetTimeChange(9000);
    panel.setStatus(1);
    // Into the third line, partly wiped, then held there.
    QTest::qWait(800);
    panel.setStatus(2);
    QTest::qWait(50);
    return overBackdrop(panel.grab().toImage()).save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("desk"), QStringLiteral("The desktop lyrics.")});
    parser.addOption({QStringLiteral("panel"), QStringLiteral("The lyrics panel.")});
    parser.addOption({QStringLiteral("contents"), QStringLiteral("The bundle's Contents folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("scheme"), QStringLiteral("Colour scheme 1-5."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("lines"), QStringLiteral("1 or 2 lines."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("The picture to write."), QStringLiteral("png")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("out")))
        return 2;
    if (parser.isSet(QStringLiteral("contents")))
        BundlePaths::setContentsDirForTesting(parser.value(QStringLiteral("contents")));
    if (parser.isSet(QStringLiteral("panel")))
        return panelShot(parser.value(QStringLiteral("out")));
    if (parser.isSet(QStringLiteral("desk")))
        return deskShot(parser.value(QStringLiteral("scheme")).toInt(), parser.value(QStringLiteral("lines")).toInt(),
                        parser.value(QStringLiteral("out")));
    return 2;
}
