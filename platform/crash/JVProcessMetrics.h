#pragma once
// JVProcessMetrics: what the process uses, read from /proc and the
// allocator: memory in use and free in the allocator (in use falls back to
// the resident size when the allocator keeps no statistics), CPU
// time per thread, and the file system's free and total bytes.
//
//   auto before = JVProcessMetrics::threadTimes();
//   ... later ...
//   double percent = JVProcessMetrics::cpuPercent(before, JVProcessMetrics::threadTimes(), seconds);
//
// Thread-safety: pure readers; safe from any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class JVProcessMetrics {
public:
    struct Memory {
        std::uint64_t used { 0 };
        std::uint64_t free { 0 };
        std::uint64_t total { 0 };
        std::uint64_t resident { 0 };
    };
    struct ThreadTime {
        std::uint64_t ticks { 0 }; // user + system, in clock ticks
        bool running { false };
    };

    static Memory memory();
    // Thread id -> CPU time; empty when /proc cannot be read.
    static std::map<int, ThreadTime> threadTimes();
    // CPU use between two readings `seconds` apart, in percent of one core,
    // counting only threads that were not idle (used time between them);
    // -1 when a reading failed.
    static double cpuPercent(const std::map<int, ThreadTime>& before, const std::map<int, ThreadTime>& after, double seconds);
    static long ticksPerSecond();
    static std::optional<std::pair<std::uint64_t, std::uint64_t>> diskFreeAndTotal(const std::string& path);
};
