#pragma once
// The tip a page without tiles shows: an administrator gets the add-device
// button, anyone else a tip without a button (type all bits set).
//
//   auto tip = JVHomeEmptyEntity::forRole(home->role());
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>

struct JVHomeEmptyEntity {
    static constexpr std::uint64_t kFilledButton = 0, kTextButton = 1, kNoButton = ~std::uint64_t(0);

    std::string tipTitle;
    std::string buttonTitle;
    std::uint64_t type { kFilledButton };

    static JVHomeEmptyEntity forRole(std::int64_t role);
};
