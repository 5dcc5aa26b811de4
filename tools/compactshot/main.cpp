// Takes a picture of a compact skin as the program shows it: a frameless
// top-level strip created by class name through the form loader from the
// staged bundle, playing a sample song with lyrics, widened with its grip
// when asked, with the compact-mode play list below it (the first song
// playing, the pointer over the third), painted over a desktop.
//
//   harmovo-compactshot --contents build/stage/Contents --class CompactSkinB
//                       --width 1100 --list --out shot.png
//   harmovo-compactshot --contents build/stage/Contents --class QuzoMiniModule
//                       --popup --out shot.png

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "app/views/CMiniControl.h"
#include "app/views/CMiniTableView.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// Four sentences laid end to end, 4000 ms each, from 12000 ms: 12000-16000, 16000-20000,
// 20000-24000 and 24000-28000. The position main sets, 13500, falls 1500 ms into the first one.
QList<LRCSentenceNode> sampleLyrics()
{
    const QStringList lines{QStringLiteral("故事的小黄花"), QStringLiteral("从出生那年就飘着"),
                            QStringLiteral("童年的荡秋千"), QStringLiteral("随记忆一直晃到现在")};
    QList<LRCSentenceNode> sentences;
    int start = 12000;
    for (const QString &line : lines) {
        LRCSentenceNode node;
        // Read before the append, so the first node gets 0 and each index equals the node's place
        // in the list.
        node.index = sentences.size();
        node.text = line;
        node.startMs = start;
        node.durationMs = 4000;
        node.endMs = start + node.durationMs;
        // The next sentence starts where this one ends, which leaves no gap between lines.
        start = node.endMs;
        sentences << node;
    }
    return sentences;
}

// Delivers the event at once through sendEvent, so the widget has handled it when this returns and
// the calls in pullGrip take effect in order. The position is in the widget's own coordinates.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    // Qt reports the buttons held after the event: none once released, the left one during a press
    // or a move.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // A move is caused by no button, so its button is NoButton although the left one counts as
    // held.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Widens the strip the way the user does, with its grip, or by its
// bottom-right corner where it has no grip.
void pullGrip(QWidget *skin, int width)
{
    // Only widening is done. The default "0", and text that is not a number, which toInt turns
    // into 0, end here and leave the strip as it is.
    if (width <= skin->width())
        return;
    QWidget *grip = skin->findChild<QWidget *>(QStringLiteral("drag_label"));
    // The events go to the skin itself, not to the grip. The grip's geometry is in its parent's
    // coordinates, which match the skin's when the grip is its direct child.
    const QPoint from = grip ? grip->geometry().center() : QPoint(skin->width() - 3, skin->height() - 3);
    // The drag covers just the missing width: a strip 600 wide asked for 1100 is pulled 500 to the
    // right. The height of the pointer stays the same.
    const QPoint to = from + QPoint(width - skin->width(), 0);
    sendMouse(skin, QEvent::MouseButtonPress, from);
    sendMouse(skin, QEvent::MouseMove, to);
    sendMouse(skin, QEvent::MouseButtonRelease, to);
}

} // namespace

// Sets up the skin, the list and the pop-up first, then lets the event loop run until the timer
// has taken the picture and ended it. Returns 0 when the picture is saved, 1 when the skin cannot
// be created or the file not written, 2 when a required option is absent.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption contents("contents", "The staged bundle's Contents folder.", "folder");
    const QCommandLineOption className("class", "Widget class name of the compact skin.", "name", "CompactSkinB");
    const QCommandLineOption width("width", "Widen the strip to this width with its grip.", "pixels", "0");
    const QCommandLineOption list("list", "Open the play list below the strip.");
    const QCommandLineOption lyrics("lyrics", "Show the lyrics rather than the title.");
    const QCommandLineOption popup("popup", "Open the volume pop-up with the volume button.");
    const QCommandLineOption desktop("desktop", "Colour of the desktop behind.", "colour", "#3d5a73");
    const QCommandLineOption out("out", "PNG file to write.", "file");
    parser.addOptions({contents, className, width, list, lyrics, popup, desktop, out});
    parser.process(app);
    if (!parser.isSet(contents) || !parser.isSet(out)) {
        std::fprintf(stderr, "--contents and --out are required\n");
        return 2;
    }
    // Must come before the skin is created, as the loader takes it from this bundle.
    BundlePaths::setContentsDirForTesting(QDir(parser.value(contents)).absolutePath());

    QuzoPlayerUibaseClass *skin = QuzoUiLoader::create<QuzoPlayerUibaseClass>(parser.value(className), nullptr);
    if (!skin) {
        std::fprintf(stderr, "no skin named %s in %s\n", qPrintable(parser.value(className)),
                     qPrintable(BundlePaths::pluginDir()));
        return 1;
    }
    // Set before show, because changing the flags of a visible widget hides it again.
    skin->setWindowFlags(Qt::FramelessWindowHint);
    skin->show();

    skin->SetVolume(0.6);
    skin->SetPlayPause(true);
    skin->SetSongName(QStringLiteral("晴天 - 周杰伦"));
    skin->ShowLyrics(!parser.isSet(lyrics));
    skin->SetLyrcs(sampleLyrics());
    skin->SetCurrentTime(13500);
    pullGrip(skin, parser.value(width).toInt());

    // The compact-mode list as the play queue fills it.
    auto *miniList = new CMiniControl(nullptr, QList<QString>());
    QWidget &playList = *miniList;
    QList<MusicInfoNode> queued;
    const QStringList titles{QStringLiteral("晴天"), QStringLiteral("稻香"), QStringLiteral("Morning Light"),
                             QStringLiteral("七里香"), QStringLiteral("Harbour Lights (Acoustic Version)")};
    for (int i = 0; i < titles.size(); ++i) {
        MusicInfoNode song;
        song.Title = titles.at(i);
        song.duration = 200000 + i * 17000;
        // Only the fourth song carries the error mark, so the list holds one such row among normal
        // ones.
        song.error = i == 3;
        queued << song;
    }
    miniList->setModelList(queued);
    miniList->setPlayPauseState(0, CMiniControl::Playing);
    if (parser.isSet(list)) {
        // Connected before the button is clicked below, since a signal sent earlier would be lost.
        // The lambda holds main's locals by reference, which stay alive while the event loop runs.
        QObject::connect(skin, &QuzoPlayerUibaseClass::openViewList, miniList, [&] {
            skin->SetExternalWidget(miniList);
            CMiniTableView *view = miniList->view();
            // Stands in for the pointer: rows count from 0, so row 2 is the third song. No real
            // mouse event is needed.
            emit view->entered(view->model()->index(2, 1));
        });
        if (auto *button = skin->findChild<QPushButton *>(QStringLiteral("list_btn")))
            button->click();
    }

    // Stays null without --popup or when no such child is found; the timer code tests for that.
    QWidget *volumePopup = nullptr;
    if (parser.isSet(popup)) {
        if (auto *button = skin->findChild<QPushButton *>(QStringLiteral("voice_btn")))
            button->click();
        volumePopup = skin->findChild<QWidget *>(QStringLiteral("slider_widget"));
    }

    // Let the first paint and the lyric animation settle, then hold still.
    QTimer::singleShot(300, &app, [&] {
        // The skin was told it is playing, so the position is set again right before the grab.
        skin->SetCurrentTime(13500);
        const int margin = 24;
        const bool popupShown = volumePopup && volumePopup->isVisible();
        // Room needed under the strip: the larger of the list's height and the pop-up's overhang.
        // QRect's bottom is the last row inside, hence the + 1. With the strip at y 100 and 60
        // high, a pop-up whose bottom is 219 needs 219 + 1 - 100 - 60 = 60 rows. A pop-up ending
        // higher gives a negative number, which the 0 outweighs.
        const int below = qMax(playList.isVisible() ? playList.height() : 0,
                               popupShown ? volumePopup->geometry().bottom() + 1 - skin->y() - skin->height() : 0);
        const QSize area(skin->width() + 2 * margin, skin->height() + below + 2 * margin);
        QImage picture(area, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(parser.value(desktop)));
        QPainter painter(&picture);
        // Drawn from back to front: strip, list, then pop-up, which may cover both.
        painter.drawPixmap(margin, margin, skin->grab());
        if (playList.isVisible())
            painter.drawPixmap(margin, margin + skin->height(), playList.grab());
        // The pop-up keeps its offset from the strip, so both positions must be in the same
        // coordinates.
        if (popupShown)
            painter.drawPixmap(QPoint(margin, margin) + volumePopup->pos() - skin->pos(), volumePopup->grab());
        painter.end();
        const bool saved = picture.save(parser.value(out));
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                     qPrintable(parser.value(out)));
        app.exit(saved ? 0 : 1);
    });
    // Blocks until the timer's lambda calls exit; the code given there becomes the status.
    const int status = app.exec();
    delete skin;
    delete miniList;
    return status;
}
