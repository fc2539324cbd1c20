#pragma once
// JVRCTMutableOrderedDictionary: a dictionary that keeps its keys in the
// order they first came; a key set again keeps its place and takes the
// new value. Enumeration runs in that order.
//
//   JVRCTMutableOrderedDictionary<std::string, JVRCTSweeperPath> cells;
//   cells.setObject_forKey(path, "3mapkey5");
//   for (const auto& [key, cell] : cells) draw(cell);
//
// Thread-safety: a value; one thread at a time.

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

template <class Key, class Value>
class JVRCTMutableOrderedDictionary {
public:
    using Entry = std::pair<Key, Value>;

    void setObject_forKey(Value value, const Key& key)
    {
        if (Value* kept = objectForKey(key)) {
            *kept = std::move(value);
            return;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
    }
    // Null when the key is not there.
    Value* objectForKey(const Key& key)
    {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    const Value* objectForKey(const Key& key) const
    {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    // The value of the key, made (at the end) when it is not there.
    Value& operator[](const Key& key)
    {
        if (!objectForKey(key))
            setObject_forKey(Value {}, key);
        return *objectForKey(key);
    }
    std::size_t count() const { return m_entries.size(); }
    void removeAllObjects()
    {
        m_entries.clear();
        m_index.clear();
    }
    // In insertion order.
    const Entry& entryAtIndex(std::size_t i) const { return m_entries[i]; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::map<Key, std::size_t> m_index;
};
