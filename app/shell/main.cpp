// harmovo: the music player. Prepares the user's folders, makes sure that
// one instance runs per user, stamps the version and the service address
// into the settings, builds the outer window (which builds the rest of the
// program) and runs the event loop.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/MusicRecords.h"
#include "app/core/SettingsRepair.h"
#include "app/core/SettingsStore.h"
#include "app/dialogs/DesktopOpener.h"
#include "app/dialogs/PromptProvider.h"
#include "app/housekeeping/LogCenter.h"
#include "app/playlists/ListFileWriter.h"
#include "app/playlists/ListPreload.h"
#include "app/playlists/PlayListPaths.h"
#include "app/core/AppVersion.h"
#include "app/shell/AwesomeApplication.h"
#include "app/shell/QuzoPlyer.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TestHooks.h"
#include "app/shell/XeluPlayerMainWindow.h"
#include "interfaces/LRCSentenceNode.h"

#include <QDebug>
#include <QDir>
#include <QFileOpenEvent>
#include <QIcon>
#include <QSettings>

#include <memory>

namespace {

// The skins, snapping and the desktop lyrics place their own windows, which
// Wayland does not allow: on a Wayland session the program runs on XWayland
// unless a platform was named.
void preferXcbOnWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Nothing draws with OpenGL: every window paints in software, translucent
// ones through an ARGB visual of their own. Without this the xcb platform
// loads the GL driver (Mesa's, some 50 MiB and 60 ms under Xvfb) for the
// first translucent window, the compact skin made at start.
void paintWithoutOpenGl()
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void createFolders()
{
    AppPaths::ensureFolders();
    QDir().mkpath(AppPaths::downloadTaskDir() + QStringLiteral("cache"));
}

// A damaged value in a settings store would end the program when read;
// such values are taken out before anything opens the stores.
void setAsideUnreadableSettings()
{
    const QString stores[] = {SettingsStore::open().fileName(), QSettings().fileName()};
    for (const QString &path : stores) {
        const QStringList keys = SettingsRepair::setAsideUnreadable(path);
        if (!keys.isEmpty())
            qWarning().noquote() << "Harmovo: settings that could not be read were taken out of" << path
                                 << "and the file kept as it was beside it:" << keys.join(QStringLiteral(", "));
    }
}

void postFileOpen(const QStringList &files)
{
    for (const QString &file : files)
        QCoreApplication::postEvent(qApp, new QFileOpenEvent(file));
}

} // namespace

int main(int argc, char **argv)
{
    preferXcbOnWayland();
    paintWithoutOpenGl();
    // Before anything reads settings: the application's default store is
    // named after the organisation.
    QCoreApplication::setOrganizationName(SettingsStore::organisation());
    createFolders();

    AwesomeApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuzoMusic"));
    QGuiApplication::setDesktopFileName(QStringLiteral("harmovo"));
    app.setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(245,245,181);color:rgb(0,0,0);}"));
    setAsideUnreadableSettings();
    TestHooks::install();
    // Folders and web pages go to the desktop's file manager and browser;
    // when it cannot open one the user is told which.
    DesktopOpener opener;
    if (DesktopOpener::desktopPresent())
        opener.install();

    // Without the installation's key text every stored song path would be
    // read as empty and written back so: stop before any list is touched.
    const QString broken = InstallationConfig::instance().problem();
    if (!broken.isEmpty()) {
        PromptProvider::current()->message(nullptr, broken);
        return 1;
    }

    const QStringList files = app.arguments().mid(1);
    SingleInstance guard;
    const SingleInstance::Outcome outcome = guard.acquire();
    if (outcome == SingleInstance::AnotherInstance) {
        guard.handOver(files);
        return 0;
    }

    Harmovo::registerCoreMetaTypes();
    Harmovo::registerInterfaceMetaTypes();

    QSettings settings = SettingsStore::open();
    settings.setValue(QStringLiteral("VERSION"), Harmovo::versionText());
    settings.setValue(QStringLiteral("HOST"), InstallationConfig::instance().serviceHost());
    settings.sync();

    // The uploader sends the usage log while the program runs; it opens the
    // store, which the controller window's recorder then fills.
    LogCenter uploader;

    // The local list is read while the windows are built.
    ListPreload::start(PlayListPaths::localListPath());
    auto outer = std::make_unique<QuzoPlyer>();
    app.SetMainWindowPointer(outer.get());
    outer->setWindowIcon(QIcon(QPixmap(BundlePaths::path(QStringLiteral("Resource/ICONharmovo.png")))));

    // Files named on the command line, and later those that another start
    // hands over, arrive as files opened from the desktop.
    QObject::connect(&guard, &SingleInstance::filesReceived, &app, postFileOpen);
    if (outcome == SingleInstance::Acquired)
        guard.listen();
    postFileOpen(SingleInstance::acceptedFiles(SingleInstance::absolutePaths(files)));
    TestHooks::listenForCommands(outer->controller());

    // List files are written off the GUI thread while the program runs.
    ListFileWriter::instance().setDeferred(true);
    const int result = app.exec();

    app.SetMainWindowPointer(nullptr);
    // The store goes with the controller window: the uploader lets go of it
    // first (no batch, no post in flight, its worker joined).
    uploader.shutdown();
    outer.reset();
    // The last list edits reach their files before the program ends.
    ListFileWriter::instance().setDeferred(false);
    TestHooks::reportThreads();
    return result;
}
