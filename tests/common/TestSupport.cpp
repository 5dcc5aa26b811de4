/*
 * Gives a test process a throw-away home folder and turns reported name-based connection failures
 * into a failing exit status. Preparation creates the folder, points the environment into it and
 * installs the message handler, so it has to run before Qt reads those variables. The handler
 * counts matching messages in an atomic counter, because Qt can log from several threads, and the
 * final step combines that count with the test result. The folder paths are derived from one
 * global that stays null until preparation and is null again after exit.
 */
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace HarmovoTest {

namespace {

QTemporaryDir *g_home = nullptr;
std::atomic<int> g_connectionFailures{0};
QtMessageHandler g_previous = nullptr;

// Qt's own tray icon connects by name to a signal that only the xcb
// platform has; offscreen that connection fails inside Qt, not in our code.
bool isQtsOwnConnection(const QString &message)
{
    return message.contains(QLatin1String("QPlatformNativeInterface::systemTrayWindowChanged(QScreen*)"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt reports a failed string-based connect only as a warning, so its text is the one trace to
    // count.
    if ((message.contains(QLatin1String("QObject::connect: No such signal"))
         || message.contains(QLatin1String("QObject::connect: No such slot")))
        && !isQtsOwnConnection(message)) {
        ++g_connectionFailures;
        std::fprintf(stderr, "CONNECTION FAILURE: %s\n", qPrintable(message));
    }
    // Chaining keeps the normal output of messages that are not counted, too.
    if (g_previous)
        g_previous(type, context, message);
}

// Runs after main() returns, when the application object is gone.
void removeHome()
{
    delete g_home;
    g_home = nullptr;
}

void setPath(const char *variable, const QString &path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

void prepareEnvironment()
{
    // A second run would install the handler over itself; g_previous would then point to handler,
    // which would call itself without end.
    if (g_home)
        return;
    g_home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/harmovo-test-XXXXXX"));
    // HARMOVO_TEST_KEEP_HOME=1 leaves the folder for a look after the run.
    g_home->setAutoRemove(qEnvironmentVariableIntValue("HARMOVO_TEST_KEEP_HOME") == 0);
    std::atexit(removeHome);
    const QString home = g_home->path();
    setPath("HOME", home);
    setPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setPath("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setPath("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/runtime")));
    qunsetenv("XDG_DATA_DIRS");

    // The music folder is named through user-dirs.dirs, as on a desktop.
    QDir().mkpath(home + QStringLiteral("/Music"));
    // QFile creates no folders, so this relies on .config having been made by setPath above.
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_MUSIC_DIR=\"$HOME/Music\"\n");

    // This default and the two below apply only when the variable is unset or empty, so a caller
    // can choose another value.
    if (qEnvironmentVariableIsEmpty("HARMOVO_INSTALLATION"))
        qputenv("HARMOVO_INSTALLATION", QFile::encodeName(fixturesDir() + QStringLiteral("/installation.ini")));
    if (qEnvironmentVariableIsEmpty("HARMOVO_AUDIO_OUTPUT"))
        qputenv("HARMOVO_AUDIO_OUTPUT", "null");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    g_previous = qInstallMessageHandler(handler);
}

QString homeDir()
{
    return g_home ? g_home->path() : QString();
}

QString scratchDir(const QString &name)
{
    // Needs prepareEnvironment() first; without a home the path would start at the file system
    // root.
    const QString dir = homeDir() + QStringLiteral("/scratch/") + name;
    QDir().mkpath(dir);
    return dir;
}

QString fixturesDir()
{
    const QString source = qEnvironmentVariable("HARMOVO_SOURCE_DIR", QStringLiteral(HARMOVO_SOURCE_DIR_DEFAULT));
    return source + QStringLiteral("/tests/fixtures");
}

int connectionFailures()
{
    return g_connectionFailures.load();
}

int finish(int testResult)
{
    // A test result of 3 stays 3, while 0 with failed connections becomes 1.
    if (g_connectionFailures.load() > 0) {
        std::fprintf(stderr, "%d name-based connection(s) failed\n", g_connectionFailures.load());
        return testResult ? testResult : 1;
    }
    return testResult;
}

} // namespace HarmovoTest
