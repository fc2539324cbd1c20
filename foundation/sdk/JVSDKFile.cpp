/*
 * Resolves relative paths against a Documents and a Caches folder and runs file operations through
 * one replaceable file manager, reducing its results to a bool or a size. The two halves meet in
 * the caller: the calls taking a relative path join it to a folder, and the resulting full path
 * goes to the AtPath calls, which take any path as it is given. Empty paths are turned away before
 * they reach the file manager, except in the size lookup.
 */
#include "foundation/sdk/JVSDKFile.h"

#include "platform/foundation/SandboxPaths.h"

JVSDKFile::JVSDKFile(std::string documentPath, std::string cachePath)
    : m_documentPath(std::move(documentPath))
    , m_cachePath(std::move(cachePath))
{
}

JVSDKFile& JVSDKFile::sharedInstance()
{
    // The tag selects the private constructor, which leaves both stored paths empty because the
    // getters then ask the sandbox on each call.
    static JVSDKFile files { Sandbox {} };
    return files;
}

std::string JVSDKFile::documentPath() const
{
    return m_followsSandbox ? documentsDirectory() : m_documentPath;
}

std::string JVSDKFile::cachePath() const
{
    return m_followsSandbox ? cachesDirectory() : m_cachePath;
}

std::shared_ptr<NSFileManager> JVSDKFile::fileManager() const
{
    // The lock covers the lazy fetch as well as the read. Returning a shared_ptr copy lets a
    // running operation finish on its manager even if another thread replaces it meanwhile.
    std::lock_guard guard(m_lock);
    if (!m_fileManager)
        m_fileManager = NSFileManager::defaultManager();
    return m_fileManager;
}

// Setting null brings the default manager back at the next fileManager() call.
void JVSDKFile::setFileManager(std::shared_ptr<NSFileManager> fileManager)
{
    std::lock_guard guard(m_lock);
    m_fileManager = std::move(fileManager);
}

std::optional<std::string> JVSDKFile::jvsdk_getAtDocumentPath(std::string_view relativePath) const
{
    return safeJoin(documentPath(), relativePath);
}

std::optional<std::string> JVSDKFile::jvsdk_getAtCachePath(std::string_view relativePath) const
{
    return safeJoin(cachePath(), relativePath);
}

std::int64_t JVSDKFile::jvsdk_fileSizeAtPath(const std::string& path) const
{
    auto attributes = fileManager()->attributesOfItemAtPath(path);
    // 0 means either an empty file or a failed attribute lookup; callers that must tell them apart
    // need the existence check.
    return attributes ? std::int64_t(attributes->fileSize) : 0;
}

bool JVSDKFile::jvsdk_fileExistsAtPath(const std::string& path) const
{
    return !path.empty() && fileManager()->fileExistsAtPath(path);
}

bool JVSDKFile::jvsdk_fileExistsAtDocumentPath(std::string_view relativePath) const
{
    auto path = jvsdk_getAtDocumentPath(relativePath);
    return path && jvsdk_fileExistsAtPath(*path);
}

bool JVSDKFile::jvsdk_mkdirAtPath(const std::string& path) const
{
    if (path.empty())
        return false;
    if (jvsdk_fileExistsAtPath(path))
        return true;
    return fileManager()->createDirectoryAtPath(path, true).has_value();
}

bool JVSDKFile::jvsdk_delFileAtPath(const std::string& path) const
{
    return !path.empty() && fileManager()->removeItemAtPath(path).has_value();
}

bool JVSDKFile::jvsdk_createFileAtPath(const std::string& path) const
{
    return !path.empty() && fileManager()->createFileAtPath(path, Bytes {});
}
