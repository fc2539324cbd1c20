#pragma once
// Where the tab's pop-up menu goes: under its anchor, as tall as its rows
// (plus 7 points above and below for the arrow band) or as the room there
// is, kept 10 points inside the screen's sides, and opened upwards when it
// would run past the screen's bottom. The arrow points at the anchor, never
// nearer a side than 15 points.
//
//   auto box = JVScenePopMenuLayout::layout({ anchorX, anchorY }, 150, 2, 49, { 375, 667 });
//
// Pure; any thread.

#include <cstddef>

struct JVScenePopMenuFrame {
    double x { 0 }, y { 0 }, width { 0 }, height { 0 };
    // The arrow's x inside the menu.
    double arrowX { 0 };
    bool opensUpwards { false };
};

namespace JVScenePopMenuLayout {

struct Point {
    double x { 0 }, y { 0 };
};
struct Size {
    double width { 0 }, height { 0 };
};

JVScenePopMenuFrame layout(Point anchor, double width, std::size_t items, double cellHeight, Size screen);

} // namespace JVScenePopMenuLayout
