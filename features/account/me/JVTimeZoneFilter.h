#pragma once
// JVTimeZoneFilter: the time-zone page's search. It folds every zone's
// display text once, so each keystroke costs one fold of the query and one
// substring scan per zone.
//
//   JVTimeZoneFilter filter(zones);
//   std::vector<std::size_t> hits = filter.matches("berl");   // indices, list order
//
// Only the display text is searched, never the identifier; an empty query
// matches nothing (the page then shows the whole list).
//
// Thread-safety: const after construction; safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/pickers/JVTimeZoneModel.h"

class JVTimeZoneFilter {
public:
    explicit JVTimeZoneFilter(const std::vector<JVTimeZoneModel>& zones);

    std::vector<std::size_t> matches(std::string_view query) const;

private:
    std::vector<std::string> m_folded;
};
