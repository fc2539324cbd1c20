// bleair: the simulated radio. Prints "bleair listening on PORT" once it
// listens; runs until SIGTERM or SIGINT.
//
//   bleair [--port N]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/bleair/Air.h"

namespace {
bleair::Air* gAir = nullptr;
void airStop(int) { if (gAir) gAir->stop(); }
}

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--port") == 0)
            port = std::uint16_t(std::atoi(argv[++i]));
    bleair::Air air(port);
    if (!air.listening()) {
        std::fprintf(stderr, "bleair: cannot listen on port %u\n", unsigned(port));
        return 1;
    }
    gAir = &air;
    std::signal(SIGTERM, airStop);
    std::signal(SIGINT, airStop);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("bleair listening on %u\n", unsigned(air.port()));
    std::fflush(stdout);
    air.run();
    return 0;
}
