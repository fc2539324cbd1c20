#pragma once
// JVSDKSafeMutableDictionary: a dictionary that several threads share, every
// operation of which runs under the dictionary's own lock.
//
// The SDK's registries (connected devices, session keys, pending requests,
// HTTP-DNS records) are these. Each single operation is atomic; a compound
// step (read, then write something derived) is not, and needs the caller's
// own serialisation.
//
//   JVSDKSafeMutableDictionary<std::string, Bytes> sessionKeys;
//   sessionKeys.setObject_forKey(key, devId);
//   if (auto k = sessionKeys.objectForKey(devId)) use(*k);
//
//   JVSDKSafeMutableDictionary<> dps;          // Value by text, like a loose dictionary
//   dps.enumerateKeysAndObjectsUsingBlock([&](const std::string& k, const Value& v, bool& stop) { ... });
//
// Another locked dictionary's entries go in by its snapshot():
// `registry.addEntriesFromDictionary(other.snapshot())`.
//
// A lookup that finds nothing gives the element type's nil (Value(),
// nullptr) or an empty std::optional for types without one.
//
// IMPORTANT: thread-safety. The lock is one plain mutex, never held while
// code outside the container runs: callbacks (enumeration, tests,
// comparators) run on a snapshot taken under the lock and may use the same
// container freely; comparisons and copies take each container's snapshot in
// turn, never both locks at once, so two threads comparing two dictionaries
// in opposite order cannot deadlock. Results are copies the caller owns.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/JVContainerSupport.h"

template<class Key = std::string, class T = Value>
class JVSDKSafeMutableDictionary {
public:
    using Map = std::map<Key, T, std::less<>>;
    using Lookup = jvcontainer::Lookup<T>;
    using Block = std::function<void(const Key& key, const T& object, bool& stop)>;
    using Test = std::function<bool(const Key& key, const T& object, bool& stop)>;
    // -1, 0 or 1 as the platform's comparison results.
    using Comparator = std::function<int(const T& a, const T& b)>;

    JVSDKSafeMutableDictionary() = default;
    JVSDKSafeMutableDictionary(std::initializer_list<typename Map::value_type> entries)
        : m_entries(entries)
    {
    }
    // initWithDictionary
    explicit JVSDKSafeMutableDictionary(Map entries)
        : m_entries(std::move(entries))
    {
    }
    // initWithObjects:forKeys: — pairs up to the shorter list.
    JVSDKSafeMutableDictionary(const std::vector<T>& objects, const std::vector<Key>& keys)
    {
        for (std::size_t i = 0; i < std::min(objects.size(), keys.size()); ++i)
            m_entries.insert_or_assign(keys[i], objects[i]);
    }
    // initWithDictionary: of another locked dictionary (its snapshot).
    JVSDKSafeMutableDictionary(const JVSDKSafeMutableDictionary& other)
        : m_entries(other.snapshot())
    {
    }
    JVSDKSafeMutableDictionary& operator=(const JVSDKSafeMutableDictionary& other)
    {
        if (this != &other)
            setDictionary(other.snapshot());
        return *this;
    }

    std::size_t count() const
    {
        std::lock_guard lock(m_lock);
        return m_entries.size();
    }

    template<class K> Lookup objectForKey(const K& key) const
    {
        std::lock_guard lock(m_lock);
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return Lookup {};
        return it->second;
    }
    template<class K> Lookup objectForKeyedSubscript(const K& key) const { return objectForKey(key); }

    std::vector<Key> allKeys() const
    {
        std::lock_guard lock(m_lock);
        std::vector<Key> keys;
        keys.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            keys.push_back(entry.first);
        return keys;
    }
    // The keys' and the objects' enumerators walk these snapshots.
    std::vector<Key> keyEnumerator() const { return allKeys(); }
    std::vector<T> objectEnumerator() const { return allValues(); }

    std::vector<Key> allKeysForObject(const T& object) const
    {
        std::lock_guard lock(m_lock);
        std::vector<Key> keys;
        for (const auto& [key, value] : m_entries)
            if (value == object)
                keys.push_back(key);
        return keys;
    }

    std::vector<T> allValues() const
    {
        std::lock_guard lock(m_lock);
        std::vector<T> values;
        values.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            values.push_back(entry.second);
        return values;
    }

    std::vector<T> objectsForKeys_notFoundMarker(const std::vector<Key>& keys, const T& marker) const
    {
        std::lock_guard lock(m_lock);
        std::vector<T> values;
        values.reserve(keys.size());
        for (const auto& key : keys) {
            auto it = m_entries.find(key);
            values.push_back(it == m_entries.end() ? marker : it->second);
        }
        return values;
    }

    std::string description() const
    {
        Map entries = snapshot();
        std::string out = "{";
        for (const auto& [key, value] : entries)
            out += "\n    " + jvcontainer::describe(key) + " = " + jvcontainer::describe(value) + ";";
        out += entries.empty() ? "}" : "\n}";
        return out;
    }

    void enumerateKeysAndObjectsUsingBlock(const Block& block) const { enumerateKeysAndObjectsWithOptions(0, block); }
    // NSEnumerationReverse walks the keys from the last; the concurrent
    // option runs the block on the calling thread, one entry at a time.
    void enumerateKeysAndObjectsWithOptions(unsigned options, const Block& block) const
    {
        if (!block)
            return;
        Map entries = snapshot();
        bool stop = false;
        if (options & NSEnumerationReverse) {
            for (auto it = entries.rbegin(); it != entries.rend() && !stop; ++it)
                block(it->first, it->second, stop);
        } else {
            for (auto it = entries.begin(); it != entries.end() && !stop; ++it)
                block(it->first, it->second, stop);
        }
    }

    std::vector<Key> keysSortedByValueUsingComparator(const Comparator& comparator) const
    {
        return keysSortedByValueWithOptions(0, comparator);
    }
    std::vector<Key> keysSortedByValueWithOptions(unsigned options, const Comparator& comparator) const
    {
        Map entries = snapshot();
        std::vector<std::pair<Key, T>> pairs(entries.begin(), entries.end());
        if (comparator) {
            auto less = [&comparator](const auto& a, const auto& b) { return comparator(a.second, b.second) < 0; };
            if (options & NSSortStable)
                std::stable_sort(pairs.begin(), pairs.end(), less);
            else
                std::sort(pairs.begin(), pairs.end(), less);
        }
        std::vector<Key> keys;
        keys.reserve(pairs.size());
        for (auto& pair : pairs)
            keys.push_back(std::move(pair.first));
        return keys;
    }

    std::set<Key> keysOfEntriesPassingTest(const Test& test) const { return keysOfEntriesWithOptions(0, test); }
    std::set<Key> keysOfEntriesWithOptions(unsigned options, const Test& test) const
    {
        std::set<Key> keys;
        if (!test)
            return keys;
        enumerateKeysAndObjectsWithOptions(options, [&](const Key& key, const T& object, bool& stop) {
            if (test(key, object, stop))
                keys.insert(key);
        });
        return keys;
    }

    // A nil object is a fault the platform would end the app over: it is
    // reported to crash protection and nothing changes.
    void setObject_forKey(T object, Key key)
    {
        if (jvcontainer::isNil(object)) {
            jvcontainer::reportFault("NSInvalidArgumentException",
                "*** -[JVSDKSafeMutableDictionary setObject:forKey:]: object cannot be nil (key: "
                    + jvcontainer::describe(key) + ")");
            return;
        }
        std::lock_guard lock(m_lock);
        m_entries.insert_or_assign(std::move(key), std::move(object));
    }
    // Subscript assignment: a nil object removes the key, as the platform does.
    void setObject_forKeyedSubscript(T object, Key key)
    {
        std::lock_guard lock(m_lock);
        if (jvcontainer::isNil(object))
            m_entries.erase(key);
        else
            m_entries.insert_or_assign(std::move(key), std::move(object));
    }

    template<class K> void removeObjectForKey(const K& key)
    {
        std::lock_guard lock(m_lock);
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            m_entries.erase(it);
    }

    void addEntriesFromDictionary(const Map& entries)
    {
        std::lock_guard lock(m_lock);
        for (const auto& [key, value] : entries)
            m_entries.insert_or_assign(key, value);
    }

    void removeAllObjects()
    {
        std::lock_guard lock(m_lock);
        m_entries.clear();
    }

    void removeObjectsForKeys(const std::vector<Key>& keys)
    {
        std::lock_guard lock(m_lock);
        for (const auto& key : keys)
            m_entries.erase(key);
    }

    void setDictionary(Map entries)
    {
        std::lock_guard lock(m_lock);
        m_entries = std::move(entries);
    }

    bool isEqual(const JVSDKSafeMutableDictionary& other) const
    {
        if (this == &other)
            return true;
        // One lock at a time: comparing snapshots cannot deadlock against a
        // comparison running the other way.
        Map mine = snapshot();
        return mine == other.snapshot();
    }
    bool isEqualToDictionary(const JVSDKSafeMutableDictionary& other) const { return isEqual(other); }
    bool operator==(const JVSDKSafeMutableDictionary& other) const { return isEqual(other); }

    // The platform hashes a dictionary by its count.
    std::size_t hash() const { return count(); }

    // Both give a new locked dictionary of the same entries, with its own lock.
    std::shared_ptr<JVSDKSafeMutableDictionary> copy() const { return mutableCopy(); }
    std::shared_ptr<JVSDKSafeMutableDictionary> mutableCopy() const
    {
        return std::make_shared<JVSDKSafeMutableDictionary>(snapshot());
    }

    // The entries now; what fast enumeration walks.
    Map snapshot() const
    {
        std::lock_guard lock(m_lock);
        return m_entries;
    }

private:
    mutable std::mutex m_lock;
    Map m_entries;
};

// jvsdk_safeSetObject:forKey: on a locked dictionary: sets the entry only
// when the object is present.
template<class Key, class T>
void jvsdk_safeSetObject(JVSDKSafeMutableDictionary<Key, T>& dictionary, std::type_identity_t<T> object,
    std::type_identity_t<Key> key)
{
    if (!jvcontainer::isNil(object))
        dictionary.setObject_forKey(std::move(object), std::move(key));
}
