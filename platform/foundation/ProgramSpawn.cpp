/*
 * Builds an argument vector, describes the child's output and signal mask in posix_spawn's two
 * objects, then starts it and returns the pid without waiting. Invalid requests are refused before
 * those objects exist, so the early returns have nothing to destroy.
 */
#include "platform/foundation/ProgramSpawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

constexpr const char* kPOSIXDomain = "NSPOSIXErrorDomain";

} // namespace

Result<pid_t> spawnProgram(const ProgramSpawn& spawn)
{
    if (spawn.arguments.empty() || spawn.arguments[0].empty())
        return makeError(kPOSIXDomain, EINVAL, "no program to start");
    std::vector<std::string> arguments;
    if (spawn.parentDeathSignal != 0) {
        const char* name = sigabbrev_np(spawn.parentDeathSignal);
        if (!name)
            return makeError(kPOSIXDomain, EINVAL, "no such signal");
        // For SIGTERM the name is "TERM", giving setpriv --pdeathsig TERM -- program args; the
        // "--" stops setpriv from reading the program's own options.
        arguments = { kSetpriv, "--pdeathsig", name, "--" };
    }
    arguments.insert(arguments.end(), spawn.arguments.begin(), spawn.arguments.end());
    // These pointers borrow from the strings in arguments, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (spawn.standardOutput >= 0) {
        posix_spawn_file_actions_adddup2(&files, spawn.standardOutput, STDOUT_FILENO);
    } else if (!spawn.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, spawn.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Runs after the open, so both streams share one file description.
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    int failed = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
        return makeError(kPOSIXDomain, failed, "cannot start " + spawn.arguments[0] + ": " + std::strerror(failed));
    return pid;
}
