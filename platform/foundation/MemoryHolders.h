#pragma once
// MemoryHolders: what the big holders of this process's memory (the script
// engines, the picture caches...) say they hold, by name, so a memory
// report can name who holds what instead of one resident figure.
//
//   MemoryHolders::set("pictures", [] { return MemoryHolders::Held { bytes, count }; });
//   for (auto& [name, held] : MemoryHolders::measure()) ...
//
// A holder that goes away removes itself. Thread-safety: any thread; a
// measure runs on the caller's thread with the table locked, so a holder
// is never removed while it is being measured.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class MemoryHolders {
public:
    struct Held {
        std::uint64_t bytes { 0 };
        // What it holds them in (pictures, engines...).
        std::uint64_t items { 0 };
    };
    using Measure = std::function<Held()>;

    // Replaces a holder of the same name.
    static void set(const std::string& name, Measure measure);
    static void remove(const std::string& name);
    static std::map<std::string, Held> measure();
};
