#include "platform/crash/JVProcessMetrics.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/NSFileManager.h"

JVProcessMetrics::Memory JVProcessMetrics::memory()
{
    Memory m;
    struct mallinfo2 info = mallinfo2();
    m.used = info.uordblks + info.hblkhd;
    m.free = info.fordblks;
    m.total = info.arena + info.hblkhd;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            std::istringstream in(line.substr(6));
            std::uint64_t kb = 0;
            in >> kb;
            m.resident = kb * 1024;
        }
    }
    // An allocator that keeps no statistics (a sanitizer's) reports nothing;
    // what the process holds is the next best answer.
    if (m.used == 0)
        m.used = m.resident;
    return m;
}

std::map<int, JVProcessMetrics::ThreadTime> JVProcessMetrics::threadTimes()
{
    std::map<int, ThreadTime> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return out;
    while (auto* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // A thread may end between the listing and the read: its file then
        // fails to open or to read (ESRCH), and the thread is left out. Not
        // a stream: a read error inside an istreambuf_iterator is thrown.
        auto bytes = NSFileManager::defaultManager()->contentsAtPath(std::string("/proc/self/task/") + entry->d_name + "/stat");
        if (!bytes)
            continue;
        std::string text(bytes->begin(), bytes->end());
        // The name in parentheses may hold spaces; fields follow the last ')'.
        auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        fields >> state;
        std::string skip;
        for (int i = 0; i < 10; ++i)
            fields >> skip;
        std::uint64_t utime = 0, stime = 0;
        fields >> utime >> stime;
        out[std::atoi(entry->d_name)] = ThreadTime { utime + stime, state == "R" };
    }
    closedir(dir);
    return out;
}

double JVProcessMetrics::cpuPercent(const std::map<int, ThreadTime>& before, const std::map<int, ThreadTime>& after,
    double seconds)
{
    if (before.empty() || after.empty() || !(seconds > 0))
        return -1;
    std::uint64_t used = 0;
    for (const auto& [tid, now] : after) {
        auto was = before.find(tid);
        std::uint64_t start = was == before.end() ? 0 : was->second.ticks;
        if (now.ticks > start)
            used += now.ticks - start;
    }
    return double(used) / double(ticksPerSecond()) / seconds * 100.0;
}

long JVProcessMetrics::ticksPerSecond()
{
    long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? ticks : 100;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> JVProcessMetrics::diskFreeAndTotal(const std::string& path)
{
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0)
        return std::nullopt;
    return std::pair { std::uint64_t(fs.f_bavail) * fs.f_frsize, std::uint64_t(fs.f_blocks) * fs.f_frsize };
}
