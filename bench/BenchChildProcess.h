// A program a benchmark runs beside itself (the BLE air and nodes, plain
// mosquitto_sub): started with fork and exec, its standard output either
// read line by line or thrown away, killed and reaped when the object
// goes, so no benchmark leaves a child behind. Main thread only.
// Header-only.

#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace benchchild {

// A program built beside the benchmarks, under tools/<dir>/ of the build tree.
inline std::string builtTool(const char* dir, const char* name)
{
    auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (self.parent_path() / "tools" / dir / name).string();
}

// The BLE air simulator's programs (bleair, blenode).
inline std::string bleairProgram(const char* name)
{
    return builtTool("bleair", name);
}

enum class Output { Read, Discard };

struct ChildProcess {
    pid_t pid { -1 };
    int out { -1 };
    // The signal that ended it, once wait() said it did not exit normally.
    int signal { 0 };

    // `args[0]` is a path, or a name looked up on PATH. Its standard error
    // goes to `errors` when one is named.
    explicit ChildProcess(std::vector<std::string> args, Output output = Output::Read,
        const std::filesystem::path& errors = {})
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2] { -1, -1 };
        if (output == Output::Read && pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            int to = output == Output::Read ? fds[1] : ::open("/dev/null", O_WRONLY);
            if (to >= 0)
                dup2(to, STDOUT_FILENO);
            if (!errors.empty())
                if (int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600); err >= 0)
                    dup2(err, STDERR_FILENO);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (output == Output::Read) {
            ::close(fds[1]);
            out = fds[0];
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ~ChildProcess()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
    }

    bool started() const { return pid > 0; }

    // One line of its output, without the newline; what came before a
    // 20-second silence or the end.
    std::string line()
    {
        std::string text;
        char c;
        pollfd p { out, POLLIN, 0 };
        while (::poll(&p, 1, 20000) > 0 && ::read(out, &c, 1) == 1 && c != '\n')
            text.push_back(c);
        return text;
    }

    // Asks it to end (SIGTERM) and waits; as wait().
    std::optional<int> terminate()
    {
        if (pid > 0)
            kill(pid, SIGTERM);
        return wait();
    }

    // Waits for it to exit by itself; its exit code, or nullopt when it
    // did not exit normally.
    std::optional<int> wait()
    {
        if (pid <= 0)
            return std::nullopt;
        int status = 0;
        pid_t waited = waitpid(pid, &status, 0);
        pid = -1;
        if (waited < 0 || !WIFEXITED(status)) {
            signal = waited >= 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return std::nullopt;
        }
        return WEXITSTATUS(status);
    }
};

} // namespace benchchild
