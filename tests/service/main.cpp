// harmovo-service: the local stand-in for the online service, for
// development. Serves a folder of content on 127.0.0.1 until interrupted.

#include "tests/service/TestService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage(const char *program)
{
    std::fprintf(stderr, "usage: %s [--port N] [--root DIR]\n"
                         "Serves DIR (default: the current folder) on http://127.0.0.1:N (default 8088).\n",
                 program);
}

} // namespace

int main(int argc, char **argv)
{
    int port = 8088;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char *end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535) {
                usage(argv[0]);
                return 2;
            }
            port = static_cast<int>(value);
        } else if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            usage(argv[0]);
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // Wait for the end signal in this thread; the server's threads never see it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    HarmovoService::TestService service;
    service.serveDirectory("/", root);
    if (!service.start(port)) {
        std::fprintf(stderr, "harmovo-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s serving %s\n", service.baseUrl().c_str(), root.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    service.stop();
    return 0;
}
