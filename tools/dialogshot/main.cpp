// Takes a picture of one of the program's dialogs as it shows it, with the
// pictures of the staged bundle.
//
//   harmovo-dialogshot --contents build/stage/Contents --window offer --out offer.png
//
// Windows: offer, progress, uptodate (the update windows); lyricpane and
// desklrc (the settings window's lyric look pages); colour-pottery and
// colour-deepgray (the skin colour panel of each skin folder); close (the
// close prompt); merge and delete (the favourites prompts); addurl-pottery
// and addurl-deepgray (the add-URL dialog in each skin folder); loginprompt
// (the log-in-first prompt); about (the about box); card-short, card-title,
// card-album and card-both (the song card with texts that give it one to
// both split lines); flip-10, flip-50 and flip-90 (the tabs' card flip at
// that percentage of its run); login-empty, login-filled and login-dropdown
// (the login dialog without saved accounts, with a remembered default
// account, and with its drop-down of saved names open).

#include "app/core/BundlePaths.h"
#include "app/core/DesBase64.h"
#include "tools/common/WindowShot.h"
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"
#include "app/dialogs/AddUrl.h"
#include "app/dialogs/CLoginWarningPrompt.h"
#include "app/dialogs/CUsernameListView.h"
#include "app/dialogs/CustomComboBox.h"
#include "app/dialogs/LoginUI.h"
#include "app/dialogs/CloseWindow.h"
#include "app/dialogs/ColorWidget.h"
#include "app/dialogs/FavoriteDeleteDialog.h"
#include "app/dialogs/FavoriteMergeDialog.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/SpeciallyEffective.h"
#include "app/dialogs/TipInfo.h"
#include "app/housekeeping/UpdateDialogs.h"
#include "app/online/UserLoginModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Accounts saved as logins save them, the first one the remembered default.
void saveAccounts(const QStringList &names)
{
    UserLoginModel store;
    QDir().mkpath(store.userFolder());
    for (int i = names.size() - 1; i >= 0; --i) {
        const Login::UserInfo account(names.at(i), DesBase64::PlainText2CipherText(QStringLiteral("secret")), true, i == 0);
        store.SaveUsrInfo(account);
        if (i == 0)
            store.SaveDefUsr(account);
    }
}

// The dialog with its drop-down, a window of its own, drawn over it.
bool saveWithPopup(QWidget *dialog, QWidget *popup, const QString &file)
{
    QPixmap shot(dialog->size());
    shot.fill(QColor(230, 230, 230));
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, dialog->grab());
    painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - dialog->mapToGlobal(QPoint(0, 0)), popup->grab());
    painter.end();
    return shot.save(file);
}

} // namespace

int main(int argc, char **argv)
{
    // The login dialog reads the saved accounts of a data folder of its own.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("contents"), QStringLiteral("Contents/ of the bundle"), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("window"), QStringLiteral("offer, progress or uptodate"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("file")});
    parser.process(app);
    BundlePaths::setContentsDirForTesting(parser.value(QStringLiteral("contents")));

    const QString name = parser.value(QStringLiteral("window"));
    std::unique_ptr<QWidget> window;
    if (name == QLatin1String("offer")) {
        window.reset(new AutoUpdateDlg(nullptr, QStringLiteral("<b>苇音音乐 2.1</b><br>歌词面板更清晰；下载更快。")));
    } else if (name == QLatin1String("progress")) {
        auto *progress = new UpdateProgressDlg(nullptr, QString());
        progress->setMaximum(1000);
        progress->setValue(420);
        window.reset(progress);
    } else if (name == QLatin1String("uptodate")) {
        window.reset(new UpdateVersionMatchDlg(nullptr));
    } else if (name == QLatin1String("lyricpane")) {
        window.reset(new LyricPanePage(nullptr));
        window->resize(310, 360);
    } else if (name == QLatin1String("desklrc")) {
        auto *page = new DeskLRCPage(nullptr);
        page->resize(320, 360);
        window.reset(page);
    } else if (name.startsWith(QLatin1String("colour-"))) {
        auto *panel = new ColorWidget(nullptr);
        panel->SetSking(BundlePaths::path(QStringLiteral("Resource/") + name.mid(7)));
        panel->SetCurrentSkin(name.endsWith(QLatin1String("deepgray")) ? 1 : 0);
        window.reset(panel);
    } else if (name.startsWith(QLatin1String("addurl-"))) {
        auto *dialog = new AddUrl(nullptr);
        dialog->setWindowFlags(Qt::FramelessWindowHint);
        dialog->setCHPic(BundlePaths::path(QStringLiteral("Resource/") + name.mid(7)));
        dialog->findChild<QLineEdit *>(QStringLiteral("url_lineEdit"))->setText(QStringLiteral("http://127.0.0.1:18080/music/晴天.mp3"));
        dialog->findChild<QLineEdit *>(QStringLiteral("song_lineEdit"))->setText(QStringLiteral("晴天"));
        window.reset(dialog);
    } else if (name == QLatin1String("loginprompt")) {
        auto *prompt = new CLoginWarningPrompt(nullptr);
        prompt->setAttribute(Qt::WA_DeleteOnClose, false);
        window.reset(prompt);
    } else if (name == QLatin1String("close")) {
        window.reset(new CloseWindow(nullptr));
    } else if (name == QLatin1String("merge")) {
        auto *prompt = new FavoriteMergeDialog(nullptr);
        prompt->SetLastUpdateTime(QDateTime(QDate(2026, 12, 24), QTime(20, 15, 3)));
        window.reset(prompt);
    } else if (name == QLatin1String("delete")) {
        window.reset(new FavoriteDeleteDialog(nullptr));
    } else if (name.startsWith(QLatin1String("card-"))) {
        auto *card = new TipInfo(nullptr);
        const QString kind = name.mid(5);
        const QString title = kind == QLatin1String("title") || kind == QLatin1String("both")
            ? QStringLiteral("Wish You Were Here (Live)") : QStringLiteral("晴天");
        const QString album = kind == QLatin1String("album") || kind == QLatin1String("both")
            ? QStringLiteral("The Complete Studio Recordings 1969") : QStringLiteral("叶惠美");
        QList<QString> items{title, QStringLiteral("周杰伦"), album, QStringLiteral("2026-12-26 20:10"),
                             QStringLiteral("本地音乐")};
        card->respSongInfo(items);
        std::printf("%s: mode %d, %dx%d\n", qPrintable(name), card->mode(), card->width(), card->height());
        window.reset(card);
    } else if (name.startsWith(QLatin1String("flip-"))) {
        // Two stand-in tab pages of the playlist panel's size.
        const auto page = [](QColor ground, const QString &caption) {
            QImage image(315, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            QPainter painter(&image);
            QFont font = painter.font();
            font.setPixelSize(28);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(image.rect(), Qt::AlignCenter, caption);
            for (int y = 40; y < 200; y += 40)
                painter.fillRect(20, y, 275, 1, QColor(255, 255, 255, 120));
            return image;
        };
        auto *effect = new SpeciallyEffective(nullptr);
        effect->setImage(page(QColor(0x2e, 0x31, 0x36), QStringLiteral("我的收藏")),
                         page(QColor(0xb5, 0x69, 0x4a), QStringLiteral("本地列表")));
        effect->resize(315, 200);
        QImage shot(effect->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(240, 240, 240));
        QPainter painter(&shot);
        effect->paintFrame(&painter, name.mid(5).toInt() / 100.0);
        painter.end();
        delete effect;
        return shot.save(parser.value(QStringLiteral("out"))) ? 0 : 1;
    } else if (name.startsWith(QLatin1String("login-"))) {
        if (name != QLatin1String("login-empty"))
            saveAccounts({QStringLiteral("lin"), QStringLiteral("周杰伦迷"), QStringLiteral("harmovo.fan")});
        auto *dialog = new LoginUI(nullptr);
        if (name != QLatin1String("login-dropdown"))
            return saveWindowShot(dialog, parser.value(QStringLiteral("out"))) ? 0 : 1;
        dialog->show();
        QTest::qWaitForWindowExposed(dialog);
        dialog->usernameBox()->showPopup();
        QWidget *popup = dialog->usernameBox()->usernameView()->window();
        QTest::qWaitForWindowExposed(popup);
        QTest::qWait(300);
        const bool saved = saveWithPopup(dialog, popup, parser.value(QStringLiteral("out")));
        delete dialog;
        return saved ? 0 : 1;
    } else if (name == QLatin1String("about")) {
        window.reset(new AboutDialog(nullptr));
    } else {
        std::fprintf(stderr, "unknown window %s\n", qPrintable(name));
        return 2;
    }
    return saveWindowShot(window.get(), parser.value(QStringLiteral("out"))) ? 0 : 1;
}
