// Takes pictures of the download manager's windows from the staged bundle.
//
//   harmovo-downloadshot --contents build/stage/Contents --dialog --out dialog.png
//   harmovo-downloadshot --contents build/stage/Contents --panel --out panel.png

#include "app/core/BundlePaths.h"
#include "app/downloads/CDownLoadViewModel.h"
#include "app/downloads/DownLoadPathSelect.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/DownLoadBaseClass.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QEventLoop>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cstdio>

namespace {

// The dialog as it stands on a desktop: its rounded mask over a backdrop.
QImage dialogPicture()
{
    DownLoadPathSelect *dialog = new DownLoadPathSelect;
    dialog->setInfo(QStringLiteral("/home/user/Music/QuzoDownload"), QStringLiteral("晴天-周杰伦"));
    dialog->move(100, 100);
    dialog->show();
    QApplication::processEvents();
    const QPixmap face = dialog->grab();
    QImage picture(face.width() + 40, face.height() + 40, QImage::Format_ARGB32);
    picture.fill(QColor(0x50, 0x58, 0x60));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(20, 20, face.width(), face.height()), 17, 17);
    painter.setClipPath(rounded);
    painter.drawPixmap(20, 20, face);
    return picture;
}

void waitMs(int ms)
{
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// The download panel from the staged plug-in over a model with a task in
// every state, its information bar refreshed; with menu, the task menu of a
// finished row open with its play-list panel, as the screen shows them.
QImage panelPicture(bool menu)
{
    DownLoadBaseClass *panel = QuzoUiLoader::create<DownLoadBaseClass>(QStringLiteral("FetchFrame1"), nullptr);
    if (!panel)
        return QImage();
    auto *model = new CDownLoadViewModel(panel);
    struct Row { int state; const char *name; const char *speed; qint64 size; int progress; };
    const Row rows[] = {
        {1, "晴天-周杰伦.mp3", "356", 9300000, 42}, {1, "Hotel California.mp3", "120.5", 7100000, 4},
        {6, "海阔天空.mp3", "", 6000000, 0},       {2, "光辉岁月.mp3", "0", 5200000, 63},
        {4, "Yesterday.mp3", "0", 3400000, 100},  {5, "茉莉花.mp3", "0", 4100000, 17},
        {0, "重逢.mp3", "", 0, 0},                 {3, "Zombie.mp3", "", 4800000, 99},
    };
    for (const Row &r : rows) {
        SongRecord record;
        record.state = r.state;
        record.name = QString::fromUtf8(r.name);
        record.speed = QString::fromLatin1(r.speed);
        record.size = r.size;
        record.progress = r.progress;
        record.addTime = QStringLiteral("今天 10:15");
        model->addNewData(record);
    }
    panel->setDownLoadModle(model);
    panel->move(40, 40);
    panel->show();
    waitMs(1300); // one refresh of the bar
    if (!menu)
        return panel->grab().toImage();

    QObject::connect(panel, &DownLoadBaseClass::showMenu, panel,
                     [panel] { panel->getMusicList({QStringLiteral("我的最爱"), QStringLiteral("Road Trip")}); });
    QAbstractItemView *table = panel->findChild<QAbstractItemView *>(QStringLiteral("tableView"));
    const QPoint row = table->visualRect(model->index(4, 1)).center();
    QCursor::setPos(table->viewport()->mapToGlobal(row));
    QMouseEvent press(QEvent::MouseButtonPress, row, table->viewport()->mapToGlobal(row), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table->viewport(), &press);
    waitMs(300);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("popMainMenu") && w->isVisible()) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(w->findChild<QWidget *>(QStringLiteral("addToList")), &enter);
        }
    }
    waitMs(300);
    return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 760, 520).toImage();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"contents", "The bundle's Contents folder.", "folder"});
    parser.addOption({"dialog", "The save-location dialog."});
    parser.addOption({"panel", "The download panel."});
    parser.addOption({"menu", "With the panel: its task menu open."});
    parser.addOption({"out", "The picture to write.", "file"});
    parser.process(app);
    if (parser.isSet("contents"))
        BundlePaths::setContentsDirForTesting(parser.value("contents"));
    QImage picture;
    if (parser.isSet("dialog"))
        picture = dialogPicture();
    if (parser.isSet("panel"))
        picture = panelPicture(parser.isSet("menu"));
    if (picture.isNull() || !picture.save(parser.value("out"))) {
        std::fprintf(stderr, "no picture written\n");
        return 1;
    }
    return 0;
}
