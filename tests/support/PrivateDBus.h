#pragma once
// A D-Bus daemon of a test's own, on a socket in the test's folder, with
// the installed session configuration; stopped when the object goes.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// A bus of its own: dbus-daemon forks once it listens and prints its
// address and pid (reading them waits for that; no sleeping).
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder)
    {
        // The installed session configuration, listening in the test's folder.
        std::string command = "dbus-daemon --session --fork --print-address=1 --print-pid=1 --address=unix:path="
            + (folder / "bus").string();
        FILE* out = ::popen(command.c_str(), "r");
        if (!out)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, out))
            address = std::string(line).substr(0, std::string(line).find('\n'));
        if (std::fgets(line, sizeof line, out))
            pid = std::atoi(line);
        ::pclose(out);
    }
    ~PrivateBus()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    std::string address;
    int pid { 0 };
};

} // namespace testsupport
