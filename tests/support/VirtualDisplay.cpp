/*
 * Spawns an Xvfb child with the write end of a pipe as its -displayfd, reads the display number
 * back from the other end and exports it as DISPLAY for this process. The child's pid and the
 * display name live in one function-local static, so a later call returns the stored name, and the
 * static's destructor terminates and reaps the child at normal exit.
 */
#include "tests/support/VirtualDisplay.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

struct Xvfb {
    pid_t pid { -1 };
    std::optional<std::string> display;

    ~Xvfb()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Xvfb& server()
{
    static Xvfb xvfb;
    return xvfb;
}

} // namespace

std::optional<std::string> startVirtualDisplay()
{
    auto& xvfb = server();
    if (xvfb.display)
        return xvfb.display;
    int ready[2];
    if (pipe(ready) != 0)
        return std::nullopt;
    std::string fd = std::to_string(ready[1]);
    std::vector<std::string> args { "Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1280x1024x24" };
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: read() sees an end of file only once no writer
    // is left, so an Xvfb that died early would leave the loop below waiting.
    close(ready[1]);
    if (failed != 0) {
        close(ready[0]);
        return std::nullopt;
    }
    xvfb.pid = pid;
    // Xvfb writes the display number once it accepts clients; an end of
    // file first means it gave up.
    std::string number;
    char c = 0;
    for (;;) {
        ssize_t n = read(ready[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty())
        return std::nullopt;
    xvfb.display = ":" + number;
    setenv("DISPLAY", xvfb.display->c_str(), 1);
    // Toolkits that prefer Wayland would otherwise open their windows on the desktop's own
    // session.
    unsetenv("WAYLAND_DISPLAY");
    return xvfb.display;
}

} // namespace testsupport
