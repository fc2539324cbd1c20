#include "platform/foundation/NSTask.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/foundation/Dispatch.h"

extern char** environ;

namespace {

struct Running {
    pid_t pid { -1 };
    // Held by the time limit's kill and by the reap: until reaped the
    // program is at least a zombie, so its pid is no one else's.
    std::mutex lock;
    bool reaped { false };
    std::atomic<bool> killed { false };
    std::atomic<bool> answered { false };
    std::function<void(const Result<int>&)> termination;

    void answer(const Result<int>& status)
    {
        if (answered.exchange(true))
            return;
        auto handler = std::move(termination);
        if (handler)
            handler(status);
    }
};

Result<pid_t> spawn(const std::string& executable, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, executable.c_str(), &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0)
        return makeError("NSPOSIXErrorDomain", rc, "cannot start " + executable + ": " + std::strerror(rc));
    return pid;
}

} // namespace

void NSTask::launch(const std::string& executable, const std::vector<std::string>& arguments, double timeLimit,
    std::function<void(const Result<int>&)> termination)
{
    auto running = std::make_shared<Running>();
    running->termination = std::move(termination);
    auto pid = spawn(executable, arguments);
    if (!pid) {
        DispatchQueue::main()->async([running, error = pid.error()] { running->answer(std::unexpected(error)); });
        return;
    }
    running->pid = *pid;
    DispatchQueue::main()->after(timeLimit, [running] {
        std::lock_guard guard(running->lock);
        if (!running->reaped) {
            running->killed = true;
            ::kill(running->pid, SIGKILL);
        }
    });
    // Waiting blocks: a thread of its own, so no shared worker is held for
    // as long as the program runs.
    std::thread([running] {
        // Waits for the end without reaping, so a kill racing the end
        // reaches the zombie, never a process that took the pid since.
        siginfo_t info {};
        int waited;
        do {
            waited = ::waitid(P_PID, id_t(running->pid), &info, WEXITED | WNOWAIT);
        } while (waited < 0 && errno == EINTR);
        int status = 0;
        pid_t got;
        {
            std::lock_guard guard(running->lock);
            do {
                got = ::waitpid(running->pid, &status, 0);
            } while (got < 0 && errno == EINTR);
            running->reaped = true;
        }
        Result<int> result = std::unexpected(NSError(kErrorDomain, kEndedBySignal, "the program ended by a signal"));
        if (got < 0)
            result = makeError("NSPOSIXErrorDomain", errno, "cannot wait for the program");
        else if (running->killed.load())
            result = makeError(kErrorDomain, kTimedOut, "the program ran past its time limit");
        else if (WIFEXITED(status))
            result = WEXITSTATUS(status);
        DispatchQueue::main()->async([running, result] { running->answer(result); });
    }).detach();
}
