#pragma once
// JVClassicFunctions: what the classic panel's two function grids hold and
// how its direction controls turn into pan-and-tilt commands.
//
//   auto items = JVClassicFunctions::previewItems({ .motion = true, .talk = true });
//   JVClassicFunctions::ptzValueForSwipe(1);   // "2", right
//
// Swipe directions are 1 right, 2 left, 4 up, 8 down. The playback grid's
// cloud button is left out: nothing in this app opens from it.
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

struct JVCameraButtonModel {
    std::string action;
    std::string title; // localisation key
    std::string imageName;
    std::string accessibilityIdentifier;
    bool needSelect { false };
    bool operator==(const JVCameraButtonModel&) const = default;
};

// What a camera offers, read from its data points and camera object.
struct JVClassicCameraAbilities {
    bool motion { false };   // DP 134
    bool talk { false };     // the camera object's talk support
    bool ptz { false };      // DP 119
    bool lamp { false };     // DP 138
    bool listView { false }; // the list-style panel
};

namespace JVClassicFunctions {

std::vector<JVCameraButtonModel> previewItems(const JVClassicCameraAbilities& abilities);
// The cloud button only for a camera with cloud storage (its point 144).
std::vector<JVCameraButtonModel> playbackItems(bool cloudStorage);

// The value DP 119 takes for a swipe direction.
std::string ptzValueForSwipe(unsigned swipe);
// The direction pad's own numbers (1 left, 2 right, 3 up, 4 down) as swipes.
unsigned swipeForPad(unsigned pad);
// 1 and 2 swap, 4 and 8 swap; anything else stays.
unsigned reverseDirection(unsigned swipe);

// Button frames of a grid: `perRow` cells across the screen width, two
// rows in the grid's height, one point of inset on every side; and the
// scrolling height the rows need.
struct CellFrame {
    double x, y, width, height;
    bool operator==(const CellFrame&) const = default;
};
std::vector<CellFrame> gridFrames(std::size_t count, std::size_t perRow, double screenWidth, double gridHeight);
double gridContentHeight(std::size_t count, std::size_t perRow, double gridHeight);

} // namespace JVClassicFunctions
