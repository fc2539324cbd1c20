#pragma once
// One row of the pop-up option menu: its icon's name, its title and the
// accessibility identifier of its cell.
//
// Thread-safety: a plain value.

#include <string>

struct JVPopOptionItemModel {
    std::string imageName;
    std::string title;
    std::string accessibilityID;
};
