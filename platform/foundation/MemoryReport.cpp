/*
 * Builds a snapshot of this process's memory from /proc and the allocator. now() gathers the parts
 * one after another on the calling thread: size lines from the status text, allocator figures, the
 * smaps text summed by mapping name, the holders' own measures, and the process tree below this
 * one. What cannot be read from /proc counts as zero, empty or absent rather than failing the
 * report. Sizes stay in bytes until toValue() rounds them to kilobytes.
 */
#include "platform/foundation/MemoryReport.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// A /proc file's text, empty or cut short when it cannot be read: a
// process that ends between the listing and the read answers ESRCH, which
// a file stream would throw.
std::string readText(const std::string& path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal can interrupt read() before it has any data; trying again keeps that from being
        // taken for the end of the file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    close(fd);
    return text;
}

// A file's text in pages of its own, outside the allocator: the smaps text
// runs to megabytes, and the allocator, once such a block is freed, keeps
// later blocks of that size in its heap, resident after they are freed.
class PagesText {
public:
    explicit PagesText(const char* path)
    {
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        for (;;) {
            // Both start at zero, so the first pass maps a block before any read. When no larger
            // block can be had, the text read so far is kept.
            if (m_size == m_capacity && !grow())
                break;
            ssize_t got = read(fd, m_data + m_size, m_capacity - m_size);
            if (got <= 0)
                break;
            m_size += std::size_t(got);
        }
        close(fd);
    }
    ~PagesText()
    {
        if (m_data)
            munmap(m_data, m_capacity);
    }
    PagesText(const PagesText&) = delete;
    PagesText& operator=(const PagesText&) = delete;

    std::string_view text() const { return { m_data, m_size }; }

private:
    bool grow()
    {
        // Maps 1 MiB at first, then double the last capacity. The old pages are released only
        // after their text is copied, and a failed mmap leaves the pointer and sizes as they were.
        std::size_t capacity = m_capacity ? m_capacity * 2 : std::size_t(1) << 20;
        void* data = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED)
            return false;
        if (m_data) {
            std::memcpy(data, m_data, m_size);
            munmap(m_data, m_capacity);
        }
        m_data = static_cast<char*>(data);
        m_capacity = capacity;
        return true;
    }

    char* m_data { nullptr };
    std::size_t m_size { 0 };
    std::size_t m_capacity { 0 };
};

// A "Field:   1234 kB" line of a /proc/<pid>/status, in bytes.
std::uint64_t statusBytes(const std::string& status, std::string_view field)
{
    // Reading the number skips the padding and stops at the unit: "VmRSS:   1234 kB" gives 1234 *
    // 1024 = 1263616. A missing field gives 0.
    auto at = status.find(field);
    if (at == std::string::npos)
        return 0;
    std::istringstream in(status.substr(at + field.size()));
    std::uint64_t kb = 0;
    in >> kb;
    return kb * 1024;
}

std::uint64_t residentOf(const std::string& status) { return statusBytes(status, "VmRSS:"); }

// The name a mapping's path is counted under.
std::string mappingName(std::string_view path)
{
    if (path.empty())
        return "anonymous";
    if (path == "[heap]")
        return "malloc heap";
    if (path.starts_with("[stack"))
        return "stacks";
    // The 7 characters dropped are "[anon:" and the closing bracket: "[anon:cache]" has 12, so 5
    // are taken from position 6, giving "cache".
    if (path.starts_with("[anon:"))
        return std::string(path.substr(6, path.size() > 7 ? path.size() - 7 : 0));
    if (path.starts_with("["))
        return std::string(path);
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A file deleted while mapped (a shared-memory buffer) keeps its name.
    if (auto deleted = name.find(" (deleted)"); deleted != std::string_view::npos)
        name = name.substr(0, deleted);
    return std::string(name);
}

bool isMappingHeader(std::string_view line)
{
    // "7f12-7f34 r-xp 00000000 08:01 1234   /usr/lib/x.so": an address range first.
    auto dash = line.find('-');
    auto space = line.find(' ');
    // A line like "Rss: 4 kB" has no dash and fails here. The dash must also have something before
    // it, since all_of on an empty range is true.
    if (dash == std::string_view::npos || space == std::string_view::npos || dash > space || dash == 0)
        return false;
    return std::all_of(line.begin(), line.begin() + std::ptrdiff_t(dash),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The path field of a header line: what follows the fifth field.
std::string_view headerPath(std::string_view line)
{
    // Steps over range, permissions, offset, device and inode. An anonymous map ends there and
    // gives an empty view, which mappingName() calls "anonymous"; a path with spaces is returned
    // whole.
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            return {};
        at = line.find(' ', at);
        if (at == std::string_view::npos)
            return {};
    }
    at = line.find_first_not_of(' ', at);
    return at == std::string_view::npos ? std::string_view {} : line.substr(at);
}

// pid -> parent pid, of every process now running.
std::map<int, int> parents()
{
    std::map<int, int> out;
    DIR* dir = opendir("/proc");
    if (!dir)
        return out;
    while (auto* entry = readdir(dir)) {
        int pid = 0;
        auto name = std::string_view(entry->d_name);
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc() || pid <= 0)
            continue;
        std::string stat = readText("/proc/" + std::string(name) + "/stat");
        // The name in parentheses may hold spaces; the state and parent follow the last ')'.
        auto close = stat.rfind(')');
        // A process that ended since the listing leaves an empty text and is left out here. For
        // "12 (a) b) S 7" the last ')' follows b, giving state S and parent 7.
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        int parent = 0;
        fields >> state >> parent;
        out[pid] = parent;
    }
    closedir(dir);
    return out;
}

std::vector<MemoryReport::Program> descendantsOf(int root)
{
    auto parentOf = parents();
    std::set<int> family { root };
    // Parents have smaller ids than their children only most of the time, so go until nothing joins.
    for (bool grew = true; grew;) {
        grew = false;
        // With root 40, pid 50 a child of 90 and 90 a child of 40, the first pass meets 50 too
        // early and adds only 90, the second adds 50, and the third adds nothing and ends the
        // loop.
        for (const auto& [pid, parent] : parentOf)
            if (family.count(parent) && family.insert(pid).second)
                grew = true;
    }
    std::vector<MemoryReport::Program> out;
    for (int pid : family) {
        if (pid == root)
            continue;
        std::string base = "/proc/" + std::to_string(pid);
        std::string name = readText(base + "/comm");
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        out.push_back({ pid, name, residentOf(readText(base + "/status")) });
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::uint64_t>> MemoryReport::groupMappings(std::string_view smaps, std::size_t largest)
{
    // Mappings with the same name add up: pieces of 8 kB and 4 kB under "libx.so" make one entry
    // of 12288 bytes. Files of the same name in different folders share an entry too.
    std::map<std::string, std::uint64_t> sums;
    std::string current;
    bool inMapping = false;
    std::size_t at = 0;
    while (at < smaps.size()) {
        auto end = smaps.find('\n', at);
        std::string_view line = smaps.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? smaps.size() : end + 1;
        if (isMappingHeader(line)) {
            current = mappingName(headerPath(line));
            inMapping = true;
        } else if (inMapping && line.starts_with("Rss:")) {
            std::uint64_t kb = 0;
            auto digits = line.find_first_of("0123456789");
            if (digits != std::string_view::npos)
                std::from_chars(line.data() + digits, line.data() + line.size(), kb);
            sums[current] += kb * 1024;
        }
    }
    std::vector<std::pair<std::string, std::uint64_t>> out(sums.begin(), sums.end());
    // The map hands over its entries in name order and the stable sort keeps that among equal
    // sizes. Cutting comes after sorting, so the smallest go.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (out.size() > largest)
        out.resize(largest);
    return out;
}

MemoryReport MemoryReport::now()
{
    MemoryReport report;
    std::string status = readText("/proc/self/status");
    report.resident = residentOf(status);
    report.residentAnonymous = statusBytes(status, "RssAnon:");
    report.residentFiles = statusBytes(status, "RssFile:");
    struct mallinfo2 info = mallinfo2();
    // Blocks the allocator maps on their own are counted in hblkhd, not in uordblks, so both are
    // needed.
    report.mallocInUse = info.uordblks + info.hblkhd;
    report.mallocFree = info.fordblks;
    // The temporary pages live until this statement ends; the result holds its own strings, so
    // nothing points into them afterwards.
    report.mappings = groupMappings(PagesText("/proc/self/smaps").text(), kLargest);
    report.holders = MemoryHolders::measure();
    report.descendants = descendantsOf(int(getpid()));
    return report;
}

Value MemoryReport::toValue() const
{
    // Rounds to the nearest kilobyte: 1535 bytes give 2047 / 1024 = 1, and 1536 give 2048 / 1024 =
    // 2.
    auto kb = [](std::uint64_t bytes) { return Value(std::int64_t((bytes + 512) / 1024)); };
    Value mapped = Value::dict();
    for (const auto& [name, bytes] : mappings)
        mapped.set(name, kb(bytes));
    Value held = Value::dict();
    for (const auto& [name, h] : holders)
        held.set(name, Value::dict({ { "kB", kb(h.bytes) }, { "items", std::int64_t(h.items) } }));
    Value programs = Value::array();
    for (const auto& p : descendants)
        programs.append(Value::dict({ { "pid", p.pid }, { "name", p.name }, { "residentKB", kb(p.resident) } }));
    return Value::dict({ { "residentKB", kb(resident) }, { "residentAnonymousKB", kb(residentAnonymous) },
        { "residentFilesKB", kb(residentFiles) }, { "mallocInUseKB", kb(mallocInUse) },
        { "mallocFreeKB", kb(mallocFree) }, { "mappingsKB", mapped }, { "holders", held }, { "programs", programs } });
}
