// The device chooser's pages: "all devices" then each room, the devices
// the cloud allows, members greyed out, the main device never offered.
#include <gtest/gtest.h>

#include "features/group/linkage/model/JVDeviceBindChooserPages.h"

namespace {

std::vector<std::string> idsOf(const std::vector<JVDeviceBindDataMappingModel>& rows)
{
    std::vector<std::string> ids;
    for (const auto& r : rows)
        ids.push_back(r.devId + (r.disable ? "-" : ""));
    return ids;
}

} // namespace

TEST(JVDeviceBindChooserPagesTest, PagesOfAllowedDevicesWithMembersGreyedAndTheMainDeviceLeftOut)
{
    using namespace JVDeviceBindChooserPages;
    Input input;
    input.allTitle = "All";
    input.devices = { { "main", "Hall", "", 1 }, { "a", "A", "", 1 }, { "b", "B", "", 2 }, { "c", "C", "", 0 }, { "x", "X", "", 2 } };
    input.rooms = { { 1, "Living room", { "main", "a" } }, { 2, "Bedroom", { "x", "b" } }, { 3, "Empty", {} } };
    input.allowed = { "main", "a", "b", "c" };
    input.selected = { { "main", true }, { "b", false } };
    auto pages = build(input);
    EXPECT_EQ(pages.titles, (std::vector<std::string> { "All", "Living room", "Bedroom", "Empty" }));
    EXPECT_EQ(pages.keys, (std::vector<std::int64_t> { kAllDevicesKey, 1, 2, 3 }));
    EXPECT_EQ(idsOf(pages.rows(0)), (std::vector<std::string> { "a", "b-", "c" }));
    EXPECT_EQ(idsOf(pages.rows(1)), (std::vector<std::string> { "a" }));
    EXPECT_EQ(idsOf(pages.rows(2)), (std::vector<std::string> { "b-" }));
    EXPECT_TRUE(pages.rows(3).empty());
    EXPECT_TRUE(pages.rows(4).empty()) << "outside the pages";
    // Room names: the page's own room, else the device's; none for no room.
    EXPECT_EQ(pages.rows(0)[0].room, "Living room");
    EXPECT_EQ(pages.rows(0)[2].room, "");
    EXPECT_EQ(pages.rows(2)[0].room, "Bedroom");

    // Nothing allowed: empty pages, titles kept.
    input.allowed.clear();
    auto none = build(input);
    EXPECT_EQ(none.titles.size(), 4u);
    EXPECT_TRUE(none.rows(0).empty());
}
