#pragma once
// ProcessLockFile: one process at a time holds a file's exclusive lock
// (flock), for as long as it keeps the object; the lock ends with the
// process however it ends, so a crash leaves nothing to clean up. The
// holder writes its process id into the file, so a process that cannot
// take the lock can say which one holds it.
//
//   auto lock = ProcessLockFile::take(root / "Instance/app.lock");
//   if (!lock && lock.error().code() == ProcessLockFile::kHeldElsewhere)
//       say("held by process", ProcessLockFile::holder(root / "Instance/app.lock"));
//
// The descriptor is closed on exec, so a program the holder starts does not
// hold the lock on after it.
//
// Thread-safety: take and holder from any thread.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/NSError.h"

class ProcessLockFile {
public:
    static constexpr const char* kErrorDomain = "ProcessLockFile";
    enum Code : int { kHeldElsewhere = 1, kFailed = 2 };

    // The file is made (owner-only) when missing; its folder must exist.
    static Result<std::unique_ptr<ProcessLockFile>> take(const std::filesystem::path& path);
    // The process the file names, while one of that id lives; nullopt when
    // the file names none (a holder between its lock and its write).
    static std::optional<pid_t> holder(const std::filesystem::path& path);

    ~ProcessLockFile();
    ProcessLockFile(const ProcessLockFile&) = delete;
    ProcessLockFile& operator=(const ProcessLockFile&) = delete;

private:
    explicit ProcessLockFile(int fd) : m_fd(fd) { }
    int m_fd { -1 };
};
