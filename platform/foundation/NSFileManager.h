#pragma once
// NSFileManager: the file operations the app uses, over std::filesystem, with
// the platform's answers (a bool or a Status naming the path and the cause)
// instead of exceptions.
//
//   auto fm = NSFileManager::defaultManager();
//   if (!fm->fileExistsAtPath(dir)) fm->createDirectoryAtPath(dir, true);
//   NSFileManager::writeAtomically(dir + "/state.json", bytes);
//
// writeAtomically() is how every persisted file is replaced: the bytes go to
// a temporary file in the same folder, which is flushed to disk and then
// renamed over the target, so a crash leaves either the old file or the new
// one, never a torn one.
//
// Thread-safety: every call is safe from any thread; two writers of one file
// must agree on a lock of their own (see NSUserDefaults).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSError.h"

struct NSFileAttributes {
    std::uint64_t fileSize { 0 };
    NSDate modificationDate;
    bool isDirectory { false };
    bool isSymbolicLink { false };
};

class NSFileManager {
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    // The platform's file error codes.
    static constexpr long kFileNoSuchFileError = 4;
    static constexpr long kFileReadUnknownError = 256;
    static constexpr long kFileWriteUnknownError = 512;
    static constexpr long kFileWriteFileExistsError = 516;
    // The disk (or the user's quota) is full.
    static constexpr long kFileWriteOutOfSpaceError = 640;
    static bool isOutOfSpace(const NSError& error)
    {
        return error.domain() == kErrorDomain && error.code() == kFileWriteOutOfSpaceError;
    }

    static std::shared_ptr<NSFileManager> defaultManager();

    bool fileExistsAtPath(const std::string& path) const;
    bool fileExistsAtPath(const std::string& path, bool& isDirectory) const;

    // Fails when the folder exists already only if `withIntermediateDirectories`
    // is false, as the platform does.
    Status createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) const;
    // Writes `contents` atomically, replacing any file there.
    bool createFileAtPath(const std::string& path, const Bytes& contents) const;
    std::optional<Bytes> contentsAtPath(const std::string& path) const;
    // Removes a file, or a folder with everything in it.
    Status removeItemAtPath(const std::string& path) const;
    // Both fail when something exists at `toPath` already.
    Status moveItemAtPath(const std::string& fromPath, const std::string& toPath) const;
    Status copyItemAtPath(const std::string& fromPath, const std::string& toPath) const;
    // Names in the folder, sorted, without "." and "..".
    Result<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path) const;
    Result<NSFileAttributes> attributesOfItemAtPath(const std::string& path) const;

    // The app group's shared container under the data root, created on first
    // use; nullopt for an id that is not a valid group id.
    std::optional<std::string> containerURLForSecurityApplicationGroupIdentifier(const std::string& groupId) const;

    struct AtomicWriteOptions {
        // Called once half the bytes are in the temporary file; lets a test
        // stand in for a writer that dies half-way.
        std::function<void()> afterPartialWrite;
        // File mode of the new file.
        unsigned mode { 0600 };
    };
    // The bytes go first to a new file of a random name beside the target
    // (".<name>.tmp.<pid>.<random>"), made with O_EXCL|O_NOFOLLOW so a file
    // or link planted there is never written through, then renamed over it.
    static Status writeAtomically(const std::string& path, const Bytes& data, const AtomicWriteOptions& options);
    // Removes the temporary files writers of `path` left when they died
    // half-way. Only for writers that hold a common lock while they write.
    static void removeLeftoverTemporaries(const std::string& path);
    static Status writeAtomically(const std::string& path, const Bytes& data)
    {
        return writeAtomically(path, data, AtomicWriteOptions {});
    }
};
