#pragma once
// JVLogFileManager: the folder of log files, their names, and which of
// them to keep.
//
// A file is named "<prefix> <yyyy-MM-dd--HH-mm-ss-SSS>.log" after the UTC
// time it was created, so names sort by age and tell their creation date.
// A logger asks for a new file when its current one is full or too old;
// afterwards the oldest files beyond the count or the disk quota are
// deleted, never the file being written.
//
//   JVLogFileManager files(cachesDirectory() + "/Logs", "com.example.app");
//   for (const auto& info : files.sortedLogFileInfos()) ...   // newest first
//
// Thread-safety: every method may be called from any thread; the settings
// are meant to be set before the manager is handed to a logger.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"

struct JVLogFileInfo {
    std::string filePath;
    std::string fileName;
    // Seconds since 1970, from the file's name.
    double creationDate { 0 };
    std::uint64_t fileSize { 0 };
};

class JVLogFileManager {
public:
    static constexpr std::uint64_t kDefaultMaximumFileSize = 10u << 20;
    static constexpr double kDefaultRollingFrequency = 24 * 60 * 60;
    static constexpr unsigned kDefaultMaximumNumberOfLogFiles = 3;
    static constexpr std::uint64_t kDefaultLogFilesDiskQuota = 30u << 20;

    JVLogFileManager(std::string logsDirectory, std::string fileNamePrefix);
    // "Logs" in the caches folder; files named after the bundle identifier,
    // or the process name when the bundle has none.
    static std::shared_ptr<JVLogFileManager> defaultManager();

    const std::string& logsDirectory() const { return m_directory; }
    const std::string& fileNamePrefix() const { return m_prefix; }

    std::uint64_t maximumFileSize() const { return m_maximumFileSize; }
    void setMaximumFileSize(std::uint64_t bytes) { m_maximumFileSize = bytes; }
    // Seconds after which a file is no longer written to.
    double rollingFrequency() const { return m_rollingFrequency; }
    void setRollingFrequency(double seconds) { m_rollingFrequency = seconds; }
    unsigned maximumNumberOfLogFiles() const { return m_maximumNumberOfLogFiles; }
    void setMaximumNumberOfLogFiles(unsigned count) { m_maximumNumberOfLogFiles = count; }
    std::uint64_t logFilesDiskQuota() const { return m_logFilesDiskQuota; }
    void setLogFilesDiskQuota(std::uint64_t bytes) { m_logFilesDiskQuota = bytes; }

    std::string logFileNameForDate(double secondsSince1970) const;
    // The creation date a log file's name tells; nullopt for other names.
    std::optional<double> creationDateOfLogFileName(std::string_view fileName) const;

    // Newest first.
    std::vector<JVLogFileInfo> sortedLogFileInfos() const;
    std::vector<std::string> sortedLogFilePaths() const;

    // An empty file named after the current time (a millisecond later when
    // that name is taken), readable by this user only.
    Result<JVLogFileInfo> createNewLogFile() const;
    // Deletes the oldest files beyond the count, then beyond the quota.
    void deleteOldLogFiles(std::string_view keepPath) const;

private:
    std::string m_directory;
    std::string m_prefix;
    std::uint64_t m_maximumFileSize { kDefaultMaximumFileSize };
    double m_rollingFrequency { kDefaultRollingFrequency };
    unsigned m_maximumNumberOfLogFiles { kDefaultMaximumNumberOfLogFiles };
    std::uint64_t m_logFilesDiskQuota { kDefaultLogFilesDiskQuota };
};
