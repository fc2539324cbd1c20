#pragma once
// JVSDKSafeMutableArray: an array that several threads share, every
// operation of which runs under the array's own lock.
//
//   JVSDKSafeMutableArray<std::shared_ptr<JVRequest>> pending;
//   pending.addObject(request);
//   auto first = pending.firstObject();          // nullptr when empty
//   pending.enumerateObjectsUsingBlock([&](const auto& r, std::size_t i, bool& stop) { ... });
//
// Indexes out of range are faults the platform would end the app over: the
// read answers nil (or an empty optional), the change does nothing and
// answers false, and the fault is reported to crash protection.
//
// IMPORTANT: thread-safety. The lock is one plain mutex, never held while
// code outside the array runs: callbacks run on a snapshot and may use the
// same array; comparisons and copies take each array's snapshot in turn,
// never both locks at once. Sorting in place sorts a snapshot with the
// caller's comparator and writes the result back only when nothing changed
// the array meanwhile (it tries again otherwise).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/containers/JVContainerSupport.h"

using JVIndexSet = std::set<std::size_t>;

template<class T = Value>
class JVSDKSafeMutableArray {
public:
    using Vector = std::vector<T>;
    using Lookup = jvcontainer::Lookup<T>;
    using Block = std::function<void(const T& object, std::size_t index, bool& stop)>;
    using Test = std::function<bool(const T& object, std::size_t index, bool& stop)>;
    // -1, 0 or 1 as the platform's comparison results.
    using Comparator = std::function<int(const T& a, const T& b)>;

    JVSDKSafeMutableArray() = default;
    JVSDKSafeMutableArray(std::initializer_list<T> items)
        : m_items(items)
    {
    }
    // initWithArray
    explicit JVSDKSafeMutableArray(Vector items)
        : m_items(std::move(items))
    {
    }
    JVSDKSafeMutableArray(const JVSDKSafeMutableArray& other)
        : m_items(other.snapshot())
    {
    }
    JVSDKSafeMutableArray& operator=(const JVSDKSafeMutableArray& other)
    {
        if (this != &other)
            setArray(other.snapshot());
        return *this;
    }

    static std::shared_ptr<JVSDKSafeMutableArray> initWithCapacity(std::size_t capacity)
    {
        auto array = std::make_shared<JVSDKSafeMutableArray>();
        array->m_items.reserve(capacity);
        return array;
    }

    // A property list (XML or binary) whose root is an array; nullptr when
    // the file cannot be read or holds something else.
    static std::shared_ptr<JVSDKSafeMutableArray> initWithContentsOfFile(const std::string& path)
        requires std::is_same_v<T, Value>
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto root = Value::fromPlist(bytes);
        if (!root || !root->isArray())
            return nullptr;
        return std::make_shared<JVSDKSafeMutableArray>(root->arrayValue());
    }
    // Only file URLs can be read.
    static std::shared_ptr<JVSDKSafeMutableArray> initWithContentsOfURL(std::string_view url)
        requires std::is_same_v<T, Value>
    {
        constexpr std::string_view kScheme = "file://";
        if (!url.starts_with(kScheme))
            return nullptr;
        return initWithContentsOfFile(std::string(url.substr(kScheme.size())));
    }

    std::size_t count() const
    {
        std::lock_guard lock(m_lock);
        return m_items.size();
    }

    Lookup objectAtIndex(std::size_t index) const { return readAt(index, "objectAtIndex:"); }
    Lookup objectAtIndexedSubscript(std::size_t index) const { return readAt(index, "objectAtIndexedSubscript:"); }

    Lookup firstObject() const
    {
        std::lock_guard lock(m_lock);
        return m_items.empty() ? Lookup {} : Lookup(m_items.front());
    }
    Lookup lastObject() const
    {
        std::lock_guard lock(m_lock);
        return m_items.empty() ? Lookup {} : Lookup(m_items.back());
    }

    // Empty, with a fault reported, when an index is out of range.
    Vector objectsAtIndexes(const JVIndexSet& indexes) const
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (indexes.empty() || *indexes.rbegin() < n) {
                Vector out;
                out.reserve(indexes.size());
                for (std::size_t i : indexes)
                    out.push_back(m_items[i]);
                return out;
            }
        }
        rangeFault("objectsAtIndexes:", *indexes.rbegin(), n);
        return {};
    }

    bool containsObject(const T& object) const { return indexOfObject(object).has_value(); }

    std::optional<std::size_t> indexOfObject(const T& object) const
    {
        return indexWhere(0, SIZE_MAX, [&](const T& item) { return item == object; });
    }
    std::optional<std::size_t> indexOfObject_inRange(const T& object, std::size_t location, std::size_t length) const
    {
        return indexWhere(location, length, [&](const T& item) { return item == object; });
    }
    std::optional<std::size_t> indexOfObjectIdenticalTo(const T& object) const
    {
        return indexWhere(0, SIZE_MAX, [&](const T& item) { return jvcontainer::identical(item, object); });
    }
    std::optional<std::size_t> indexOfObjectIdenticalTo_inRange(const T& object, std::size_t location, std::size_t length) const
    {
        return indexWhere(location, length, [&](const T& item) { return jvcontainer::identical(item, object); });
    }

    Lookup firstObjectCommonWithArray(const Vector& other) const
    {
        std::lock_guard lock(m_lock);
        for (const T& item : m_items)
            if (std::find(other.begin(), other.end(), item) != other.end())
                return item;
        return Lookup {};
    }

    Vector arrayByAddingObject(const T& object) const
    {
        Vector out = snapshot();
        out.push_back(object);
        return out;
    }
    Vector arrayByAddingObjectsFromArray(const Vector& objects) const
    {
        Vector out = snapshot();
        out.insert(out.end(), objects.begin(), objects.end());
        return out;
    }

    std::string componentsJoinedByString(std::string_view separator) const
    {
        Vector items = snapshot();
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += separator;
            out += jvcontainer::describe(items[i]);
        }
        return out;
    }

    // Empty, with a fault reported, when the range reaches past the end.
    Vector subarrayWithRange(std::size_t location, std::size_t length) const
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (location <= n && length <= n - location)
                return Vector(m_items.begin() + std::ptrdiff_t(location), m_items.begin() + std::ptrdiff_t(location + length));
        }
        rangeFault("subarrayWithRange:", location, n);
        return {};
    }

    // The enumerators walk these snapshots.
    Vector objectEnumerator() const { return snapshot(); }
    Vector reverseObjectEnumerator() const
    {
        Vector items = snapshot();
        std::reverse(items.begin(), items.end());
        return items;
    }

    std::string description() const
    {
        Vector items = snapshot();
        std::string out = "(";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += "\n    " + jvcontainer::describe(items[i]) + (i + 1 < items.size() ? "," : "");
        out += items.empty() ? ")" : "\n)";
        return out;
    }

    void enumerateObjectsUsingBlock(const Block& block) const { enumerateObjectsWithOptions(0, block); }
    // NSEnumerationReverse walks from the last element; the concurrent option
    // runs the block on the calling thread, one element at a time.
    void enumerateObjectsWithOptions(unsigned options, const Block& block) const
    {
        Vector items = snapshot();
        JVIndexSet all;
        for (std::size_t i = 0; i < items.size(); ++i)
            all.insert(all.end(), i);
        enumerate(items, all, options, block);
    }
    void enumerateObjectsAtIndexes(const JVIndexSet& indexes, unsigned options, const Block& block) const
    {
        Vector items = snapshot();
        if (!indexes.empty() && *indexes.rbegin() >= items.size()) {
            rangeFault("enumerateObjectsAtIndexes:options:usingBlock:", *indexes.rbegin(), items.size());
            return;
        }
        enumerate(items, indexes, options, block);
    }

    std::optional<std::size_t> indexOfObjectPassingTest(const Test& test) const { return indexOfObjectWithOptions(0, test); }
    std::optional<std::size_t> indexOfObjectWithOptions(unsigned options, const Test& test) const
    {
        std::optional<std::size_t> found;
        enumerateObjectsWithOptions(options, [&](const T& object, std::size_t index, bool& stop) {
            if (test && test(object, index, stop)) {
                found = index;
                stop = true;
            }
        });
        return found;
    }
    std::optional<std::size_t> indexOfObjectAtIndexes(const JVIndexSet& indexes, unsigned options, const Test& test) const
    {
        std::optional<std::size_t> found;
        enumerateObjectsAtIndexes(indexes, options, [&](const T& object, std::size_t index, bool& stop) {
            if (test && test(object, index, stop)) {
                found = index;
                stop = true;
            }
        });
        return found;
    }

    JVIndexSet indexesOfObjectsPassingTest(const Test& test) const { return indexesOfObjectsWithOptions(0, test); }
    JVIndexSet indexesOfObjectsWithOptions(unsigned options, const Test& test) const
    {
        JVIndexSet found;
        enumerateObjectsWithOptions(options, [&](const T& object, std::size_t index, bool& stop) {
            if (test && test(object, index, stop))
                found.insert(index);
        });
        return found;
    }
    JVIndexSet indexesOfObjectsAtIndexes(const JVIndexSet& indexes, unsigned options, const Test& test) const
    {
        JVIndexSet found;
        enumerateObjectsAtIndexes(indexes, options, [&](const T& object, std::size_t index, bool& stop) {
            if (test && test(object, index, stop))
                found.insert(index);
        });
        return found;
    }

    Vector sortedArrayUsingComparator(const Comparator& comparator) const { return sortedArrayWithOptions(0, comparator); }
    Vector sortedArrayWithOptions(unsigned options, const Comparator& comparator) const
    {
        Vector items = snapshot();
        sortItems(items, options, comparator);
        return items;
    }

    // Binary search of `object` within the range, which must be sorted by
    // `comparator`. With NSBinarySearchingInsertionIndex the answer is where
    // the object would go (before equal ones with FirstEqual, after them
    // with LastEqual); otherwise the index of an equal element, or nullopt.
    std::optional<std::size_t> indexOfObject_inSortedRange_options_usingComparator(const T& object, std::size_t location,
        std::size_t length, unsigned options, const Comparator& comparator) const
    {
        Vector items = snapshot();
        if (location > items.size() || length > items.size() - location) {
            rangeFault("indexOfObject:inSortedRange:options:usingComparator:", location, items.size());
            return std::nullopt;
        }
        if (!comparator)
            return std::nullopt;
        auto first = items.begin() + std::ptrdiff_t(location);
        auto last = first + std::ptrdiff_t(length);
        auto less = [&comparator](const T& a, const T& b) { return comparator(a, b) < 0; };
        auto lower = std::lower_bound(first, last, object, less);
        auto upper = std::upper_bound(lower, last, object, less);
        if (options & NSBinarySearchingInsertionIndex) {
            auto at = (options & NSBinarySearchingLastEqual) ? upper : lower;
            return std::size_t(at - items.begin());
        }
        if (lower == upper)
            return std::nullopt;
        auto at = (options & NSBinarySearchingLastEqual) ? upper - 1 : lower;
        return std::size_t(at - items.begin());
    }

    // Changes. A nil object is reported and ignored.
    void addObject(T object)
    {
        if (nilFault(object, "addObject:"))
            return;
        std::lock_guard lock(m_lock);
        m_items.push_back(std::move(object));
        ++m_version;
    }
    void addObjectsFromArray(const Vector& objects)
    {
        std::lock_guard lock(m_lock);
        m_items.insert(m_items.end(), objects.begin(), objects.end());
        ++m_version;
    }

    // An index equal to the count appends.
    bool insertObject(T object, std::size_t index)
    {
        if (nilFault(object, "insertObject:atIndex:"))
            return false;
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (index <= n) {
                m_items.insert(m_items.begin() + std::ptrdiff_t(index), std::move(object));
                ++m_version;
                return true;
            }
        }
        rangeFault("insertObject:atIndex:", index, n);
        return false;
    }
    // Each object goes to its index in ascending order, as the platform does.
    bool insertObjects(const Vector& objects, const JVIndexSet& indexes)
    {
        if (objects.size() != indexes.size())
            return false;
        std::size_t n;
        std::size_t bad = 0;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            // The i-th index may reach the count as it is after i insertions.
            std::size_t inserted = 0;
            bool valid = true;
            for (std::size_t index : indexes) {
                if (index > n + inserted++) {
                    valid = false;
                    bad = index;
                    break;
                }
            }
            if (valid) {
                auto object = objects.begin();
                for (std::size_t index : indexes)
                    m_items.insert(m_items.begin() + std::ptrdiff_t(index), *object++);
                ++m_version;
                return true;
            }
        }
        rangeFault("insertObjects:atIndexes:", bad, n);
        return false;
    }
    // Replaces the element at `index`; an index equal to the count appends.
    bool setObject(T object, std::size_t index)
    {
        if (nilFault(object, "setObject:atIndexedSubscript:"))
            return false;
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (index < n)
                m_items[index] = std::move(object);
            else if (index == n)
                m_items.push_back(std::move(object));
            if (index <= n) {
                ++m_version;
                return true;
            }
        }
        rangeFault("setObject:atIndexedSubscript:", index, n);
        return false;
    }
    bool replaceObjectAtIndex(std::size_t index, T object)
    {
        if (nilFault(object, "replaceObjectAtIndex:withObject:"))
            return false;
        return changeAt(index, "replaceObjectAtIndex:withObject:", [&](Vector& items) { items[index] = std::move(object); });
    }
    bool replaceObjectsAtIndexes(const JVIndexSet& indexes, const Vector& objects)
    {
        if (objects.size() != indexes.size())
            return false;
        if (indexes.empty())
            return true;
        return changeAt(*indexes.rbegin(), "replaceObjectsAtIndexes:withObjects:", [&](Vector& items) {
            auto object = objects.begin();
            for (std::size_t index : indexes)
                items[index] = *object++;
        });
    }
    bool replaceObjectsInRange_withObjectsFromArray(std::size_t location, std::size_t length, const Vector& objects)
    {
        return changeRange(location, length, "replaceObjectsInRange:withObjectsFromArray:", [&](Vector& items) {
            auto at = items.erase(items.begin() + std::ptrdiff_t(location), items.begin() + std::ptrdiff_t(location + length));
            items.insert(at, objects.begin(), objects.end());
        });
    }
    bool replaceObjectsInRange_withObjectsFromArray_range(std::size_t location, std::size_t length, const Vector& objects,
        std::size_t otherLocation, std::size_t otherLength)
    {
        if (otherLocation > objects.size() || otherLength > objects.size() - otherLocation) {
            rangeFault("replaceObjectsInRange:withObjectsFromArray:range:", otherLocation, objects.size());
            return false;
        }
        Vector part(objects.begin() + std::ptrdiff_t(otherLocation), objects.begin() + std::ptrdiff_t(otherLocation + otherLength));
        return replaceObjectsInRange_withObjectsFromArray(location, length, part);
    }
    bool exchangeObjectAtIndex(std::size_t index, std::size_t otherIndex)
    {
        return changeAt(std::max(index, otherIndex), "exchangeObjectAtIndex:withObjectAtIndex:",
            [&](Vector& items) { std::swap(items[index], items[otherIndex]); });
    }

    void removeObject(const T& object)
    {
        removeWhere(0, SIZE_MAX, [&](const T& item) { return item == object; });
    }
    bool removeObject_inRange(const T& object, std::size_t location, std::size_t length)
    {
        return removeInRange(location, length, "removeObject:inRange:", [&](const T& item) { return item == object; });
    }
    void removeObjectIdenticalTo(const T& object)
    {
        removeWhere(0, SIZE_MAX, [&](const T& item) { return jvcontainer::identical(item, object); });
    }
    bool removeObjectIdenticalTo_inRange(const T& object, std::size_t location, std::size_t length)
    {
        return removeInRange(location, length, "removeObjectIdenticalTo:inRange:",
            [&](const T& item) { return jvcontainer::identical(item, object); });
    }
    bool removeObjectAtIndex(std::size_t index)
    {
        return changeAt(index, "removeObjectAtIndex:", [&](Vector& items) { items.erase(items.begin() + std::ptrdiff_t(index)); });
    }
    bool removeObjectsAtIndexes(const JVIndexSet& indexes)
    {
        if (indexes.empty())
            return true;
        return changeAt(*indexes.rbegin(), "removeObjectsAtIndexes:", [&](Vector& items) {
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
                items.erase(items.begin() + std::ptrdiff_t(*it));
        });
    }
    void removeObjectsInArray(const Vector& objects)
    {
        removeWhere(0, SIZE_MAX, [&](const T& item) { return std::find(objects.begin(), objects.end(), item) != objects.end(); });
    }
    bool removeObjectsInRange(std::size_t location, std::size_t length)
    {
        return changeRange(location, length, "removeObjectsInRange:", [&](Vector& items) {
            items.erase(items.begin() + std::ptrdiff_t(location), items.begin() + std::ptrdiff_t(location + length));
        });
    }
    // An empty array is a fault, as on the platform.
    bool removeLastObject()
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (n > 0) {
                m_items.pop_back();
                ++m_version;
                return true;
            }
        }
        rangeFault("removeLastObject", 0, n);
        return false;
    }
    void removeAllObjects()
    {
        std::lock_guard lock(m_lock);
        m_items.clear();
        ++m_version;
    }
    void setArray(Vector items)
    {
        std::lock_guard lock(m_lock);
        m_items = std::move(items);
        ++m_version;
    }

    // Answers false when other threads kept changing the array through every
    // attempt; the array is then left as they made it.
    bool sortUsingComparator(const Comparator& comparator) { return sortWithOptions(0, comparator); }
    bool sortWithOptions(unsigned options, const Comparator& comparator)
    {
        for (int attempt = 0; attempt < kSortAttempts; ++attempt) {
            Vector items;
            std::uint64_t version;
            {
                std::lock_guard lock(m_lock);
                items = m_items;
                version = m_version;
            }
            sortItems(items, options, comparator);
            std::lock_guard lock(m_lock);
            if (m_version == version) {
                m_items = std::move(items);
                ++m_version;
                return true;
            }
        }
        return false;
    }

    bool isEqual(const JVSDKSafeMutableArray& other) const
    {
        if (this == &other)
            return true;
        // One lock at a time: comparing snapshots cannot deadlock against a
        // comparison running the other way.
        Vector mine = snapshot();
        return mine == other.snapshot();
    }
    bool isEqualToArray(const JVSDKSafeMutableArray& other) const { return isEqual(other); }
    bool operator==(const JVSDKSafeMutableArray& other) const { return isEqual(other); }

    // The platform hashes an array by its count.
    std::size_t hash() const { return count(); }

    std::shared_ptr<JVSDKSafeMutableArray> copy() const { return mutableCopy(); }
    std::shared_ptr<JVSDKSafeMutableArray> mutableCopy() const { return std::make_shared<JVSDKSafeMutableArray>(snapshot()); }

    // The elements now; what fast enumeration walks.
    Vector snapshot() const
    {
        std::lock_guard lock(m_lock);
        return m_items;
    }

private:
    static constexpr int kSortAttempts = 16;

    static void rangeFault(const char* operation, std::size_t index, std::size_t count)
    {
        std::string bounds = count == 0 ? "for empty array" : "beyond bounds [0 .. " + std::to_string(count - 1) + "]";
        jvcontainer::reportFault("NSRangeException",
            std::string("*** -[JVSDKSafeMutableArray ") + operation + "]: index " + std::to_string(index) + " " + bounds);
    }

    static bool nilFault(const T& object, const char* operation)
    {
        if (!jvcontainer::isNil(object))
            return false;
        jvcontainer::reportFault("NSInvalidArgumentException",
            std::string("*** -[JVSDKSafeMutableArray ") + operation + "]: object cannot be nil");
        return true;
    }

    static void sortItems(Vector& items, unsigned options, const Comparator& comparator)
    {
        if (!comparator)
            return;
        auto less = [&comparator](const T& a, const T& b) { return comparator(a, b) < 0; };
        if (options & NSSortStable)
            std::stable_sort(items.begin(), items.end(), less);
        else
            std::sort(items.begin(), items.end(), less);
    }

    static void enumerate(const Vector& items, const JVIndexSet& indexes, unsigned options, const Block& block)
    {
        if (!block)
            return;
        bool stop = false;
        if (options & NSEnumerationReverse) {
            for (auto it = indexes.rbegin(); it != indexes.rend() && !stop; ++it)
                block(items[*it], *it, stop);
        } else {
            for (auto it = indexes.begin(); it != indexes.end() && !stop; ++it)
                block(items[*it], *it, stop);
        }
    }

    Lookup readAt(std::size_t index, const char* operation) const
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (index < n)
                return m_items[index];
        }
        rangeFault(operation, index, n);
        return Lookup {};
    }

    template<class Pred>
    std::optional<std::size_t> indexWhere(std::size_t location, std::size_t length, Pred matches) const
    {
        std::lock_guard lock(m_lock);
        std::size_t end = length > m_items.size() - std::min(location, m_items.size()) ? m_items.size() : location + length;
        for (std::size_t i = location; i < end; ++i)
            if (matches(m_items[i]))
                return i;
        return std::nullopt;
    }

    template<class Pred> void removeWhere(std::size_t location, std::size_t length, Pred matches)
    {
        std::lock_guard lock(m_lock);
        std::size_t begin = std::min(location, m_items.size());
        std::size_t end = length > m_items.size() - begin ? m_items.size() : begin + length;
        auto first = m_items.begin() + std::ptrdiff_t(begin);
        auto last = m_items.begin() + std::ptrdiff_t(end);
        auto kept = std::remove_if(first, last, matches);
        m_items.erase(kept, last);
        ++m_version;
    }

    template<class Pred>
    bool removeInRange(std::size_t location, std::size_t length, const char* operation, Pred matches)
    {
        return changeRange(location, length, operation, [&](Vector& items) {
            auto first = items.begin() + std::ptrdiff_t(location);
            auto last = first + std::ptrdiff_t(length);
            items.erase(std::remove_if(first, last, matches), last);
        });
    }

    // Runs `change` under the lock when `highestIndex` is within the array.
    template<class Change> bool changeAt(std::size_t highestIndex, const char* operation, Change change)
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (highestIndex < n) {
                change(m_items);
                ++m_version;
                return true;
            }
        }
        rangeFault(operation, highestIndex, n);
        return false;
    }

    template<class Change> bool changeRange(std::size_t location, std::size_t length, const char* operation, Change change)
    {
        std::size_t n;
        {
            std::lock_guard lock(m_lock);
            n = m_items.size();
            if (location <= n && length <= n - location) {
                change(m_items);
                ++m_version;
                return true;
            }
        }
        rangeFault(operation, location, n);
        return false;
    }

    mutable std::mutex m_lock;
    Vector m_items;
    // Counts changes, so a sort of a snapshot knows whether it may write back.
    std::uint64_t m_version { 0 };
};
