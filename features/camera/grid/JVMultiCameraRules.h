#pragma once
// The multi-camera grid's rules, apart from its views: which of a home's
// devices get a tile and in what order, which tiles a page connects, why a
// tile may not join, the tile size, and the PTZ directions a camera
// allows.
//
// Thread-safety: pure functions.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"

class JarvoSmartDeviceModel;
struct JarvoSmartSchemaModel;

namespace JVMultiCameraRules {

using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;

// Stand-alone cameras (category "sp", no parent), highest home order first.
Devices camerasOfHome(const Devices& devices);
// The same filter, lowest room order first.
Devices camerasOfRoom(const Devices& devices);

// The tiles [first, end) a page connects: the page's own tiles, and in
// single view its two neighbours.
struct Window {
    std::size_t first { 0 }, end { 0 };
    bool contains(std::size_t i) const { return i >= first && i < end; }
};
Window streamWindow(std::size_t page, std::size_t pageSize, std::size_t count);
// Whether tile i lies on the page shown.
bool isOnPage(std::size_t i, std::size_t page, std::size_t pageSize);
// The page of tile i (0 with no page size).
std::size_t pageOf(std::size_t i, std::size_t pageSize);

// What a tile does when it is asked to connect, the first that applies.
enum class Admission {
    Lost,        // removed while the page is open
    Previewing,  // already streaming
    Unsupported, // too old a link, the playback-list panel, or a low-power camera
    Offline,
    Asleep,      // privacy mode on
    Waiting,     // a connection is under way
    Preview,     // connected: start the preview
    Connect,
};
struct TileFacts {
    bool removed { false };
    bool startedPreview { false };
    std::int64_t p2pType { 0 };
    bool hasP2pType { false };
    std::string uiName;
    bool lowPower { false };
    bool online { false };
    bool hasPrivacy { false };
    bool privacyOn { false };
    bool connecting { false };
    bool connected { false };
};
Admission admit(const TileFacts& facts);
// The status text key a refused tile shows; empty for the others.
std::string refusalText(Admission admission);
// Why a camera cannot join the grid (the text key), for an unsupported
// tile; empty for the others.
std::string unsupportedReason(const TileFacts& facts);

// Tile size on a screen of sw × sh points.
CGSize tileSize(std::size_t pageSize, bool fullScreen, double sw, double sh);

// The pad's direction bits (1 right, 2 left, 4 up, 8 down) a camera does
// not allow: those missing from its direction point's range, or all when
// it is offline; none without a schema entry or without a listed range.
unsigned disabledDirections(const std::vector<JarvoSmartSchemaModel>& schema, bool online);
// The direction point's value for a pad bit ("0", up, for anything else).
std::string directionValue(unsigned bit);

} // namespace JVMultiCameraRules
