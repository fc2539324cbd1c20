#pragma once
// Paths and file operations in the sandbox's Documents and Caches folders,
// for the SDK's caches. Failures come back only as false or 0.
//
//   auto& files = JVSDKFile::sharedInstance();
//   if (auto dir = files.jvsdk_getAtCachePath("panel/abc_1.0"))
//       files.jvsdk_mkdirAtPath(*dir);
//
// Relative paths often carry ids from the cloud, so a relative path that
// would leave its folder ("..", absolute) gives nullopt instead of a path.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSFileManager.h"

class JVSDKFile {
public:
    static JVSDKFile& sharedInstance();

    std::shared_ptr<NSFileManager> fileManager() const;
    void setFileManager(std::shared_ptr<NSFileManager> fileManager);
    // The shared helper's folders follow the data root as it is now: one
    // taken at first use would keep a root the process has left.
    std::string documentPath() const;
    std::string cachePath() const;

    std::optional<std::string> jvsdk_getAtDocumentPath(std::string_view relativePath) const;
    std::optional<std::string> jvsdk_getAtCachePath(std::string_view relativePath) const;

    std::int64_t jvsdk_fileSizeAtPath(const std::string& path) const;
    bool jvsdk_fileExistsAtPath(const std::string& path) const;
    bool jvsdk_fileExistsAtDocumentPath(std::string_view relativePath) const;
    // True when the path exists already; otherwise creates it with its parents.
    bool jvsdk_mkdirAtPath(const std::string& path) const;
    bool jvsdk_delFileAtPath(const std::string& path) const;
    // An empty file, replacing whatever file was there.
    bool jvsdk_createFileAtPath(const std::string& path) const;

    // A file helper over other folders (tests; the shared one uses the sandbox).
    JVSDKFile(std::string documentPath, std::string cachePath);

private:
    struct Sandbox { };
    explicit JVSDKFile(Sandbox) : m_followsSandbox(true) { }

    bool m_followsSandbox { false };
    std::string m_documentPath;
    std::string m_cachePath;
    mutable std::mutex m_lock;
    mutable std::shared_ptr<NSFileManager> m_fileManager;
};
