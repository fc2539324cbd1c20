#pragma once
// What the member screens write of a member: the role's name and the
// number of rooms or rules granted (empty when none).
//
// Thread-safety: any thread; the localised texts are read each call.

#include <cstddef>
#include <cstdint>
#include <string>

namespace jvfamily {

// Empty for a role no member has.
std::string roleText(std::int64_t role);

template<class List> std::string grantedCount(const List& list)
{
    std::size_t count = 0;
    for (const auto& entry : list)
        count += entry.auth ? 1 : 0;
    return count ? std::to_string(count) : std::string();
}

} // namespace jvfamily
