#pragma once
// spawnProgram: starts another program beside this one without copying
// this process. posix_spawn shares the address space until the exec, where
// fork() copied the page tables of everything this process maps: a
// sanitized test program's heap, quarantine and shadow made each start
// cost 10 to 40 ms of CPU, against half a millisecond.
//
//   ProgramSpawn spawn { { "/usr/sbin/mosquitto", "-c", config } };
//   spawn.outputFile = workDir / "broker.log";
//   spawn.parentDeathSignal = SIGTERM;
//   Result<pid_t> pid = spawnProgram(spawn);   // the caller waits for it
//
// The program gets its arguments as they are, no shell between, this
// process's environment and standard input, and every signal unblocked.
//
// Thread-safety: any thread. A death signal follows the calling thread,
// as the kernel's parent-death signal does.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

struct ProgramSpawn {
    // [0] is the program's path.
    std::vector<std::string> arguments;
    // An open descriptor the program's standard output goes to, or -1.
    int standardOutput { -1 };
    // Set (and no standardOutput): standard output and error are appended
    // to this file, made 0600 if new.
    std::string outputFile;
    // Non-zero: the program gets this signal when the calling thread ends
    // (a test that crashed takes its broker with it). The program then
    // starts through setpriv(1), which sets the signal and execs it.
    int parentDeathSignal { 0 };
};

// The child's pid, or an NSPOSIXErrorDomain error: the program could not
// be started (through setpriv, such a program ends with 126 or 127).
Result<pid_t> spawnProgram(const ProgramSpawn& spawn);
