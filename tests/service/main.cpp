// harmovo-service: the local stand-in for the online service, for
// development. Serves a folder of content on 127.0.0.1 and answers the
// service's requests until interrupted:
//   <root>/*.mp3 (and other audio files)  the free-listen list
//   <root>/lyrics/<singer>/<title>.lrc    lyrics
//   <root>/pictures/<singer>.png|.jpg     artist pictures
// The account's password is enciphered with the installation's key text
// (HARMOVO_INSTALLATION names the configuration), as the program sends it.

#include "app/core/DesBase64.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QString>

#include <taglib/fileref.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes to stderr, apart from the ready line that main prints on stdout. The caller chooses the
// exit code: 0 after --help or -h, 2 after a bad argument.
void usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s [--port N] [--root DIR] [--account NAME:PASSWORD] [--log FILE] [--reply PATH=FILE]...\n"
                 "Serves DIR (default: the current folder) on http://127.0.0.1:N (default 18080, the shipped service address);\n"
                 "the account defaults to demo:demo; --log appends one line per request (method and target);\n"
                 "--reply answers every request to PATH with FILE's bytes as XML (a hostile reply, say).\n",
                 program);
}

// The song's real length, as its tags or its stream give it; 0 when the file
// cannot be read.
int lengthMs(const fs::path &path)
{
    const TagLib::FileRef file(path.c_str());
    // TagLib gives a null reference for a file it can't open or recognise, and may give no audio
    // properties for one it can, so both are checked before the length is read.
    return file.isNull() || !file.audioProperties() ? 0 : file.audioProperties()->lengthInMilliseconds();
}

// Binary mode keeps picture and reply bytes unchanged. A file that can't be opened gives an empty
// string, not an error.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Needs the base URL of a server that is already listening, because each song's address is built
// from it and the port may have been chosen at start.
void loadContent(HarmovoService::ServiceProtocol &protocol, const std::string &baseUrl, const fs::path &root)
{
    // Extensions are compared exactly, case included, so tone.mp3 is listed and tone.MP3 is not.
    static const std::set<std::string> audio = {".mp3", ".m4a", ".flac", ".ogg", ".wav"};
    std::error_code ec;
    std::vector<HarmovoService::Song> songs;
    // With an error code the iterator doesn't throw when the folder can't be opened; it starts at
    // its end and the loop is skipped. The lyrics and pictures folders are optional for the same
    // reason.
    for (const auto &entry : fs::directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || !audio.count(entry.path().extension().string()))
            continue;
        HarmovoService::Song song;
        // Ids count accepted songs from 1, so skipped files leave no gaps. They follow the
        // directory order, which the file system decides.
        song.libId = std::to_string(songs.size() + 1);
        song.title = entry.path().stem().string();
        song.artist = "Harmovo";
        // This address resolves because main serves the same root under "/".
        song.src = baseUrl + "/" + entry.path().filename().string();
        song.lengthMs = lengthMs(entry.path());
        songs.push_back(song);
    }
    protocol.setSongs(songs);

    for (const auto &singer : fs::directory_iterator(root / "lyrics", ec)) {
        std::error_code inner;
        // A plain file lying directly in lyrics fails to open as a folder and is passed over.
        for (const auto &file : fs::directory_iterator(singer.path(), inner)) {
            if (file.path().extension() == ".lrc")
                protocol.addLyrics(singer.path().filename().string(), file.path().stem().string(),
                                   readFile(file.path()));
        }
    }
    for (const auto &file : fs::directory_iterator(root / "pictures", ec)) {
        const std::string ext = file.path().extension().string();
        if (ext == ".png" || ext == ".jpg")
            protocol.addPicture(file.path().stem().string(), readFile(file.path()),
                                ext == ".png" ? "image/png" : "image/jpeg");
    }
}

} // namespace

int main(int argc, char **argv)
{
    int port = 18080; // the shipped installation's service address
    std::string root = ".";
    std::string account = "demo:demo";
    std::string logFile;
    std::vector<std::pair<std::string, std::string>> fixedReplies;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char *end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // The end pointer catches trailing text such as "80x", and the range check also
            // catches values that overflow, which strtol clamps. Port 0 is accepted and lets the
            // system pick a free one.
            if (*end != '\0' || value < 0 || value > 65535) {
                usage(argv[0]);
                return 2;
            }
            port = static_cast<int>(value);
        } else if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--account" && i + 1 < argc) {
            account = argv[++i];
        } else if (arg == "--log" && i + 1 < argc) {
            logFile = argv[++i];
        } else if (arg == "--reply" && i + 1 < argc) {
            const std::string fixed = argv[++i];
            // The first '=' divides path from file, so the file name may contain more of them.
            // Checking for npos first also covers an empty argument before fixed[0] is looked at.
            const size_t equals = fixed.find('=');
            if (equals == std::string::npos || fixed[0] != '/' || !fs::is_regular_file(fixed.substr(equals + 1))) {
                usage(argv[0]);
                return 2;
            }
            fixedReplies.emplace_back(fixed.substr(0, equals), fixed.substr(equals + 1));
        } else {
            usage(argv[0]);
            // An option missing its value lands here too, since its branch requires a following
            // argument.
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    // The first colon ends the name: "ann:a:b" gives the name ann and the password a:b. An empty
    // name is refused, an empty password is not.
    const size_t colon = account.find(':');
    if (colon == std::string::npos || colon == 0) {
        usage(argv[0]);
        return 2;
    }

    // Wait for the end signal in this thread; the server's threads never see it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before start(): new threads inherit this mask, and sigwait needs the signals
    // blocked to receive them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    HarmovoService::TestService service;
    HarmovoService::ServiceProtocol protocol(service);
    service.serveDirectory("/", root);
    service.setLogFile(logFile);
    if (!service.start(port)) {
        std::fprintf(stderr, "harmovo-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    HarmovoService::Account demo;
    demo.loginName = account.substr(0, colon);
    demo.passwordCipher =
        DesBase64::PlainText2CipherText(QString::fromStdString(account.substr(colon + 1))).toStdString();
    demo.nickName = demo.loginName;
    demo.userId = "1001";
    protocol.addAccount(demo);
    // Follows start() because baseUrl() has to name the real port.
    loadContent(protocol, service.baseUrl(), root);
    for (const auto &fixed : fixedReplies)
        protocol.setReply(fixed.first, HarmovoService::ServiceProtocol::xmlReply(readFile(fixed.second)));

    std::printf("%s serving %s\n", service.baseUrl().c_str(), root.c_str());
    // Into a pipe, stdout is buffered, so without the flush a parent process waiting for this line
    // would not see it. It is printed once the content is loaded, so it also marks the service as
    // ready.
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    service.stop();
    return 0;
}
