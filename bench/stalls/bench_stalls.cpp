// How long the running program's window goes without answering while the
// user works its 10,000-song list, beside a general-purpose player
// (Audacious with its Qt face, `audacious -Q`) doing the same in the same
// run, round by round. The probe is the window manager's ping: every 5 ms
// (20 ms during a hand-over) a _NET_WM_PING goes to the program's window,
// and the longest wait for an answer is the stall. Both toolkits answer it
// from their GUI thread's event loop.
//
// Per round, for each program: 50 wheel notches over the list at once, the pointer
// moved across 20 rows, a switch to the 10k list's tab from another tab, a
// sort of the list (by title, then by artist, alternately), the first
// right-click on a row since the program started, and, with a
// fresh empty list, 10,000 files handed over by a second start
// (`audacious -e`). Input goes through the X server (xdotool); the player's
// tab switch and sort go through its test hooks, Audacious' through audtool
// and a click on its column header. Medians of the rounds are reported
// with their ratio. HARMOVO_STALLS_ROUNDS sets the rounds (5),
// HARMOVO_STALLS_PROGRAM another build's program, HARMOVO_STALLS_ONLY=handover
// measures the hand-over alone (the other figures then report -1).
//
// Run it with bench/stalls/compare-peer.sh (Xvfb at 1920x1080, 96 dpi, no
// window manager, a session bus for audtool).

#include "app/core/MusicRecords.h"
#include "app/playlists/MusicXmlParse.h"
#include "bench/common/ProgramRun.h"
#include "bench/common/TagLibFloor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ProgramRun::Clock;
using Ms = std::chrono::duration<double, std::milli>;

const int kSongs = 10000;
const int kRounds = 5;
const int kDistinctFiles = 1000;

// The program measured: the staged one, or another build's
// (HARMOVO_STALLS_PROGRAM), to set a change beside what came before it.
const char *program()
{
    const char *other = std::getenv("HARMOVO_STALLS_PROGRAM");
    return other && *other ? other : HARMOVO_BENCH_PROGRAM;
}

int rounds()
{
    const char *asked = std::getenv("HARMOVO_STALLS_ROUNDS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : kRounds;
}

// Only the hand-over is measured, for a quicker look at it alone.
bool handoverOnly()
{
    const char *only = std::getenv("HARMOVO_STALLS_ONLY");
    return only && std::strcmp(only, "handover") == 0;
}

int shuffled(int i) { return int((long(i) * 7919) % kSongs); }

// ---- the probe ---------------------------------------------------------------

class Pinger
{
public:
    Pinger()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // Qt sends the answer to the root window for its structure and
        // substructure-redirect listeners.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        m_ok = true;
    }
    ~Pinger() { xcb_disconnect(m_c); }
    bool ok() const { return m_ok; }

    // The largest viewable top-level window of the process; 0 for none.
    xcb_window_t windowOf(pid_t pid, int timeoutMs = 20000)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            xcb_window_t best = 0;
            int bestArea = 0;
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
            const int n = tree ? xcb_query_tree_children_length(tree) : 0;
            const xcb_window_t *children = tree ? xcb_query_tree_children(tree) : nullptr;
            for (int i = 0; i < n; ++i) {
                if (pidOf(children[i]) != pid)
                    continue;
                xcb_get_window_attributes_reply_t *attr =
                    xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr);
                xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, children[i]), nullptr);
                if (attr && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE && geo->width * geo->height > bestArea) {
                    bestArea = geo->width * geo->height;
                    best = children[i];
                }
                std::free(attr);
                std::free(geo);
            }
            std::free(tree);
            if (best)
                return best;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // Starts `action`, pings window every periodMs until `done` holds (asked
    // every 100 ms) or atMostMs have passed, then waits for the answers
    // still out; the longest wait for an answer, in milliseconds.
    double probe(xcb_window_t window, int periodMs, const std::function<void()> &action,
                 const std::function<bool()> &done, int atMostMs)
    {
        std::map<uint32_t, Clock::time_point> sent;
        double longest = 0;
        uint32_t serial = 1;
        const Clock::time_point begin = Clock::now();
        const Clock::time_point deadline = begin + std::chrono::milliseconds(atMostMs);
        Clock::time_point nextPing = begin;
        Clock::time_point nextCheck = begin + std::chrono::milliseconds(100);
        bool finished = false;
        Clock::time_point drainUntil{};
        action();
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (!finished && (now >= deadline || (now >= nextCheck && done()))) {
                finished = true;
                drainUntil = Clock::now() + std::chrono::seconds(5);
            }
            if (nextCheck <= now)
                nextCheck = now + std::chrono::milliseconds(100);
            if (finished && (sent.empty() || Clock::now() >= drainUntil))
                break;
            if (!finished && now >= nextPing) {
                sendPing(window, serial);
                sent[serial++] = now;
                nextPing += std::chrono::milliseconds(periodMs);
            }
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                    auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                    const auto it = sent.find(message->data.data32[1]);
                    if (message->type == m_protocols && message->data.data32[0] == m_ping && it != sent.end()) {
                        longest = std::max(longest, Ms(Clock::now() - it->second).count());
                        sent.erase(it);
                    }
                }
                std::free(event);
            }
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 1);
        }
        for (const auto &out : sent)
            longest = std::max(longest, Ms(Clock::now() - out.second).count());
        return longest;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        std::free(reply);
        return a;
    }

    pid_t pidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    void sendPing(xcb_window_t window, uint32_t serial)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_ping;
        event.data.data32[1] = serial;
        event.data.data32[2] = window;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0, m_ping = 0, m_pid = 0;
    bool m_ok = false;
};

// ---- helpers -----------------------------------------------------------------

// In a child: becomes the command, with env (the caller's when empty).
[[noreturn]] void execIn(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        if (env.empty())
            execvp(argv[0], argv.data());
        else
            execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
}

// Runs a command to its end (xdotool, audtool); its standard output.
std::string run(const std::vector<std::string> &args, const std::vector<std::string> &env = {})
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execIn(args, env);
    }
    close(out[1]);
    std::string text;
    char chunk[512];
    ssize_t got;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// Starts a command without waiting for it; reaped by reapAll().
std::vector<pid_t> g_children;
void start(const std::vector<std::string> &args, const std::vector<std::string> &env, const char *folder = nullptr)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (folder && chdir(folder) != 0)
            _exit(126);
        execIn(args, env);
    }
    g_children.push_back(pid);
}
void reapAll()
{
    for (pid_t pid : g_children)
        waitpid(pid, nullptr, 0);
    g_children.clear();
}

std::vector<std::string> xdotool(std::initializer_list<std::string> args)
{
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args);
    return all;
}

// A pointer sweep down across rows: moves of `step` pixels every 20 ms.
std::vector<std::string> sweep(int x, int y, int step, int moves)
{
    std::vector<std::string> args{"xdotool"};
    for (int i = 0; i < moves; ++i) {
        for (const std::string &a : {std::string("mousemove"), std::to_string(x), std::to_string(y + i * step),
                                     std::string("sleep"), std::string("0.02")})
            args.push_back(a);
    }
    return args;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The files of a hand-over: 1,000 tagged songs and hard links to them.
class Files
{
public:
    Files()
    {
        const QString tone = m_dir.filePath(QStringLiteral("tone.mp3"));
        TagLibFloor::makeTone(tone);
        QDir().mkpath(m_dir.filePath(QStringLiteral("h")));
        for (int i = 0; i < kSongs; ++i) {
            const QString name = QStringLiteral("h/%1 歌曲.mp3").arg(i, 5, 10, QLatin1Char('0'));
            const QString path = m_dir.filePath(name);
            if (i < kDistinctFiles)
                TagLibFloor::copyTagged(tone, path, QStringLiteral("曲 %1").arg(i), QStringLiteral("歌手 %1").arg(i % 40),
                                        QStringLiteral("Album %1").arg(i % 40));
            else
                link(QFile::encodeName(m_dir.filePath(QStringLiteral("h/%1 歌曲.mp3").arg(i % kDistinctFiles, 5, 10,
                                                                                          QLatin1Char('0')))).constData(),
                     QFile::encodeName(path).constData());
            m_names.push_back(QFile::encodeName(name).toStdString());
        }
        m_tone = tone;
    }
    std::string root() const { return QFile::encodeName(m_dir.path()).toStdString(); }
    const std::vector<std::string> &names() const { return m_names; }
    QString tone() const { return m_tone; }

private:
    QTemporaryDir m_dir;
    QString m_tone;
    std::vector<std::string> m_names;
};

// ---- the two programs --------------------------------------------------------

struct Figures
{
    std::vector<double> wheel, hover, tab, sort, menu, handover;
};

// The player, with 10,000 songs in its local list (titles in no order).
class Player
{
public:
    explicit Player(int songs)
    {
        if (songs > 0) {
            QList<MB::MusicInfor> list;
            for (int i = 0; i < songs; ++i) {
                MB::MusicInfor song;
                song.index = i;
                song.Title = QStringLiteral("Song %1").arg(shuffled(i));
                song.Artist = QStringLiteral("Artist %1").arg(i % 40);
                song.Album = QStringLiteral("Album %1").arg(i % 97);
                song.length = 180000 + (i % 120) * 1000;
                song.Duration = QStringLiteral("03:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
                song.type = QStringLiteral("LOC");
                song.src = m_home.path() + QStringLiteral("/Music/%1.mp3").arg(i);
                song.createTime = QStringLiteral("20240101000000000");
                list << song;
            }
            MusicXmlParse().SaveMusicList(list, m_home.localList());
        }
        m_env = m_home.environment("xcb", HARMOVO_BENCH_INSTALLATION);
        m_launch = ProgramRun::spawn(program(), {}, m_env, true);
    }
    ~Player() { ProgramRun::quitPlayer(m_launch); }

    pid_t pid() const { return m_launch.pid; }
    const std::vector<std::string> &env() const { return m_env; }
    QString localList() const { return m_home.localList(); }
    ProgramRun::Launch &launch() { return m_launch; }

    // Runs a test-hook command and waits for its "done" line.
    bool command(const std::string &line)
    {
        return ProgramRun::command(m_launch, line) && ProgramRun::waitForReport(m_launch, "done " + line, nullptr, 20000);
    }
    void send(const std::string &line) { ProgramRun::command(m_launch, line); }
    // The window is up and answers commands.
    bool ready() { return ProgramRun::command(m_launch, "stalls") && ProgramRun::waitForReport(m_launch, "stalls ", nullptr, 30000); }
    // A row in the middle of the shown table, in screen coordinates.
    bool middleRow(int *x, int *y)
    {
        // The list may still be loading.
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (rowPoint(x, y))
                return true;
            pause(250);
        }
        return false;
    }
    bool rowPoint(int *x, int *y)
    {
        if (!ProgramRun::command(m_launch, "songs"))
            return false;
        std::string line;
        std::vector<std::pair<int, int>> rows;
        while (ProgramRun::waitForReport(m_launch, "", &line, 5000) && line != "done songs") {
            int row, px, py, h;
            if (std::sscanf(line.c_str(), "song %d at %d,%d height %d", &row, &px, &py, &h) == 4)
                rows.emplace_back(px, py);
            else if (std::getenv("HARMOVO_STALLS_DEBUG"))
                std::fprintf(stderr, "%s\n", line.c_str());
        }
        if (rows.empty())
            return false;
        *x = rows[rows.size() / 2].first;
        *y = rows[rows.size() / 3].second;
        return true;
    }
    void drain()
    {
        std::string line;
        while (ProgramRun::waitForReport(m_launch, "\x01", &line, 50)) {
        }
    }

private:
    ProgramRun::Home m_home;
    std::vector<std::string> m_env;
    ProgramRun::Launch m_launch;
};

// Audacious in a home of its own, with the 10k list and a small second one.
class Peer
{
public:
    Peer(const QString &tone, int songs)
    {
        const QString lists = m_home.path() + QStringLiteral("/.config/audacious/playlists");
        QDir().mkpath(lists);
        QFile order(lists + QStringLiteral("/order"));
        if (order.open(QIODevice::WriteOnly))
            order.write("1000 1001");
        const QByteArray uri = "uri=" + QUrl::fromLocalFile(tone).toEncoded() + "\n";
        for (int list = 0; list < 2; ++list) {
            QFile file(lists + QStringLiteral("/%1.audpl").arg(1000 + list));
            if (!file.open(QIODevice::WriteOnly))
                continue;
            file.write(list == 0 ? "title=Big\n" : "title=Small\n");
            const int count = list == 0 ? songs : 3;
            for (int i = 0; i < count; ++i) {
                file.write(uri);
                file.write("title=Song%20" + QByteArray::number(shuffled(i)) + "\nartist=Artist%20"
                           + QByteArray::number(i % 40) + "\nalbum=Album%20" + QByteArray::number(i % 97) + "\nlength="
                           + QByteArray::number(180000 + (i % 120) * 1000) + "\ncodec=MPEG-1%20layer%203\nchannels=1\n");
            }
        }
        m_env = m_home.environment("xcb", HARMOVO_BENCH_INSTALLATION);
        m_launch = ProgramRun::spawn("/usr/bin/audacious", {"-Q"}, m_env, false);
    }
    ~Peer()
    {
        run({"audtool", "shutdown"}, m_env);
        int status = 0;
        for (int i = 0; i < 50 && waitpid(m_launch.pid, &status, WNOHANG) == 0; ++i)
            pause(100);
        kill(m_launch.pid, SIGKILL);
        waitpid(m_launch.pid, &status, 0);
        close(m_launch.input);
    }
    pid_t pid() const { return m_launch.pid; }
    const std::vector<std::string> &env() const { return m_env; }
    std::string audtool(const std::string &a, const std::string &b = {}, const std::string &c = {})
    {
        std::vector<std::string> args{"audtool", a};
        for (const std::string &more : {b, c})
            if (!more.empty())
                args.push_back(more);
        return run(args, m_env);
    }

private:
    ProgramRun::Home m_home;
    std::vector<std::string> m_env;
    ProgramRun::Launch m_launch;
};

// Where a window lies on the screen.
bool geometryOf(xcb_window_t window, int *x, int *y, int *w, int *h)
{
    const std::string text = run({"xdotool", "getwindowgeometry", std::to_string(window)});
    return std::sscanf(text.c_str() + text.find("Position: ") + 10, "%d,%d", x, y) == 2
        && std::sscanf(text.c_str() + text.find("Geometry: ") + 10, "%dx%d", w, h) == 2;
}

// 50 notches at once over the list at (x, y), back up, then the pointer
// moved down across rows from sweepY in steps of `step` pixels.
void wheelAndHover(Pinger &pinger, xcb_window_t window, int x, int y, int sweepY, int step, Figures &f)
{
    const auto nothing = [] { return false; };
    run(xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    pause(500);
    f.wheel.push_back(pinger.probe(window, 5, [] { start(xdotool({"click", "--repeat", "50", "--delay", "0", "5"}), {}); },
                                   nothing, 1500));
    reapAll();
    run(xdotool({"click", "--repeat", "50", "--delay", "4", "4"}));
    pause(500);
    f.hover.push_back(pinger.probe(window, 5, [&] { start(sweep(x, sweepY, step, 20), {}); }, nothing, 1200));
    reapAll();
    pause(300);
}

// The process's first right-click on a row, its menu left open.
double firstRightClick(Pinger &pinger, xcb_window_t window, int x, int y)
{
    run(xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    pause(300);
    const double stall = pinger.probe(window, 5, [] { start(xdotool({"click", "3"}), {}); }, [] { return false; }, 800);
    reapAll();
    return stall;
}

void playerRound(Pinger &pinger, const Files &files, Figures &f, int round)
{
    if (!handoverOnly()) {
        Player player(kSongs);
        const xcb_window_t window = pinger.windowOf(player.pid());
        int x = 0, y = 0;
        const bool ready = window && player.ready();
        if (!ready || !player.middleRow(&x, &y)) {
            std::fprintf(stderr, ready ? "the player shows no rows\n" : "the player did not start (window %u)\n",
                         unsigned(window));
            return;
        }
        pause(2500);  // past the idle work after start
        const auto nothing = [] { return false; };

        wheelAndHover(pinger, window, x, y, y - 100, 20, f);

        player.command("click QuzoPlyer/favorlist_btn");
        pause(1500);
        f.tab.push_back(pinger.probe(window, 5, [&] { player.send("click QuzoPlyer/playlist_btn"); }, nothing, 1500));
        player.drain();
        pause(500);

        const std::string sort = round % 2 == 0 ? "MainLabelBE::SlotSortSwapMode:50" : "MainLabelBE::SlotSortSwapMode:51";
        player.ready();  // the program's own meter from here
        f.sort.push_back(pinger.probe(window, 5, [&] { player.send(sort); }, nothing, 1500));
        if (std::getenv("HARMOVO_STALLS_DEBUG")) {
            std::string line;
            ProgramRun::command(player.launch(), "stalls");
            ProgramRun::waitForReport(player.launch(), "stalls ", &line, 5000);
            std::fprintf(stderr, "sort %s: ping %.1f ms, own meter %s\n", sort.c_str(), f.sort.back(), line.c_str());
        }
        player.drain();
        pause(500);
        f.menu.push_back(firstRightClick(pinger, window, x, y));
    }
    {
        Player empty(0);
        const xcb_window_t window = pinger.windowOf(empty.pid());
        if (!window || !empty.ready())
            return;
        pause(2500);
        const std::string root = files.root();
        const QString list = empty.localList();
        f.handover.push_back(pinger.probe(window, 20, [&] {
            std::vector<std::string> args{program()};
            args.insert(args.end(), files.names().begin(), files.names().end());
            start(args, empty.env(), root.c_str());
        }, [&] {
            QFile file(list);
            return file.open(QIODevice::ReadOnly) && file.readAll().count("<song ") >= kSongs;
        }, 60000));
        reapAll();
        if (std::getenv("HARMOVO_STALLS_DEBUG"))
            std::fprintf(stderr, "player hand-over: %.1f ms\n", f.handover.back());
    }
}

// The wheel, hover, tab, sort and first right-click on Audacious' window at
// (wx, wy), ww wide.
void peerWork(Pinger &pinger, Peer &peer, xcb_window_t window, int wx, int wy, int ww, Figures &f, int round)
{
    const auto nothing = [] { return false; };
    // The list lies below the tool bar, the tabs and the column header.
    const int x = wx + ww / 3, y = wy + 250;
    wheelAndHover(pinger, window, x, y, wy + 120, 12, f);

    peer.audtool("--set-current-playlist", "2");
    pause(1500);
    f.tab.push_back(pinger.probe(window, 5, [&] { start({"audtool", "--set-current-playlist", "1"}, peer.env()); },
                                 nothing, 1500));
    reapAll();
    pause(500);

    // A click on the title or the artist column's header sorts by it.
    const int headerX = wx + (round % 2 == 0 ? 60 : 330), headerY = wy + 100;
    run(xdotool({"mousemove", std::to_string(headerX), std::to_string(headerY)}));
    pause(300);
    f.sort.push_back(pinger.probe(window, 5, [] { start(xdotool({"click", "1"}), {}); }, nothing, 1500));
    reapAll();
    pause(500);
    f.menu.push_back(firstRightClick(pinger, window, x, y));
}

void peerHandover(Pinger &pinger, const Files &files, Peer &peer, xcb_window_t window, Figures &f)
{
    // The hand-over goes into the small list, emptied first.
    peer.audtool("--set-current-playlist", "2");
    peer.audtool("--playlist-clear");
    pause(1000);
    const std::string root = files.root();
    f.handover.push_back(pinger.probe(window, 20, [&] {
        std::vector<std::string> args{"audacious", "-e"};
        args.insert(args.end(), files.names().begin(), files.names().end());
        start(args, peer.env(), root.c_str());
    }, [&] {
        // Every file in, and the last one's tags read (Audacious reads them
        // after it has taken the files in).
        return std::atoi(peer.audtool("--playlist-length").c_str()) >= kSongs
            && peer.audtool("--playlist-tuple-data", "artist", std::to_string(kSongs)).size() > 1;
    }, 60000));
    reapAll();
    if (std::getenv("HARMOVO_STALLS_DEBUG"))
        std::fprintf(stderr, "peer hand-over: %.1f ms, list: %s, last artist %s", f.handover.back(), peer.audtool("--playlist-length").c_str(),
                     peer.audtool("--playlist-tuple-data", "artist", std::to_string(kSongs)).c_str());
}

void peerRound(Pinger &pinger, const Files &files, Figures &f, int round)
{
    Peer peer(files.tone(), kSongs);
    const xcb_window_t window = pinger.windowOf(peer.pid());
    int wx, wy, ww, wh;
    if (!window || !geometryOf(window, &wx, &wy, &ww, &wh))
        return;
    pause(2500);
    if (!handoverOnly())
        peerWork(pinger, peer, window, wx, wy, ww, f, round);
    peerHandover(pinger, files, peer, window, f);
}

void BM_StallsBesideAudacious(benchmark::State &state)
{
    Pinger pinger;
    if (!pinger.ok()) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    if (access("/usr/bin/audacious", X_OK) != 0) {
        state.SkipWithError("audacious is missing (bench/startup/peer-setup.sh)");
        return;
    }
    const Files files;
    Figures player, peer;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            playerRound(pinger, files, player, round);
            peerRound(pinger, files, peer, round);
        }
    }
    const auto report = [&](const char *name, const std::vector<double> &ours, const std::vector<double> &theirs) {
        const double a = median(ours), b = median(theirs);
        state.counters[std::string(name) + "_ms"] = a;
        state.counters[std::string(name) + "_peer_ms"] = b;
        state.counters[std::string(name) + "_ratio"] = b > 0 ? a / b : -1;
    };
    report("wheel", player.wheel, peer.wheel);
    report("hover", player.hover, peer.hover);
    report("tab", player.tab, peer.tab);
    report("sort", player.sort, peer.sort);
    report("first_right_click", player.menu, peer.menu);
    report("handover", player.handover, peer.handover);
}

} // namespace

BENCHMARK(BM_StallsBesideAudacious)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The list is written with the cipher key the program reads.
    qputenv("HARMOVO_INSTALLATION", HARMOVO_BENCH_INSTALLATION);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
