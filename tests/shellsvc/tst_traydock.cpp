// The tray icon and the Dock menu: the tray menu's two states and the lock
// that is not offered without a status area, the tool tip, the command
// codes, and the Dock items with their captions and signals, shown in the
// tray menu as Linux has no Dock.

#include "app/core/BundlePaths.h"
#include "app/shell/DeskTray.h"
#include "app/shell/DockMenu.h"
#include "platform/dock/PlatformDock.h"
#include "tests/common/TestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>

#include <memory>

namespace {

bool trayAvailable = true;
bool trayCheck() { return trayAvailable; }

QSystemTrayIcon *iconOf(DeskTray &tray)
{
    return tray.findChild<QSystemTrayIcon *>();
}

QMenu *menuOf(DeskTray &tray)
{
    return iconOf(tray)->contextMenu();
}

// The captions of a menu, "-" for a separator.
QStringList itemsOf(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

QAction *itemOf(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

// Chooses an item the way the user does: a click on it in the shown menu.
bool choose(QMenu *menu, const QString &caption)
{
    QAction *action = itemOf(menu, caption);
    if (!action)
        return false;
    menu->popup(QPoint(10, 10));
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    return true;
}

QList<int> codesOf(const QSignalSpy &spy)
{
    QList<int> codes;
    for (const QList<QVariant> &arguments : spy)
        codes << arguments.first().toInt();
    return codes;
}

const QString kQuit = QStringLiteral("退出苇音音乐");
const QString kUnlock = QStringLiteral("解锁桌面歌词");

} // namespace

class TestTrayDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DeskTray::setTrayCheckForTesting(&trayCheck);
    }

    void init()
    {
        trayAvailable = true;
    }

    void cleanup()
    {
        QCOMPARE(PlatformDock::dockMenu(), nullptr);
    }

    // Quit alone; the unlock item while the lyrics are locked; choosing it
    // asks for the unlock and brings the quit item back alone.
    void trayMenuFollowsTheLock()
    {
        DeskTray tray(nullptr);
        QSignalSpy options(&tray, &DeskTray::SignalOption);
        QCOMPARE(itemsOf(menuOf(tray)), QStringList{kQuit});
        QVERIFY(DeskTray::isLockOffered());

        tray.SlotOption(DeskTray::LyricsLocked);
        QCOMPARE(itemsOf(menuOf(tray)), (QStringList{kUnlock, "-", kQuit}));
        tray.SlotOption(DeskTray::LyricsLocked);
        QCOMPARE(itemsOf(menuOf(tray)), (QStringList{kUnlock, "-", kQuit}));
        QVERIFY(choose(menuOf(tray), kUnlock));
        QCOMPARE(codesOf(options), QList<int>{350});
        QCOMPARE(itemsOf(menuOf(tray)), QStringList{kQuit});

        // Unlocked from elsewhere: the item goes without a code.
        tray.SlotOption(DeskTray::LyricsLocked);
        tray.SlotOption(DeskTray::UnlockLyrics);
        QCOMPARE(itemsOf(menuOf(tray)), QStringList{kQuit});
        tray.SlotOption(351);
        tray.SlotOption(0);
        QCOMPARE(codesOf(options), QList<int>{350});
    }

    // With no status area nothing could unlock a locked window: the lock
    // is not offered, and a lock that comes anyway is undone at once.
    void noLockWithoutAStatusArea()
    {
        trayAvailable = false;
        DeskTray tray(nullptr);
        QSignalSpy options(&tray, &DeskTray::SignalOption);
        QVERIFY(!DeskTray::isLockOffered());
        tray.SlotOption(DeskTray::LyricsLocked);
        QCOMPARE(codesOf(options), QList<int>{350});
        QCOMPARE(itemsOf(menuOf(tray)), QStringList{kQuit});
    }

    void iconClicksAndQuit_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << QList<int>{352};
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << QList<int>{};
        QTest::newRow("context click") << int(QSystemTrayIcon::Context) << QList<int>{};
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << QList<int>{};
    }

    void iconClicksAndQuit()
    {
        QFETCH(int, reason);
        QFETCH(QList<int>, codes);
        DeskTray tray(nullptr);
        QSignalSpy options(&tray, &DeskTray::SignalOption);
        emit iconOf(tray)->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(codesOf(options), codes);

        QVERIFY(choose(menuOf(tray), kQuit));
        QCOMPARE(codesOf(options), codes + QList<int>{351});
    }

    void toolTipNamesTheSong()
    {
        DeskTray tray(nullptr);
        QCOMPARE(iconOf(tray)->toolTip(), QStringLiteral("苇音音乐"));
        tray.SlotDeskTrayInfo(QStringLiteral("夜曲 - 周杰伦"));
        QCOMPARE(iconOf(tray)->toolTip(), QStringLiteral("夜曲 - 周杰伦"));
        tray.SlotDeskTrayInfo(QStringLiteral("Solo"));
        QCOMPARE(iconOf(tray)->toolTip(), QStringLiteral("Solo"));
    }

    // The bundle's icon becomes the tray's and the window's icon.
    void iconFromTheBundle()
    {
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        const QString file = BundlePaths::path(QStringLiteral("Resources/3rd/About/dicon"));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        QWidget window;
        DeskTray tray(&window);
        BundlePaths::setContentsDirForTesting(QString());
        QVERIFY(!iconOf(tray)->icon().isNull());
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().pixmap(16).toImage(), iconOf(tray)->icon().pixmap(16).toImage());
        QVERIFY(iconOf(tray)->isVisible());
    }

    void dockItemsAndSignals_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("stopped, logged out") << false << false
            << QStringList{"上一首", "下一首", "播放", "设置", "登录"};
        QTest::newRow("playing, logged in") << true << true
            << QStringList{"上一首", "下一首", "暂停", "设置", "注销"};
    }

    // Each caption sends its signal; play and pause send the same one.
    void dockItemsAndSignals()
    {
        QFETCH(bool, playing);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, items);
        DockMenu dock(this);
        QVERIFY(!dock.parent());
        QCOMPARE(PlatformDock::dockMenu(), &dock);
        QCOMPARE(itemsOf(&dock), (QStringList{"上一首", "下一首", "播放", "设置", "登录"}));
        dock.setPlayStatus(!playing);
        dock.setLoginStatus(!loggedIn);
        QCOMPARE(itemsOf(&dock), items);

        QStringList heard;
        connect(&dock, &DockMenu::preMusic, this, [&] { heard << "preMusic"; });
        connect(&dock, &DockMenu::nextMusic, this, [&] { heard << "nextMusic"; });
        connect(&dock, &DockMenu::playMusic, this, [&] { heard << "playMusic"; });
        connect(&dock, &DockMenu::setting, this, [&] { heard << "setting"; });
        connect(&dock, &DockMenu::login, this, [&] { heard << "login"; });
        connect(&dock, &DockMenu::loginOff, this, [&] { heard << "loginOff"; });
        for (const QString &caption : items) {
            QVERIFY(choose(&dock, caption));
        }
        QCOMPARE(heard, (QStringList{"preMusic", "nextMusic", "playMusic", "setting",
                                     loggedIn ? "loginOff" : "login"}));
    }

    // Linux has no Dock: the tray menu shows the Dock items above its own,
    // with their current captions, and choosing one there sends the Dock
    // menu's signal.
    void dockItemsInTheTrayMenu()
    {
        DeskTray tray(nullptr);
        auto dock = std::make_unique<DockMenu>(nullptr);
        const QStringList dockItems{"上一首", "下一首", "播放", "设置", "登录"};
        QCOMPARE(itemsOf(menuOf(tray)), dockItems + QStringList({"-", kQuit}));

        tray.SlotOption(DeskTray::LyricsLocked);
        dock->setPlayStatus(false);
        QCOMPARE(itemsOf(menuOf(tray)),
                 (QStringList{"上一首", "下一首", "暂停", "设置", "登录", "-", kUnlock, "-", kQuit}));

        QSignalSpy play(dock.get(), &DockMenu::playMusic);
        QSignalSpy login(dock.get(), &DockMenu::login);
        QSignalSpy options(&tray, &DeskTray::SignalOption);
        QVERIFY(choose(menuOf(tray), QStringLiteral("暂停")));
        QVERIFY(choose(menuOf(tray), QStringLiteral("登录")));
        QCOMPARE(play.count(), 1);
        QCOMPARE(login.count(), 1);
        QCOMPARE(options.count(), 0);

        dock.reset();
        QCOMPARE(itemsOf(menuOf(tray)), (QStringList{kUnlock, "-", kQuit}));
    }
};

HARMOVO_TEST_MAIN(TestTrayDock)
#include "tst_traydock.moc"
