#pragma once

// Running the staged program from a benchmark: a private home folder with the
// program's folders, the environment that points the program at it, and a
// spawned process whose standard input takes test-hook commands and whose
// standard error (the hooks' report lines) can be read.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace ProgramRun {

using Clock = std::chrono::steady_clock;

class Home
{
public:
    Home()
    {
        const QString home = m_dir.path();
        for (const char *sub : {"/.config", "/.local/share/Harmovo/playlist", "/.cache", "/Music", "/runtime"})
            QDir().mkpath(home + QLatin1String(sub));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    }

    QString path() const { return m_dir.path(); }
    QString localList() const { return path() + QStringLiteral("/.local/share/Harmovo/playlist/def.xml"); }

    // The caller's environment with the home, the null audio output, the
    // installation and the command hook; the platform as given.
    std::vector<std::string> environment(const char *platform, const char *installation) const
    {
        const std::string home = path().toStdString();
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string entry = *e;
            static const char *const replaced[] = {"HOME=", "XDG_", "QT_QPA_PLATFORM=", "HARMOVO_", "WAYLAND_DISPLAY="};
            bool keep = true;
            for (const char *prefix : replaced)
                keep = keep && entry.compare(0, std::strlen(prefix), prefix) != 0;
            if (keep)
                env.push_back(entry);
        }
        env.push_back("HOME=" + home);
        env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
        env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
        env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
        env.push_back("XDG_RUNTIME_DIR=" + home + "/runtime");
        env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
        env.push_back("HARMOVO_AUDIO_OUTPUT=null");
        env.push_back(std::string("HARMOVO_INSTALLATION=") + installation);
        env.push_back("HARMOVO_TEST_COMMANDS=1");
        return env;
    }

private:
    QTemporaryDir m_dir;
};

struct Launch
{
    pid_t pid = -1;
    int input = -1;  // the program's standard input
    int errors = -1; // its standard error, when asked for
    std::string pending;
};

// Spawns program with the arguments, in folder when one is given. The
// command line may be as long as the system allows (6 MiB at most).
inline Launch spawn(const char *program, const std::vector<std::string> &args, const std::vector<std::string> &env,
                    bool readErrors, const char *folder = nullptr)
{
    int in[2];
    int err[2] = {-1, -1};
    if (pipe(in) != 0 || (readErrors && pipe(err) != 0))
        return Launch();
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    std::vector<char *> argv{const_cast<char *>(program)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit stack{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_STACK, &stack);
        dup2(in[0], STDIN_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(readErrors ? err[1] : devNull, STDERR_FILENO);
        close(in[1]);
        if (readErrors)
            close(err[0]);
        if (folder && chdir(folder) != 0)
            _exit(126);
        execve(program, argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    if (readErrors)
        close(err[1]);
    Launch launch;
    launch.pid = pid;
    launch.input = in[1];
    launch.errors = readErrors ? err[0] : -1;
    return launch;
}

inline bool command(const Launch &launch, const std::string &line)
{
    const std::string text = line + "\n";
    return write(launch.input, text.data(), text.size()) == ssize_t(text.size());
}

// The next report line ("harmovo-test: " taken off) that starts with
// prefix; false on time-out or when the program ended.
inline bool waitForReport(Launch &launch, const std::string &prefix, std::string *line, int timeoutMs)
{
    static const std::string kMark = "harmovo-test: ";
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t end;
        while ((end = launch.pending.find('\n')) != std::string::npos) {
            std::string got = launch.pending.substr(0, end);
            launch.pending.erase(0, end + 1);
            if (got.compare(0, kMark.size(), kMark) != 0)
                continue;
            got.erase(0, kMark.size());
            if (got.compare(0, prefix.size(), prefix) == 0) {
                if (line)
                    *line = got;
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{launch.errors, POLLIN, 0};
        if (poll(&fd, 1, int(left.count())) <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = read(launch.errors, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        launch.pending.append(chunk, size_t(got));
    }
}

// The tray's quit for the player (it saves its state as a user's quit does).
inline void quitPlayer(Launch &launch)
{
    if (!command(launch, "SlotDeskTrayOption:351"))
        kill(launch.pid, SIGTERM);
    close(launch.input);
    if (launch.errors >= 0) {
        // Keep reading, so the program never blocks on a full pipe.
        char chunk[4096];
        while (read(launch.errors, chunk, sizeof chunk) > 0) {
        }
        close(launch.errors);
    }
    int status = 0;
    waitpid(launch.pid, &status, 0);
}

} // namespace ProgramRun
