#pragma once
// The pop-up option menu's row height and width, in points, shared with
// the menu so the menu can narrow it to the screen.
//
//   auto look = std::make_shared<JVPopOptionAppearance>();
//   look->width = JVPopOptionAppearance::widthToFitWithTitle("Room management");
//
// Thread-safety: main thread.

#include <string>

#include "platform/uikit/geometry/CGRect.h"

class JVPopOptionAppearance {
public:
    CGFloat cellHeight { 49 };
    CGFloat width { 147 };

    // What a row needs for this title: the title in the system font of 16
    // points, plus the icon's and the margins' 80.
    static CGFloat widthToFitWithTitle(const std::string& title);
};
