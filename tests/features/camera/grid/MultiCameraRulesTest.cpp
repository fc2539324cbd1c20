// The grid's rules as tables: where tiles lie on their pages, which of a
// home's devices get a tile and in what order, which tiles a page
// connects, why a tile may not join, and the PTZ directions allowed.

#include <gtest/gtest.h>

#include "features/camera/grid/JVCameraFlowLayout.h"
#include "features/camera/grid/JVMultiCameraRules.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

namespace {

using namespace JVMultiCameraRules;

// The name repeats the id, and homeOrder and roomOrder fill two separate sort keys, so a case can
// vary one and leave the other equal.
std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId, const std::string& category, const std::string& parent,
    std::int64_t homeOrder, std::int64_t roomOrder = 0)
{
    return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", devId }, { "category", category },
        { "parentId", parent }, { "homeDisplayOrder", homeOrder }, { "displayOrder", roomOrder } }));
}

std::vector<std::string> ids(const Devices& devices)
{
    std::vector<std::string> out;
    for (const auto& d : devices)
        out.push_back(d->devId());
    return out;
}

} // namespace

// A page fills row by row before the next one begins to its right. With four quarter tiles to a
// page, item 5 is slot 1 of page 1, so x = 375 + 187.5 = 562.5 and y = 0.
TEST(MultiCameraFlowLayout, PlacesTilesTwoByTwoOrOnePerPage)
{
    // These sizes and their sums have exact binary values, so the frames can be compared without a
    // tolerance.
    const CGSize view { 375, 211 };
    const CGSize quarter { 187.5, 105.5 };
    struct Case {
        long n;
        CGSize item;
        CGSize content;
        // One origin for each item: the loop below indexes this list up to n without a check, so a
        // new row needs n entries.
        std::vector<CGPoint> origins;
    } cases[] = {
        { 0, quarter, { 0, 0 }, {} },
        { 1, quarter, { 375, 211 }, { { 0, 0 } } },
        // Page 2 starts with item 4 at its top left.
        { 5, quarter, { 750, 211 }, { { 0, 0 }, { 187.5, 0 }, { 0, 105.5 }, { 187.5, 105.5 }, { 375, 0 } } },
        { 7, quarter, { 750, 211 },
            { { 0, 0 }, { 187.5, 0 }, { 0, 105.5 }, { 187.5, 105.5 }, { 375, 0 }, { 562.5, 0 }, { 375, 105.5 } } },
        // An item the size of the view: one row, one per page.
        { 1, view, { 375, 211 }, { { 0, 0 } } },
        { 7, view, { 2625, 211 }, { { 0, 0 }, { 375, 0 }, { 750, 0 }, { 1125, 0 }, { 1500, 0 }, { 1875, 0 }, { 2250, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " items of " << c.item.width);
        // The width counts whole pages: 5 quarter tiles need two, 2 × 375 = 750. A single tile
        // already takes the full page height, while no tiles give a zero size.
        CGSize content = JVCameraFlowLayout::contentSize(c.n, c.item, view);
        EXPECT_EQ(content.width, c.content.width);
        EXPECT_EQ(content.height, c.content.height);
        for (long i = 0; i < c.n; ++i) {
            CGRect f = JVCameraFlowLayout::frameOfItem(i, c.item, view);
            EXPECT_EQ(f.origin.x, c.origins[std::size_t(i)].x) << "item " << i;
            EXPECT_EQ(f.origin.y, c.origins[std::size_t(i)].y) << "item " << i;
            EXPECT_EQ(f.size.width, c.item.width);
        }
    }
}

TEST(MultiCameraRules, AHomeGivesItsStandAloneCamerasHighestOrderFirst)
{
    // The lamp (9) and the channel (8) have the highest orders, so either would head the list if
    // the filter let it through.
    Devices home = { record("lamp", "dj", "", 9), record("garden", "sp", "", 1), record("channel", "sp", "station", 8),
        record("porch", "sp", "", 5), record("hall", "sp", "", 5), record("drive", "sp", "", 7) };
    // Equal orders keep the home's order; a sub-device and a lamp get no tile.
    EXPECT_EQ(ids(camerasOfHome(home)), (std::vector<std::string> { "drive", "porch", "hall", "garden" }));
    // A room sorts by the other key and the other way round: displayOrder 1 comes before 3. The
    // sub-device has the lowest order, 0, so it would come first if it were kept.
    Devices room = { record("b", "sp", "", 0, 3), record("a", "sp", "", 0, 1), record("sub", "sp", "gw", 0, 0) };
    EXPECT_EQ(ids(camerasOfRoom(room)), (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(camerasOfHome({}).empty());

    // Many equal orders: a strict ordering never reads past the list.
    Devices same;
    // Odd cameras get order 1 and even ones 0, twenty of each. The higher order leads and equals
    // keep their places, so cam1 is first and cam38, the last even one, ends the list.
    for (int i = 0; i < 40; ++i)
        same.push_back(record("cam" + std::to_string(i), "sp", "", i % 2));
    auto sorted = camerasOfHome(same);
    ASSERT_EQ(sorted.size(), 40u);
    EXPECT_EQ(sorted.front()->devId(), "cam1");
    EXPECT_EQ(sorted.back()->devId(), "cam38");
}

TEST(MultiCameraRules, APageConnectsItsOwnTilesAndInSingleViewItsNeighbours)
{
    // The window is half open: end is one past the last tile. Page 1 of size 4 would run from 4 to
    // 8 and is cut to the 6 tiles there are; single view page 3 gives 2 to 5, tiles 2, 3 and 4.
    struct Case {
        std::size_t page, pageSize, count, first, end;
    } cases[] = {
        { 0, 4, 6, 0, 4 },
        { 1, 4, 6, 4, 6 },
        { 0, 4, 0, 0, 0 },
        { 0, 1, 6, 0, 3 },
        { 3, 1, 6, 2, 5 },
        { 5, 1, 6, 4, 6 }, // the last page: its tile and the one before
        { 0, 1, 1, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of size " << c.pageSize << ", " << c.count << " tiles");
        auto w = streamWindow(c.page, c.pageSize, c.count);
        EXPECT_EQ(w.first, c.first);
        EXPECT_EQ(w.end, c.end);
    }
    EXPECT_TRUE(isOnPage(4, 1, 4));
    EXPECT_FALSE(isOnPage(3, 1, 4));
    EXPECT_FALSE(isOnPage(2, 3, 1)) << "a single view's neighbour connects but does not preview";
    EXPECT_EQ(pageOf(6, 4), 1u);
    // A page size of 0 must give page 0 and not reach a division.
    EXPECT_EQ(pageOf(6, 0), 0u);
}

// The rows with two facts set fix the order of the checks: removed before previewing, previewing
// and an unsupported low-power camera before offline, the old link before low power, offline
// before asleep, asleep before connected.
TEST(MultiCameraRules, TheFirstReasonThatAppliesDecidesWhetherATileJoins)
{
    TileFacts ready;
    ready.hasP2pType = true;
    ready.p2pType = 2;
    ready.online = true;
    struct Case {
        const char* name;
        std::function<void(TileFacts&)> change;
        Admission expected;
        const char* text;
        const char* reason;
    } cases[] = {
        { "ready", [](TileFacts&) {}, Admission::Connect, "", "" },
        { "connected", [](TileFacts& f) { f.connected = true; }, Admission::Preview, "", "" },
        { "connecting", [](TileFacts& f) { f.connecting = true; }, Admission::Waiting, "", "" },
        { "previewing", [](TileFacts& f) { f.startedPreview = true; f.online = false; }, Admission::Previewing, "", "" },
        { "removed first", [](TileFacts& f) { f.removed = true; f.startedPreview = true; }, Admission::Lost, "ipc_errmsg_device_lost",
            "" },
        { "no p2p type", [](TileFacts& f) { f.hasP2pType = false; }, Admission::Unsupported, "ipc_multi_view_unsupport_hint",
            "ipc_multi_view_unsupport_old_link" },
        { "p2p type 1", [](TileFacts& f) { f.p2pType = 1; }, Admission::Unsupported, "ipc_multi_view_unsupport_hint",
            "ipc_multi_view_unsupport_old_link" },
        { "playback panel", [](TileFacts& f) { f.uiName = "CameraPbList"; }, Admission::Unsupported,
            "ipc_multi_view_unsupport_hint", "ipc_multi_view_unsupport_playback_list" },
        { "low power offline", [](TileFacts& f) { f.lowPower = true; f.online = false; }, Admission::Unsupported,
            "ipc_multi_view_unsupport_hint", "ipc_multi_view_unsupport_low_power" },
        { "old link on a battery", [](TileFacts& f) { f.p2pType = 1; f.lowPower = true; }, Admission::Unsupported,
            "ipc_multi_view_unsupport_hint", "ipc_multi_view_unsupport_old_link" },
        { "offline asleep", [](TileFacts& f) { f.online = false; f.hasPrivacy = f.privacyOn = true; }, Admission::Offline,
            "title_device_offline", "" },
        { "asleep", [](TileFacts& f) { f.hasPrivacy = f.privacyOn = true; f.connected = true; }, Admission::Asleep,
            "ipc_errmsg_device_sleep_tip", "" },
        { "privacy point off", [](TileFacts& f) { f.hasPrivacy = true; }, Admission::Connect, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileFacts f = ready;
        c.change(f);
        EXPECT_EQ(admit(f), c.expected);
        // The text follows from the verdict alone, so the Unsupported rows share one; the reason
        // is worked out from the facts and tells them apart.
        EXPECT_EQ(refusalText(admit(f)), c.text);
        EXPECT_EQ(unsupportedReason(f), c.reason);
    }
}

// Outside full screen a single tile is 16:9 to the width: 375 × 9 / 16 = 210.9375. Full screen it
// takes the whole 375 × 667. A page of four halves both sides, so 210.9375 becomes 105.46875.
TEST(MultiCameraRules, TileSizeFollowsViewAndOrientation)
{
    struct Case {
        std::size_t pageSize;
        bool fullScreen;
        double w, h;
    } cases[] = {
        { 1, false, 375, 210.9375 },
        { 4, false, 187.5, 105.46875 },
        { 1, true, 375, 667 },
        { 4, true, 187.5, 333.5 },
    };
    for (const auto& c : cases) {
        CGSize s = tileSize(c.pageSize, c.fullScreen, 375, 667);
        EXPECT_EQ(s.width, c.w) << c.pageSize << " " << c.fullScreen;
        EXPECT_EQ(s.height, c.h) << c.pageSize << " " << c.fullScreen;
    }
}

TEST(MultiCameraRules, ThePadAllowsOnlyTheDirectionsTheCameraLists)
{
    // rangeIsArray separates a list that allows nothing from an entry with no list: the first
    // disables all four directions, the free text below none.
    auto schema = [](std::vector<std::string> range) {
        JarvoSmartSchemaModel entry;
        entry.dpId = "119";
        entry.property.range = std::move(range);
        entry.property.rangeIsArray = true;
        return std::vector<JarvoSmartSchemaModel> { entry };
    };
    // A set bit is a direction switched off. The values 2 and 6 keep bits 1 and 2 clear, which
    // leaves 4 | 8 = 12. With no schema entry the mask stays 0 even offline.
    struct Case {
        const char* name;
        std::vector<JarvoSmartSchemaModel> schema;
        bool online;
        unsigned disabled;
    } cases[] = {
        { "right and left only", schema({ "2", "6" }), true, 4 | 8 },
        { "all four", schema({ "0", "2", "4", "6" }), true, 0 },
        { "offline", schema({ "0", "2", "4", "6" }), false, 1 | 2 | 4 | 8 },
        { "no schema entry", {}, true, 0 },
        { "no schema entry offline", {}, false, 0 },
        { "an empty list", schema({}), true, 1 | 2 | 4 | 8 },
        { "a free text", [] {
             JarvoSmartSchemaModel text;
             text.dpId = "119";
             text.property.type = "string";
             return std::vector<JarvoSmartSchemaModel> { text };
         }(),
            true, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(disabledDirections(c.schema, c.online), c.disabled) << c.name;
    // No bit, two bits together (3 = 1 | 2) and a bit past the four give "0", which is also the
    // value of bit 4, so the result does not tell them apart.
    struct Bit {
        unsigned bit;
        const char* value;
    } bits[] = { { 1, "2" }, { 2, "6" }, { 4, "0" }, { 8, "4" }, { 0, "0" }, { 3, "0" }, { 16, "0" } };
    for (const auto& b : bits)
        EXPECT_EQ(directionValue(b.bit), b.value) << b.bit;
}
