/*
 * Runs the program as a child process in a private home and talks to it over two pipes: commands
 * go in as lines on its standard input, answers come back as prefixed lines on its standard error.
 * The text read so far is kept and parsed anew on each request, so a report's index stays valid
 * and marks where the answer to a command begins. ProgramHome prepares the folders, settings and
 * environment and has to be filled before the start. Lines without the prefix are sorted apart, so
 * tests can look for unexpected output.
 */
#include "tests/program/ProgramProcess.h"

#include "tests/common/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Has to stay an array: reports() cuts the prefix off with sizeof minus the terminating null, here
// 15 - 1 = 14 characters, and on a pointer sizeof would give the pointer's size.
const char kReportPrefix[] = "harmovo-test: ";

// What the offscreen platform itself says: Qt's tray icon connects to a
// signal that only the xcb platform has, and message boxes ask for size
// hints that it does not pass on.
bool isOffscreenNote(const QString &line)
{
    // The first note stands inside a longer message, hence contains(). The next three must match
    // the whole line, so a message that merely quotes them is still reported as foreign.
    return line.contains(QLatin1String("QPlatformNativeInterface::systemTrayWindowChanged"))
        || line == QLatin1String("This plugin does not support propagateSizeHints()")
        || line == QLatin1String("This plugin does not support raise()")
        || line == QLatin1String("This plugin does not support grabbing the keyboard")
        // The program runs without the desktop's session bus unless a test
        // gives it one of its own.
        || line.startsWith(QLatin1String("Harmovo: no session bus;"));
}

} // namespace

ProgramHome::ProgramHome()
    : m_dir(HarmovoTest::homeDir() + QStringLiteral("/program-XXXXXX"))
{
    const QString home = path();
    for (const char *sub : {"/.config", "/.local/share", "/.cache", "/Music", "/runtime"})
        QDir().mkpath(home + QLatin1String(sub));
    // Qt prints a warning for a runtime folder that others can access, and that warning would turn
    // up among the foreign lines.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Qt takes the music folder from this file, so the program finds the one inside this home and
    // not that of the user running the tests.
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_MUSIC_DIR=\"$HOME/Music\"\n");
}

QVariant ProgramHome::setting(const QString &key, const QVariant &fallback) const
{
    // Opened anew for each call, so values the program has written to the file in the meantime are
    // picked up.
    QSettings store(settingsFile(), QSettings::IniFormat);
    return store.value(key, fallback);
}

void ProgramHome::setSetting(const QString &key, const QVariant &value)
{
    // The value is on disk when this returns, because the local object flushes on destruction; a
    // program started afterwards reads it.
    QSettings store(settingsFile(), QSettings::IniFormat);
    store.setValue(key, value);
}

QProcessEnvironment ProgramHome::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HARMOVO_AUDIO_OUTPUT"), QStringLiteral("null"));
    env.insert(QStringLiteral("HARMOVO_TEST_REPORT"), QStringLiteral("1"));
    env.insert(QStringLiteral("HARMOVO_TEST_DISMISS"), QStringLiteral("1"));
    env.insert(QStringLiteral("HARMOVO_TEST_COMMANDS"), QStringLiteral("1"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Never the desktop's bus of whoever runs the tests.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

ProgramProcess::ProgramProcess(const ProgramHome &home, const QStringList &arguments,
                               const QProcessEnvironment &extra, const QString &program,
                               const QStringList &removed)
{
    // The order decides who wins: extra overrides the home's values, and removed comes last, so a
    // name given in both ends up unset.
    QProcessEnvironment env = home.environment();
    env.insert(extra);
    for (const QString &name : removed)
        env.remove(name);
    m_process.setProcessEnvironment(env);
    m_process.setProgram(program.isEmpty() ? programPath() : program);
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(home.path());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // waitForReadyRead() watches the current read channel only; without this line waitForReport()
    // would wait on standard output, which is discarded.
    m_process.setReadChannel(QProcess::StandardError);
}

ProgramProcess::~ProgramProcess()
{
    if (isRunning())
        kill();
}

QString ProgramProcess::programPath()
{
    return qEnvironmentVariable("HARMOVO_STAGE_DIR") + QStringLiteral("/bin/harmovo");
}

void ProgramProcess::start()
{
    m_process.start();
    m_process.waitForStarted();
}

bool ProgramProcess::startAndWaitReady(int timeoutMs)
{
    start();
    return waitForReport(QStringLiteral("ready"), timeoutMs);
}

void ProgramProcess::collect()
{
    // Reading empties the process's buffer, so the bytes are appended and kept. They are decoded
    // only as a whole, which keeps a UTF-8 character intact when it arrives in two reads.
    m_stderr += m_process.readAllStandardError();
}

QStringList ProgramProcess::errorLines()
{
    collect();
    return QString::fromUtf8(m_stderr).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ProgramProcess::reports()
{
    QStringList result;
    for (const QString &line : errorLines()) {
        if (line.startsWith(QLatin1String(kReportPrefix)))
            result << line.mid(int(sizeof kReportPrefix) - 1);
    }
    return result;
}

QStringList ProgramProcess::foreignLines()
{
    QStringList result;
    for (const QString &line : errorLines()) {
        if (!line.startsWith(QLatin1String(kReportPrefix)) && !isOffscreenNote(line))
            result << line;
    }
    return result;
}

QStringList ProgramProcess::handedToDesktop(const QString &call)
{
    // The name is escaped so that its characters are taken literally. For the call "open", a line
    // ending in open() for 'a b'. yields the address a b.
    const QRegularExpression handed(QRegularExpression::escape(call) + QStringLiteral("\\(\\) for '(.*)'\\.$"));
    QStringList addresses;
    for (const QString &line : foreignLines()) {
        const QRegularExpressionMatch match = handed.match(line);
        if (match.hasMatch())
            addresses << match.captured(1);
    }
    return addresses;
}

bool ProgramProcess::waitForReport(const QString &text, int timeoutMs, int from)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The reports are looked at before the process state and the deadline, so a line written
        // just before the exit still counts, and a timeout of 0 still gets one look.
        const QStringList all = reports();
        for (int i = from; i < all.size(); ++i) {
            if (all[i].contains(text))
                return true;
        }
        if (!isRunning() || deadline.hasExpired())
            return false;
        // Waits in slices of 1 to 100 ms, so an exit or the deadline is noticed soon even if
        // nothing arrives: with 5000 ms left it waits 100, with 30 left it waits 30.
        m_process.waitForReadyRead(int(qMin<qint64>(100, qMax<qint64>(1, deadline.remainingTime()))));
    }
}

void ProgramProcess::send(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(1000);
}

bool ProgramProcess::command(const QString &line, int timeoutMs)
{
    // Counted before sending, so the "done" of an earlier, identical command is not taken for this
    // one's.
    const int from = reports().size();
    send(line);
    return waitForReport(QStringLiteral("done ") + line, timeoutMs, from);
}

QStringList ProgramProcess::windows()
{
    QStringList result;
    for (const QString &line : ask(QStringLiteral("windows"))) {
        if (line.startsWith(QLatin1String("window ")) || line.startsWith(QLatin1String("skin ")))
            result << line;
    }
    return result;
}

QStringList ProgramProcess::ask(const QString &line)
{
    // The answer is what lies between this count and the closing "done" line. With 4 reports
    // before, and then two lines and "done windows", entries 4 and 5 are returned. A command that
    // is not confirmed in time gives an empty list.
    const int before = reports().size();
    if (!command(line))
        return QStringList();
    const QStringList all = reports();
    QStringList result;
    for (int i = before; i < all.size() && all[i] != QStringLiteral("done ") + line; ++i)
        result << all[i];
    return result;
}

QString ProgramProcess::panel()
{
    for (const QString &line : ask(QStringLiteral("windows"))) {
        if (line.startsWith(QLatin1String("panel ")))
            return line;
    }
    return QString();
}

bool ProgramProcess::waitForPanel(const QString &ending, QString *last)
{
    QString seen;
    // Asks up to 50 times with 100 ms between, so about five seconds plus the time of the queries.
    // The last line seen is handed out on failure too, for use in the test's message.
    for (int i = 0; i < 50; ++i) {
        seen = panel();
        if (seen.endsWith(ending))
            break;
        QTest::qWait(100);
    }
    if (last)
        *last = seen;
    return seen.endsWith(ending);
}

QRect ProgramProcess::geometryOf(const QString &report)
{
    // Finds the first "x,y WxH" in the line; positions may be negative, sizes not. "-5,10 300x90"
    // gives QRect(-5, 10, 300, 90), and a line without such a part gives a null rectangle.
    static const QRegularExpression geometry(QStringLiteral("(-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    const QRegularExpressionMatch match = geometry.match(report);
    if (!match.hasMatch())
        return QRect();
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

bool ProgramProcess::waitForExit(int timeoutMs)
{
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first. The output is collected afterwards to include the last lines.
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    collect();
    return ended;
}

bool ProgramProcess::quit(int timeoutMs)
{
    // Written directly instead of through command(), since success here is the end of the process
    // and not a "done" report.
    m_process.write("SlotDeskTrayOption:351\n");
    m_process.waitForBytesWritten(1000);
    return waitForExit(timeoutMs);
}

void ProgramProcess::kill()
{
    m_process.kill();
    // Waiting lets the process end before its remaining output is collected, so the reports stay
    // readable after a kill.
    m_process.waitForFinished(5000);
    collect();
}

// A bundle that mirrors the staged one through links, without one plug-in.
// The program itself is copied: it finds its bundle from its own path.
QString ProgramProcess::bundleWithout(const QString &folder, const QString &plugin)
{
    const QString stage = qEnvironmentVariable("HARMOVO_STAGE_DIR");
    const QString contents = folder + QStringLiteral("/Contents");
    QDir().mkpath(contents + QStringLiteral("/bin"));
    QFile::copy(stage + QStringLiteral("/bin/harmovo"), contents + QStringLiteral("/bin/harmovo"));
    QFile::setPermissions(contents + QStringLiteral("/bin/harmovo"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Links every entry of from into to, descending along the path that
    // leads to the plug-in folder.
    const QStringList descend = {QStringLiteral("Resources"), QStringLiteral("3rd"), QStringLiteral("dylib"),
                                 QStringLiteral("plugin")};
    // The folders on the way to the plug-ins are made as real ones and only their other contents
    // are linked. Were one of them a link, leaving out a single plug-in would mean changing the
    // stage itself.
    QString from = stage, to = contents;
    for (int depth = 0; depth <= descend.size(); ++depth) {
        for (const QString &entry : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            // Only the top-level bin is skipped: it already exists with the copied program, while
            // a folder of that name further down is linked like the rest.
            if (entry == QLatin1String("bin") && depth == 0)
                continue;
            if (depth < descend.size() && entry == descend[depth])
                continue;
            // Reached after four descents, in Resources/3rd/dylib/plugin, where each entry is
            // linked except the one to be missing.
            if (depth == descend.size() && entry == plugin)
                continue;
            QFile::link(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry);
        }
        if (depth == descend.size())
            break;
        from += QLatin1Char('/') + descend[depth];
        to += QLatin1Char('/') + descend[depth];
        QDir().mkpath(to);
    }
    return contents + QStringLiteral("/bin/harmovo");
}

QStringList ProgramProcess::boxTexts(const QStringList &reports)
{
    // Expects reports with the prefix already removed. The pattern is anchored to the end of the
    // line, so quotation marks inside the message stay part of the text.
    static const QRegularExpression box(QStringLiteral("^shown QMessageBox .* text \"(.*)\"$"));
    QStringList texts;
    for (const QString &line : reports) {
        const QRegularExpressionMatch match = box.match(line);
        if (match.hasMatch())
            texts << match.captured(1);
    }
    return texts;
}
