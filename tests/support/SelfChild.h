#pragma once
// This test program started again as a child that runs one of its own
// (usually DISABLED_) tests: a real process to kill, end or race. Its
// arguments and environment are made before it starts, as a forked child
// of a program with threads that allocated could wait forever on a heap
// lock another thread held at the fork.
//
//   pid_t pid = testsupport::startSelf("Suite.DISABLED_Child", { "JV_X=1" });
//   int status = testsupport::waitChild(pid);   // as waitpid gives it

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The child's pid, or -1. `extraEnv` ("NAME=value") adds to or replaces
// this program's environment; `stdoutFd` >= 0 becomes the child's output.
pid_t startSelf(const std::string& test, const std::vector<std::string>& extraEnv = {}, int stdoutFd = -1);

// Waits for `pid` to end; its wait status, or -1 when there is none.
int waitChild(pid_t pid);

// Both: the wait status of the child run of `test`.
inline int runSelf(const std::string& test, const std::vector<std::string>& extraEnv = {})
{
    return waitChild(startSelf(test, extraEnv));
}

} // namespace testsupport
