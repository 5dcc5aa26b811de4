#include "app/dialogs/DesktopOpener.h"

#include "app/dialogs/PromptProvider.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

const char *const kSchemes[] = {"file", "http", "https"};

// What the opener is given: a folder or file as its path, a web page as
// its encoded address.
QByteArray argumentFor(const QUrl &url)
{
    return url.isLocalFile() ? QFile::encodeName(url.toLocalFile()) : url.toEncoded();
}

} // namespace

// Shared with the waiting threads: a thread tells the opener only while it
// exists.
struct DesktopOpener::Watch
{
    std::mutex mutex;
    DesktopOpener *opener = nullptr;
};

DesktopOpener::DesktopOpener(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
    , m_watch(std::make_shared<Watch>())
{
    m_watch->opener = this;
}

DesktopOpener::~DesktopOpener()
{
    std::lock_guard<std::mutex> lock(m_watch->mutex);
    m_watch->opener = nullptr;
}

void DesktopOpener::install()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

bool DesktopOpener::desktopPresent()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QString DesktopOpener::failureText(const QUrl &url)
{
    if (url.isLocalFile()) {
        return QStringLiteral("无法打开文件夹：\n%1\n\n请确认系统装有文件管理器。")
            .arg(url.toLocalFile());
    }
    return QStringLiteral("无法打开网页：\n%1\n\n请确认系统装有网页浏览器。")
        .arg(url.toDisplayString());
}

void DesktopOpener::open(const QUrl &url)
{
    const QByteArray program = QFile::encodeName(m_program);
    const QByteArray argument = argumentFor(url);
    std::vector<char *> argv{const_cast<char *>(program.constData()), const_cast<char *>(argument.constData()),
                             nullptr};

    // The opener's complaints ("not found" for every browser it tries) stay
    // off the player's terminal: the user gets one box instead.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, program.constData(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) {
        announce(url);
        return;
    }

    std::thread([pid, url, watch = m_watch] {
        int status = 0;
        pid_t waited;
        do {
            waited = waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        // A child reaped elsewhere tells nothing: it is not a failure.
        if (waited != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return;
        std::lock_guard<std::mutex> lock(watch->mutex);
        if (DesktopOpener *opener = watch->opener)
            QMetaObject::invokeMethod(opener, [opener, url] { opener->announce(url); }, Qt::QueuedConnection);
    }).detach();
}

void DesktopOpener::announce(const QUrl &url)
{
    PromptProvider::current()->warning(nullptr, QStringLiteral("无法打开"), failureText(url));
}
