/*
 * Keeps records with their data in a plain vector and finds them by walking it under one lock.
 * Both setters go through setLocked(), which decides whether a record replaces the held one of its
 * group and name. Lookups return copies, so nothing handed out points into the vector once the
 * lock is released.
 */
#include "foundation/config/JVConfigMemoryStore.h"

#include <algorithm>

std::optional<JVConfigMetaData> JVConfigMemoryStore::configWithName(const std::string& name, const std::string& group)
{
    if (name.empty() || group.empty())
        return std::nullopt;
    std::lock_guard guard(m_lock);
    // A record whose name or group is missing matches no text and is passed over.
    for (const auto& [r, data] : m_memCache)
        if (r.name == name && r.group == group)
            return r;
    return std::nullopt;
}

std::vector<JVConfigMetaData> JVConfigMemoryStore::allMetaData()
{
    std::lock_guard guard(m_lock);
    std::vector<JVConfigMetaData> out;
    for (const auto& entry : m_memCache)
        out.push_back(entry.first);
    return out;
}

Value JVConfigMemoryStore::queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record)
{
    if (!record)
        return Value();
    std::lock_guard guard(m_lock);
    for (const auto& [r, data] : m_memCache)
        if (r == *record)
            return data;
    return Value();
}

// The caller must hold m_lock; taking it here would deadlock both setters.
void JVConfigMemoryStore::setLocked(const JVConfigMetaData& record, const Value& data)
{
    auto it = std::find_if(m_memCache.begin(), m_memCache.end(),
        [&](const auto& entry) { return entry.first.isSameSeriesTo(record); });
    if (it != m_memCache.end()) {
        // With equal app versions, version 4 arriving over a held 5 is ignored, while 5 over 5
        // replaces the data. A replaced record moves to the end of the order.
        if (record.compare(it->first) == JVConfigOrder::Ascending)
            return;
        m_memCache.erase(it);
    }
    m_memCache.emplace_back(record.copy(), data);
}

void JVConfigMemoryStore::setConfig(const JVConfigMetaData& record, const Value& data)
{
    if (!data.isDictionary())
        return;
    std::lock_guard guard(m_lock);
    setLocked(record, data);
}

void JVConfigMemoryStore::batchSetConfigs(const std::vector<JVConfigMetaData>& records, const std::vector<Value>& dataArray)
{
    // Held for the whole batch, so no reader sees half a merge.
    std::lock_guard guard(m_lock);
    // The shorter list sets the end: with 3 records and 2 data values the third record is ignored.
    for (std::size_t i = 0; i < std::min(records.size(), dataArray.size()); i++)
        if (dataArray[i].isDictionary())
            setLocked(records[i], dataArray[i]);
}

void JVConfigMemoryStore::removeConfigWithName(const std::string& name, const std::string& group)
{
    if (name.empty() || group.empty())
        return;
    std::lock_guard guard(m_lock);
    std::erase_if(m_memCache, [&](const auto& e) { return e.first.name == name && e.first.group == group; });
}

void JVConfigMemoryStore::removeConfig(const JVConfigMetaData& record)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_memCache, [&](const auto& e) { return e.first == record; });
}

void JVConfigMemoryStore::removeConfigs(const std::vector<JVConfigMetaData>& records)
{
    // Each removal takes the lock by itself, as removeConfig() locks too; another thread may see
    // the list partly removed.
    for (const auto& r : records)
        removeConfig(r);
}

void JVConfigMemoryStore::clearMemoryStore()
{
    std::lock_guard guard(m_lock);
    m_memCache.clear();
}

std::optional<Value> JVConfigMemoryStore::valueForKeyOfConfig(const JVConfigMetaData& record, const std::string& key)
{
    std::lock_guard guard(m_lock);
    for (const auto& [r, data] : m_memCache)
        if (r == record)
            return data[key];
    return std::nullopt;
}
