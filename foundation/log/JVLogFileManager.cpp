/*
 * Names, lists, creates and prunes the log files of one directory. The file name carries the
 * creation time, so the listing reads dates from names and skips whatever does not match the
 * prefix and pattern. Pruning works from that same listing, so unrelated files in the directory
 * are neither counted nor deleted. Nothing is cached: each call reads the directory again.
 */
#include "foundation/log/JVLogFileManager.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".log";
// "yyyy-MM-dd--HH-mm-ss-SSS"
constexpr std::size_t kDateLength = 24;

// Reads a fixed run of decimal digits without checking the length; the caller must make sure that
// pos + digits lies within the text.
bool readNumber(std::string_view text, std::size_t pos, std::size_t digits, int& out)
{
    out = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

JVLogFileManager::JVLogFileManager(std::string logsDirectory, std::string fileNamePrefix)
    : m_directory(std::move(logsDirectory))
    , m_prefix(std::move(fileNamePrefix))
{
}

std::shared_ptr<JVLogFileManager> JVLogFileManager::defaultManager()
{
    std::string prefix = NSBundle::mainBundle()->bundleIdentifier();
    if (prefix.empty())
        prefix = ProcessInfo::processInfo()->processName();
    // The prefix becomes part of a file name, so one that is not a safe path component is
    // replaced.
    if (!isSafePathComponent(prefix))
        prefix = "log";
    return std::make_shared<JVLogFileManager>(cachesDirectory() + "/Logs", prefix);
}

std::string JVLogFileManager::logFileNameForDate(double secondsSince1970) const
{
    using namespace std::chrono;
    // Rounded down to the millisecond and split as UTC, so names do not shift with the time zone.
    // With prefix "app", 1.5 gives "app 1970-01-01--00-00-01-500.log".
    auto ms = sys_time<milliseconds>(milliseconds(std::int64_t(std::floor(secondsSince1970 * 1000))));
    auto day = floor<days>(ms);
    year_month_day ymd { day };
    hh_mm_ss<milliseconds> tod { ms - day };
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u--%02d-%02d-%02d-%03d", int(ymd.year()), unsigned(ymd.month()),
        unsigned(ymd.day()), int(tod.hours().count()), int(tod.minutes().count()), int(tod.seconds().count()),
        int(tod.subseconds().count()));
    return m_prefix + " " + date + std::string(kExtension);
}

std::optional<double> JVLogFileManager::creationDateOfLogFileName(std::string_view name) const
{
    // The exact length is tested first, which makes the fixed offsets below valid. For prefix
    // "app" it is 3 + 1 + 24 + 4 = 32.
    if (name.size() != m_prefix.size() + 1 + kDateLength + kExtension.size() || !name.starts_with(m_prefix)
        || name[m_prefix.size()] != ' ' || !name.ends_with(kExtension))
        return std::nullopt;
    std::string_view d = name.substr(m_prefix.size() + 1, kDateLength);
    int y, mo, day, h, mi, s, ms;
    if (d[4] != '-' || d[7] != '-' || d.substr(10, 2) != "--" || d[14] != '-' || d[17] != '-' || d[20] != '-'
        || !readNumber(d, 0, 4, y) || !readNumber(d, 5, 2, mo) || !readNumber(d, 8, 2, day) || !readNumber(d, 12, 2, h)
        || !readNumber(d, 15, 2, mi) || !readNumber(d, 18, 2, s) || !readNumber(d, 21, 3, ms))
        return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd { year(y), month(unsigned(mo)), std::chrono::day(unsigned(day)) };
    // The digits alone would admit dates such as 30 February; ok() refuses them.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // Days since 1970 become seconds, the reverse of the naming, again in UTC.
    auto seconds = sys_days(ymd).time_since_epoch().count() * 86400.0 + h * 3600 + mi * 60 + s;
    return seconds + ms / 1000.0;
}

std::vector<JVLogFileInfo> JVLogFileManager::sortedLogFileInfos() const
{
    std::vector<JVLogFileInfo> infos;
    std::error_code ec;
    // With the error code form, a directory that is missing or cannot be opened gives an empty
    // list instead of an exception.
    for (const auto& entry : fs::directory_iterator(m_directory, ec)) {
        std::string name = entry.path().filename().string();
        auto created = creationDateOfLogFileName(name);
        if (!created || !entry.is_regular_file(ec))
            continue;
        auto size = entry.file_size(ec);
        // A size that cannot be read counts as 0, so the file stays in the list.
        infos.push_back({ entry.path().string(), name, *created, ec ? 0 : std::uint64_t(size) });
    }
    // Newest first: the file sink takes the front for reuse and pruning walks from the back. Equal
    // dates fall back to the name, which keeps the order definite.
    std::sort(infos.begin(), infos.end(), [](const JVLogFileInfo& a, const JVLogFileInfo& b) {
        return a.creationDate != b.creationDate ? a.creationDate > b.creationDate : a.fileName > b.fileName;
    });
    return infos;
}

std::vector<std::string> JVLogFileManager::sortedLogFilePaths() const
{
    std::vector<std::string> paths;
    for (auto& info : sortedLogFileInfos())
        paths.push_back(std::move(info.filePath));
    return paths;
}

Result<JVLogFileInfo> JVLogFileManager::createNewLogFile() const
{
    std::error_code ec;
    fs::create_directories(m_directory, ec);
    // Cut to whole milliseconds, the precision of the file name.
    double now = std::floor(Clock::current().wallNow() * 1000) / 1000;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Each taken name moves the next try one millisecond on, so the creation date may lie up
        // to 999 ms ahead of the clock.
        double created = now + attempt / 1000.0;
        std::string name = logFileNameForDate(created);
        std::string path = m_directory + "/" + name;
        // "x": never reuse a name another writer just took.
        std::FILE* f = std::fopen(path.c_str(), "wbx");
        if (!f) {
            // Only a name that already exists is worth another try; other failures, such as a
            // directory that cannot be written, would repeat.
            if (fs::exists(path, ec))
                continue;
            return makeError("JVLogFileManagerErrorDomain", errno, "cannot create log file " + path);
        }
        // The file is made just to claim its name; the caller opens it again by path to write.
        std::fclose(f);
        // Leaves reading and writing to the owner alone. A failure goes to ec and does not stop
        // the file from being returned.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        return JVLogFileInfo { path, name, created, 0 };
    }
    return makeError("JVLogFileManagerErrorDomain", EEXIST, "no free log file name in " + m_directory);
}

void JVLogFileManager::deleteOldLogFiles(std::string_view keepPath) const
{
    auto infos = sortedLogFileInfos();
    std::uint64_t total = 0;
    for (const auto& info : infos)
        total += info.fileSize;
    std::size_t count = infos.size();
    std::error_code ec;
    // Oldest first.
    for (auto it = infos.rbegin(); it != infos.rend(); ++it) {
        // A limit of 0 switches that check off. With a limit of 5 and 7 files, the two oldest go,
        // unless the quota asks for more.
        bool overCount = m_maximumNumberOfLogFiles > 0 && count > m_maximumNumberOfLogFiles;
        bool overQuota = m_logFilesDiskQuota > 0 && total > m_logFilesDiskQuota;
        if (!overCount && !overQuota)
            break;
        // The kept file still counts towards both totals, so newer files may be deleted in its
        // place.
        if (it->filePath == keepPath)
            continue;
        // The totals fall only when a file was really removed; after a failure the loop goes on to
        // the next newer file.
        if (fs::remove(it->filePath, ec)) {
            --count;
            total -= it->fileSize;
        }
    }
}
