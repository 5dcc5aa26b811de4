// Takes a picture of a skin plug-in as the program would show it: the
// skin is created by class name through the form loader from the staged
// bundle, given a sample song, and grabbed into a PNG.
//
//   harmovo-skinshot --contents build/stage/Contents --class QuzoPlayerUi
//                    --state playing --scale 2 --out shot.png

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimeLine>
#include <QTimer>
#include <cstdio>

namespace {

// What the skin host would have pushed for a streamed song half-way through.
void playSample(QuzoPlayerUibaseClass *skin)
{
    // The cover is drawn in code, so no image file is needed. On the 55 by 55 field the ellipse
    // covers x 14 to 39 and y 10 to 35, and the strip fills y 38 to 54, the bottom edge.
    QPixmap cover(55, 55);
    cover.fill(QColor(0x3b, 0x6e, 0x8f));
    QPainter painter(&cover);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    painter.drawEllipse(QRect(14, 10, 26, 26));
    painter.setBrush(QColor(0x24, 0x4a, 0x61));
    painter.drawRect(0, 38, 55, 17);
    // The painter lives until the function returns, so painting is ended by hand before the pixmap
    // is handed to the skin.
    painter.end();

    skin->setTotalTime(269000);
    skin->SetDownLoadValue(72);
    skin->SetPlayPause(true);
    skin->SetVolume(0.6);
    skin->SetCurrentTime(101000);
    skin->SetPix(cover);
    skin->SetSongName(QStringLiteral("晴天 - 周杰伦"));
    skin->SetUserName(QStringLiteral("陶陶"));
}

} // namespace

// Order matters here: bundle folder, skin, size, state, a short run of the event loop, then the
// picture. Status 2 means a required option is missing, 1 that the skin could not be created or
// the file not written.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption contents("contents", "The staged bundle's Contents folder.", "folder");
    const QCommandLineOption className("class", "Widget class name of the skin.", "name", "QuzoPlayerUi");
    // Values are only compared, not validated. Anything other than idle gets the playing sample
    // first, so an unknown state gives the same picture as playing.
    const QCommandLineOption state("state",
                                   "idle, playing, muted, lifted (a disc button under the pointer) or long-title "
                                   "(a title wider than its place, scrolled to its end).",
                                   "state", "playing");
    const QCommandLineOption background("background", "Colour behind the skin.", "colour", "#5b3a2e");
    const QCommandLineOption scale("scale", "Device pixel ratio of the picture.", "factor", "1");
    const QCommandLineOption width("width", "Width the host gives the skin (its own width by default).", "pixels");
    const QCommandLineOption out("out", "PNG file to write.", "file");
    parser.addOptions({contents, className, state, background, scale, width, out});
    parser.process(app);
    if (!parser.isSet(contents) || !parser.isSet(out)) {
        std::fprintf(stderr, "--contents and --out are required\n");
        return 2;
    }
    // A relative folder is resolved against the current directory once, here, so later lookups
    // work from an absolute path.
    BundlePaths::setContentsDirForTesting(QDir(parser.value(contents)).absolutePath());

    // The host supplies the background: it fills itself with the palette's Window colour, which
    // shows wherever the skin leaves pixels uncovered.
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(parser.value(background)));
    host.setPalette(palette);
    // The host is passed as parent because rendering the host also draws its children. That is how
    // the skin gets into the picture, and why the raw pointer is not deleted here.
    auto *skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(parser.value(className), &host);
    if (!skin) {
        std::fprintf(stderr, "no skin named %s in %s\n", qPrintable(parser.value(className)),
                     qPrintable(BundlePaths::pluginDir()));
        return 1;
    }
    if (parser.isSet(width))
        skin->resize(parser.value(width).toInt(), skin->height());
    // Must follow the optional width change, since the picture's size is taken from the host and
    // should match the skin's final size.
    host.resize(skin->size());
    host.show();

    if (parser.value(state) != QLatin1String("idle"))
        playSample(skin);
    // Has to come after playSample, which sets the volume to 0.6 and would otherwise overwrite the
    // zero.
    if (parser.value(state) == QLatin1String("muted"))
        skin->SetVolume(0);
    if (parser.value(state) == QLatin1String("lifted")) {
        if (QWidget *disc = skin->findChild<QWidget *>(QStringLiteral("PreButton"))) {
            // Both coordinates use the width, giving the middle of the square at the top of the
            // button. A button 60 wide and 80 tall gets (30, 30), not (30, 40).
            const QPoint centre(disc->width() / 2, disc->width() / 2);
            QMouseEvent move(QEvent::MouseMove, centre, disc->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent delivers the move at once, without a real pointer. Any animation it starts
            // then has the settling time below to run.
            QApplication::sendEvent(disc, &move);
        }
    }

    // Let layouts, style sheets and the first animation frames settle.
    QEventLoop settle;
    // The timer only fires while a loop is running, and exec() returns once it calls quit().
    // Without this wait, queued layout and timer events would not be handled before rendering.
    QTimer::singleShot(400, &settle, &QEventLoop::quit);
    settle.exec();

    if (parser.value(state) == QLatin1String("long-title")) {
        skin->SetSongName(QStringLiteral("Evening Walk (Acoustic) - Harmovo"));
        // The far end of the title's swing, where its end meets the mute box.
        if (auto *line = skin->findChild<QTimeLine *>()) {
            // Stopping the timeline first keeps it from moving on. Setting its time emits the
            // value change directly, so a duration of 8000 puts the title at its 4000 position.
            // This is done after settling because no event loop runs between here and the
            // rendering.
            line->stop();
            line->setCurrentTime(line->duration() / 2);
        }
    }

    const qreal factor = parser.value(scale).toDouble();
    // The pixmap is sized in device pixels while drawing stays in the host's own units. A 600 by
    // 100 host at scale 2 gives 1200 by 200 pixels; without the ratio set below, the skin would
    // fill only the top left quarter.
    QPixmap shot(host.size() * factor);
    shot.setDevicePixelRatio(factor);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    shot.fill(Qt::transparent);
    host.render(&shot);
    if (!shot.save(parser.value(out))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    return 0;
}
