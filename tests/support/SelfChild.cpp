/*
 * Runs one gtest test of the current executable in a new process and collects how it ended.
 * startSelf prepares the arguments, environment and output descriptor in the parent, then spawns
 * /proc/self/exe; its pid goes to waitChild, which reaps the child and returns the raw wait
 * status.
 */
#include "tests/support/SelfChild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace testsupport {

pid_t startSelf(const std::string& test, const std::vector<std::string>& extraEnv, int stdoutFd)
{
    // The match includes the '=', so "JV_X=1" replaces an inherited "JV_X=0" but keeps "JV_XY=0".
    auto replaced = [&](std::string_view entry) {
        for (const auto& extra : extraEnv) {
            auto eq = extra.find('=');
            if (eq != std::string::npos && entry.starts_with(std::string_view(extra).substr(0, eq + 1)))
                return true;
        }
        return false;
    };
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e))
            env.emplace_back(*e);
    // These pointers reach into the strings of env, so env must be complete first: growing it
    // later could move them.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + test;
    // Once, whatever GTEST_REPEAT the parent runs under: a child that ran
    // its test again met what its first run left in the process.
    const char* argv[] = { "child", filter.c_str(), "--gtest_also_run_disabled_tests", "--gtest_brief=1",
        "--gtest_repeat=1", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int waitChild(pid_t pid)
{
    // A failed start stops here, since waitpid(-1) would reap some other child.
    if (pid <= 0)
        return -1;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
    return done == pid ? status : -1;
}

} // namespace testsupport
