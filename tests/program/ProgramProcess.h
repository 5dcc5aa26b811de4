#pragma once

// Runs the staged program as a process with a private home folder, the null
// audio output and the offscreen platform, and talks to it through the
// program's test hooks: it reports windows, dialogs and opened files on
// standard error and runs controller slots named on standard input.

#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class ProgramHome
{
public:
    ProgramHome();

    QString path() const { return m_dir.path(); }
    QString dataDir() const { return path() + QStringLiteral("/.local/share/Harmovo"); }
    QString runtimeDir() const { return path() + QStringLiteral("/runtime"); }
    QString settingsFile() const { return path() + QStringLiteral("/.config/NVTC/QtVantor.conf"); }

    // The program's settings store, read fresh from the file.
    QVariant setting(const QString &key, const QVariant &fallback = QVariant()) const;
    void setSetting(const QString &key, const QVariant &value);

    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

class ProgramProcess
{
public:
    // program: another copy of the program (the staged one by default);
    // removed: variables taken out of the environment.
    explicit ProgramProcess(const ProgramHome &home, const QStringList &arguments = QStringList(),
                            const QProcessEnvironment &extra = QProcessEnvironment(),
                            const QString &program = QString(), const QStringList &removed = QStringList());
    ~ProgramProcess();

    static QString programPath();
    // A bundle in folder that mirrors the staged one through links, without
    // one plug-in; returns its program (a copy: the program finds its
    // bundle from its own path).
    static QString bundleWithout(const QString &folder, const QString &plugin);

    // Starts the program and waits until its event loop runs.
    bool startAndWaitReady(int timeoutMs = 20000);
    // Starts it without waiting (for a start that is expected to end).
    void start();

    // Runs a controller slot ("SlotCloseApplication", "SlotDeskTrayOption:351")
    // and waits until the program reports it done.
    bool command(const QString &line, int timeoutMs = 10000);
    // Sends a command without waiting: one that runs a modal window reports
    // it done only once the window has gone.
    void send(const QString &line);

    // Waits until a report line containing text has arrived (among the
    // reports from index from on).
    bool waitForReport(const QString &text, int timeoutMs = 10000, int from = 0);
    bool waitForExit(int timeoutMs = 20000);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    qint64 pid() const { return m_process.processId(); }

    // The visible top-level windows and the skins inside them, as
    // "window <class> "<name>" x,y wxh" and "skin <class> …".
    QStringList windows();
    // The report lines that a command gave before its "done" line.
    QStringList ask(const QString &line);
    // The playlist panel's report, "panel PlayList "<name>" x,y wxh frame
    // <frame> rows <rows>", or "" when it is not shown.
    QString panel();
    // Waits (five seconds at most) until the panel's report ends with the
    // text; last gets the report seen last.
    bool waitForPanel(const QString &ending, QString *last = nullptr);
    // The geometry in a window report.
    static QRect geometryOf(const QString &report);
    // The texts of the message boxes among the reports, in order.
    static QStringList boxTexts(const QStringList &reports);

    // Everything the program wrote to standard error so far, line by line.
    QStringList errorLines();
    // The lines that are not the test hooks' reports (warnings and errors).
    QStringList foreignLines();
    // The addresses handed to the desktop's QDesktopServices::<call>() ("openUrl",
    // "openDocument"), which the offscreen platform names instead of opening.
    QStringList handedToDesktop(const QString &call);
    QStringList reports();

    // Ends the program the way the user quits it (the tray's quit command).
    bool quit(int timeoutMs = 20000);
    void kill();

private:
    void collect();

    QProcess m_process;
    QByteArray m_stderr;
};
