// Loads one skin through the skin host, as the program does at start, with
// the error box replaced by a line on standard output ("box <title>:
// <text>"). Prints "loaded <class>" and returns 0 when the skin was made;
// a skin that cannot be made ends the process inside the load.
//
//     skinhost_probe full|mini <class name>

#include "app/core/engine/CBassPlayer.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

int main(int argc, char **argv)
{
    HarmovoTest::prepareEnvironment();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;

    MusicPlayUiLoader::setErrorPrompt([](QWidget *, const QString &title, const QString &text) {
        QTextStream(stdout) << "box " << title << ": " << text << '\n';
    });
    // The engine's thread runs, as in the program, when the load fails.
    CBassPlayer::InitBass();
    CBassPlayer engine;
    QWidget window;
    MusicPlayUiLoader loader;
    QWidget *skin = args[1] == QLatin1String("mini") ? loader.LoadMiniUi(args[2], nullptr)
                                                     : loader.LoadUi(args[2], &window);
    loader.SetPhonon(&engine, skin);
    QTextStream(stdout) << "loaded " << skin->metaObject()->className() << '\n';
    return 0;
}
