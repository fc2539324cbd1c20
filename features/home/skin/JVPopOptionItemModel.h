#pragma once
// One row of the pop-up option menu: its icon's name, its title and the
// accessibility identifier of its cell. A menu of another module brings
// its own picture, which wins over the name.
//
// Thread-safety: a plain value.

#include <memory>
#include <string>

class UIImage;

struct JVPopOptionItemModel {
    std::string imageName;
    std::string title;
    std::string accessibilityID;
    std::shared_ptr<UIImage> image;
};
