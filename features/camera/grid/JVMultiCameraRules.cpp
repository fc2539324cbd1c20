/*
 * Decides from plain values what the grid shows and connects, and keeps no state. The two list
 * builders share one filter and differ in their sort. The verdict of admit() is what refusalText()
 * and unsupportedReason() turn into text keys. Pages and tiles count from zero throughout.
 */
#include "features/camera/grid/JVMultiCameraRules.h"

#include <algorithm>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

namespace JVMultiCameraRules {

namespace {

constexpr const char* kCameraCategory = "sp";
constexpr const char* kPlaybackListPanel = "CameraPbList";
constexpr const char* kDirectionDP = "119";

// Null entries are dropped here, which lets the sorts below dereference what they compare.
Devices standAloneCameras(const Devices& devices)
{
    Devices out;
    for (const auto& d : devices)
        if (d && d->category() == kCameraCategory && d->parentId().empty())
            out.push_back(d);
    return out;
}

} // namespace

Devices camerasOfHome(const Devices& devices)
{
    Devices out = standAloneCameras(devices);
    // A strict order: equal orders keep the list's order.
    std::stable_sort(out.begin(), out.end(),
        [](const auto& a, const auto& b) { return a->homeDisplayOrder() > b->homeDisplayOrder(); });
    return out;
}

Devices camerasOfRoom(const Devices& devices)
{
    Devices out = standAloneCameras(devices);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->displayOrder() < b->displayOrder(); });
    return out;
}

// With six tiles, page 1 of four gives [4, 6). In single view page 2 gives [1, 4), one tile on
// either side, and page 0, which has none before it, gives [0, 3).
Window streamWindow(std::size_t page, std::size_t pageSize, std::size_t count)
{
    if (count == 0)
        return {};
    std::size_t start = page * pageSize;
    std::size_t length = pageSize == 1 ? 3 : pageSize;
    if (pageSize == 1 && start > 0)
        --start;
    // A page past the end gives an empty window at the count.
    start = std::min(start, count);
    return { start, std::min(count, start + length) };
}

bool isOnPage(std::size_t i, std::size_t page, std::size_t pageSize)
{
    return page * pageSize <= i && i < (page + 1) * pageSize;
}

std::size_t pageOf(std::size_t i, std::size_t pageSize)
{
    return pageSize == 0 ? 0 : i / pageSize;
}

// The first match wins, so the order matters: an offline camera with privacy on reports Offline,
// and one that is streaming stays Previewing even if its record says offline.
Admission admit(const TileFacts& f)
{
    if (f.removed)
        return Admission::Lost;
    if (f.startedPreview)
        return Admission::Previewing;
    if (!f.hasP2pType || f.p2pType < 2 || f.uiName == kPlaybackListPanel || f.lowPower)
        return Admission::Unsupported;
    if (!f.online)
        return Admission::Offline;
    if (f.hasPrivacy && f.privacyOn)
        return Admission::Asleep;
    if (f.connecting)
        return Admission::Waiting;
    if (f.connected)
        return Admission::Preview;
    return Admission::Connect;
}

std::string refusalText(Admission admission)
{
    switch (admission) {
    case Admission::Lost:
        return "ipc_errmsg_device_lost";
    case Admission::Unsupported:
        return "ipc_multi_view_unsupport_hint";
    case Admission::Offline:
        return "title_device_offline";
    case Admission::Asleep:
        return "ipc_errmsg_device_sleep_tip";
    default:
        return {};
    }
}

// Tests the causes in the order admit() lists them; low power is what remains, so an old-link
// camera that is also low-power reports the link.
std::string unsupportedReason(const TileFacts& f)
{
    if (admit(f) != Admission::Unsupported)
        return {};
    if (!f.hasP2pType || f.p2pType < 2)
        return "ipc_multi_view_unsupport_old_link";
    if (f.uiName == kPlaybackListPanel)
        return "ipc_multi_view_unsupport_playback_list";
    return "ipc_multi_view_unsupport_low_power";
}

// A page size other than 1 is laid out two by two. On 320 × 568 in portrait, one tile is 320 × 180
// and a tile of four 160 × 90.
CGSize tileSize(std::size_t pageSize, bool fullScreen, double sw, double sh)
{
    if (pageSize == 1)
        return fullScreen ? CGSize { sw, sh } : CGSize { sw, sw * 9 / 16 };
    return fullScreen ? CGSize { sw / 2, sh / 2 } : CGSize { sw / 2, sw / 2 * 9 / 16 };
}

unsigned disabledDirections(const std::vector<JarvoSmartSchemaModel>& schema, bool online)
{
    // A range of "0" and "4" on an online camera gives 1 | 2 = 3. The schema test comes first, so
    // an offline camera without a listed range still gives 0.
    auto entry = std::find_if(schema.begin(), schema.end(), [](const auto& s) { return s.dpId == kDirectionDP; });
    // Only an enumeration names its directions; a free text allows them all.
    if (entry == schema.end() || !entry->property.rangeIsArray)
        return 0;
    const auto& range = entry->property.range;
    unsigned disabled = 0;
    struct Direction {
        unsigned bit;
        const char* value;
    };
    for (Direction d : { Direction { 1, "2" }, Direction { 2, "6" }, Direction { 4, "0" }, Direction { 8, "4" } })
        if (!online || std::find(range.begin(), range.end(), d.value) == range.end())
            disabled |= d.bit;
    return disabled;
}

// Mirrors the table in disabledDirections(), so the two must change together; bit 4 is served by
// the default.
std::string directionValue(unsigned bit)
{
    switch (bit) {
    case 1:
        return "2";
    case 2:
        return "6";
    case 8:
        return "4";
    default:
        return "0";
    }
}

} // namespace JVMultiCameraRules
