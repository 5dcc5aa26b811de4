// Takes pictures of the desktop lyrics from the staged bundle, painted over
// a desktop colour:
//
//   harmovo-desklyricsshot --contents build/stage/Contents --toolbar
//                          [--colour 2] [--muted] [--playing] --out shot.png
//
//   harmovo-desklyricsshot --contents build/stage/Contents --inwindow
//                          [--skin deepgray] [--width 142] [--volume] --out shot.png
//
//   harmovo-desklyricsshot --contents build/stage/Contents --window
//                          [--two-lines] [--hover] --out shot.png
//
// --toolbar: the toolbar plug-in as the desktop-lyrics window loads it.
// --inwindow: the in-window toolbar of a skin folder, at a width, with its
// volume bar opened by its volume button.
// --window: the desktop-lyrics window in the middle of a song, idle or
// hovered (frame, grip and toolbar shown).

#include "app/core/BundlePaths.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/DesktopLyricToolBar.h"
#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "tools/common/SampleLyrics.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QPluginLoader>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The picture of a widget on the desktop colour, with a margin around it.
QImage onDesktop(QWidget *widget, const QRect &part, const QColor &desktop)
{
    // Margin and part are in logical pixels, while the picture is allocated in device pixels. A
    // part of 511x37 gives 543x69, or 1086x138 at a ratio of 2, so a scaled display loses no
    // detail.
    const int margin = 16;
    const QPixmap shot = widget->grab(part);
    const qreal ratio = shot.devicePixelRatio();
    QImage picture((part.size() + QSize(2 * margin, 2 * margin)) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Must precede the painter, which then works in logical pixels; otherwise the margin and the
    // shot would be placed at the wrong scale.
    picture.setDevicePixelRatio(ratio);
    // Filled first, so that the colour shows through the translucent parts of the shot.
    picture.fill(desktop);
    QPainter painter(&picture);
    painter.drawPixmap(margin, margin, shot);
    return picture;
}

} // namespace

// Each mode option builds its widget and leaves it in shown, with the area to picture in part; the
// shared end of main shows it, waits and saves. The modes are tested in turn, so when several are
// given the last one tested wins: window over inwindow over toolbar. Returns 0 when saved, 1 when
// the plug-in or the saving fails, 2 for options that are not enough.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption contents("contents", "The staged Contents folder.", "folder");
    const QCommandLineOption toolbar("toolbar", "The toolbar plug-in.");
    const QCommandLineOption colour("colour", "Lyric colour scheme 1-5.", "code", "4");
    const QCommandLineOption muted("muted", "Show the toolbar muted.");
    const QCommandLineOption playing("playing", "Show the toolbar playing.");
    const QCommandLineOption inwindow("inwindow", "The in-window toolbar.");
    const QCommandLineOption skin("skin", "Skin folder of the in-window toolbar.", "folder", "pottery");
    const QCommandLineOption width("width", "Width of the in-window toolbar.", "pixels");
    const QCommandLineOption volume("volume", "Open the in-window toolbar's volume bar.");
    const QCommandLineOption window("window", "The desktop-lyrics window.");
    const QCommandLineOption twoLines("two-lines", "The window with two lines.");
    const QCommandLineOption hovered("hover", "The window under the pointer.");
    const QCommandLineOption desktop("desktop", "Colour of the desktop behind.", "colour", "#3d5a73");
    const QCommandLineOption out("out", "PNG file to write.", "file");
    parser.addOptions({contents, toolbar, colour, muted, playing, inwindow, skin, width, volume, window, twoLines,
                       hovered, desktop, out});
    parser.process(app);
    if (!parser.isSet(contents) || !parser.isSet(out)) {
        std::fprintf(stderr, "--contents and --out are required\n");
        return 2;
    }
    // Has to come before the plug-in path is asked for further down.
    BundlePaths::setContentsDirForTesting(QDir(parser.value(contents)).absolutePath());

    QWidget *shown = nullptr;
    QRect part;
    if (parser.isSet(toolbar)) {
        // The loader goes out of scope with this block, but its destructor does not unload the
        // library, so the widget stays usable.
        QPluginLoader loader(BundlePaths::lyricsBarPluginDir() + QStringLiteral("/libLyricsBarPlugin.so"));
        // Null both when the library does not load and when its object lacks this interface;
        // either way the tool stops here.
        auto *bar = qobject_cast<DeskLyricsToolbarWidgetInterface *>(loader.instance());
        if (!bar) {
            std::fprintf(stderr, "no toolbar: %s\n", qPrintable(loader.errorString()));
            return 1;
        }
        bar->setColor(parser.value(colour).toInt());
        bar->respVolumeChanged(0.6);
        bar->respSetSilence(parser.isSet(muted));
        // 1 stands for playing and 2 for not playing, here and for the in-window toolbar.
        bar->respPlayPause(parser.isSet(playing) ? 1 : 2);
        shown = bar->widget();
        // This and the frameless flag are set before the widget is first shown at the end of main,
        // as translucency has to be known when the native window is made.
        shown->setAttribute(Qt::WA_TranslucentBackground);
        shown->setWindowFlags(Qt::FramelessWindowHint);
        // A fixed area, not the widget's own rectangle, so the picture is 511x37 plus margins
        // whatever size the widget has.
        part = QRect(0, 0, 511, 37);
    }
    if (parser.isSet(inwindow)) {
        auto *bar = new DesktopLyricToolBar;
        bar->setWindowFlags(Qt::FramelessWindowHint);
        bar->setAttribute(Qt::WA_TranslucentBackground);
        bar->show();
        bar->respChangeBGPic(parser.value(skin));
        // Without --width the toolbar keeps its own width; the height is kept in both cases.
        if (parser.isSet(width))
            bar->resize(parser.value(width).toInt(), bar->height());
        bar->respVolumeChanged(0.6);
        bar->respPlayPause(parser.isSet(playing) ? 1 : 2);
        bar->respSetSilence(parser.isSet(muted));
        // Opens the bar through its button, which must exist under this name. Done after the
        // resize, so it opens at the final width.
        if (parser.isSet(volume))
            bar->findChild<QPushButton *>(QStringLiteral("VOICE"))->click();
        shown = bar;
        // Read last, so it includes the resize above.
        part = bar->rect();
    }
    if (parser.isSet(window)) {
        QSettings store(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
        store.setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), !parser.isSet(twoLines));
        store.setValue(QStringLiteral("UI_DeskLyrics/size"), QSize(900, parser.isSet(twoLines) ? 210 : 150));
        // Writes the values out now rather than at some later time, before the constructor below
        // runs.
        store.sync();
        auto *lyrics = new DeskLyrics;
        lyrics->show();
        lyrics->UpdateColor();
        lyrics->respVolumeChanged(0.6);
        lyrics->SetLyrics(SampleLyrics::song());
        // The sample lines start at 1000 + 4000 * i, so 11000 lies in the third one, 9000 to
        // 13000, exactly halfway. The lyrics are set first, so that there is a line to find.
        lyrics->SetTheCurrentTime(11000);
        lyrics->respPlayPause(1);
        if (parser.isSet(hovered)) {
            // Hovering is imitated with an event on the stack, which is fine as sendEvent handles
            // it before returning and takes no ownership.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(lyrics, &enter);
        }
        shown = lyrics;
        part = lyrics->rect();
    }
    // Still null only when no mode option was given.
    if (!shown) {
        std::fprintf(stderr, "say what to picture\n");
        return 2;
    }
    // Needed for the plug-in's toolbar, which has not been shown yet; the other two already are.
    shown->show();

    // The delay lets the event loop handle showing and painting before the grab.
    QTimer::singleShot(300, &app, [&] {
        // The cast gives null for both toolbars, so only the lyrics window gets this call, with or
        // without --hover.
        if (auto *lyrics = qobject_cast<DeskLyrics *>(shown))
            lyrics->SetStatus(2);
        const QImage picture = onDesktop(shown, part, QColor(parser.value(desktop)));
        const bool saved = picture.save(parser.value(out));
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(parser.value(out)));
        app.exit(saved ? 0 : 1);
    });
    // Returns once the lambda has called exit, so the widget is deleted only after its picture is
    // taken.
    const int status = app.exec();
    delete shown;
    return status;
}
