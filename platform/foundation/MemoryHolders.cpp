/*
 * Keeps a process-wide map from holder name to measuring function, guarded by one mutex.
 */
#include "platform/foundation/MemoryHolders.h"

#include <mutex>

namespace {

struct Table {
    std::mutex lock;
    std::map<std::string, MemoryHolders::Measure> holders;
};

Table& table()
{
    // Never destroyed: holders in static objects remove themselves at exit.
    static Table* shared = new Table;
    return *shared;
}

} // namespace

void MemoryHolders::set(const std::string& name, Measure measure)
{
    std::lock_guard<std::mutex> guard(table().lock);
    table().holders[name] = std::move(measure);
}

void MemoryHolders::remove(const std::string& name)
{
    std::lock_guard<std::mutex> guard(table().lock);
    table().holders.erase(name);
}

std::map<std::string, MemoryHolders::Held> MemoryHolders::measure()
{
    // Stays locked while the measures run, so a measure must not call set(), remove() or measure()
    // itself: a std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> guard(table().lock);
    std::map<std::string, Held> out;
    for (const auto& [name, measure] : table().holders)
        out[name] = measure();
    return out;
}
