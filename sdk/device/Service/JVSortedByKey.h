#pragma once
// jv_sortByKey: a stable sort that reads each item's key once, before it
// compares any. The cache's records are written on other threads while a
// list is sorted; a key read again mid-sort could change between two
// comparisons, which breaks the order std::stable_sort relies on.
//
//   jv_sortByKey(homes, [](const HomePtr& h) { return h->displayOrder(); }, std::less<>());
//
// Thread-safety: as the items' key getters.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template<class T, class KeyOf, class Compare>
void jv_sortByKey(std::vector<T>& items, KeyOf keyOf, Compare compare)
{
    using Key = decltype(keyOf(items.front()));
    std::vector<std::pair<Key, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items)
        keyed.emplace_back(keyOf(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return compare(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        items[i] = std::move(keyed[i].second);
}
