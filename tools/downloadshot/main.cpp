// Takes pictures of the download manager's windows from the staged bundle.
//
//   harmovo-downloadshot --contents build/stage/Contents --dialog --out dialog.png

#include "app/core/BundlePaths.h"
#include "app/downloads/DownLoadPathSelect.h"

#include <QApplication>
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"contents", "The bundle's Contents folder.", "folder"});
    parser.addOption({"dialog", "The save-location dialog."});
    parser.addOption({"out", "The picture to write.", "file"});
    parser.process(app);
    if (parser.isSet("contents"))
        BundlePaths::setContentsDirForTesting(parser.value("contents"));
    QImage picture;
    if (parser.isSet("dialog"))
        picture = dialogPicture();
    if (picture.isNull() || !picture.save(parser.value("out"))) {
        std::fprintf(stderr, "no picture written\n");
        return 1;
    }
    return 0;
}
