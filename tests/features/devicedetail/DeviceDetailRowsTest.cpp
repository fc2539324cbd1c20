// The settings page's rows as a table of cases: layout by kind, role,
// share and home membership; rows by attribute bits, device type and the
// parent gateway's version; sections in order; the partner grid's fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/devicedetail/model/JVDeviceDetailRows.h"

namespace {

using Kind = JVDeviceDetailSection::Kind;
using Layout = JVDeviceDetailRows::Layout;
namespace Id = JVDeviceDetailItemId;

// One section as kind and item ids.
struct Shape {
    Kind kind;
    // Ids are kept in display order, so two shapes with the same rows in a different order are
    // unequal.
    std::vector<int> ids;
    // The defaulted comparison goes member by member. EXPECT_EQ on two vectors of Shape needs it.
    bool operator==(const Shape&) const = default;
};

// Reduces built sections to what the table of cases compares. Titles, details and arrows are
// dropped here, so a wrong one does not fail a case; the tests further down check those. A section
// without items still gives a Shape with no ids, so an unexpected empty section makes the
// comparison fail.
std::vector<Shape> shape(const std::vector<JVDeviceDetailSection>& sections)
{
    std::vector<Shape> out;
    for (const auto& s : sections) {
        Shape sh { s.kind, {} };
        for (const auto& item : s.items)
            sh.ids.push_back(item.itemId);
        out.push_back(sh);
    }
    return out;
}

// Turns shapes into text for failure messages, since gtest has no printer for Shape. Each section
// reads as its kind's number and then its item ids, in the form "[kind: id id] ". An empty list
// gives an empty string.
std::string describe(const std::vector<Shape>& shapes)
{
    std::string text;
    for (const auto& s : shapes) {
        text += "[" + std::to_string(int(s.kind)) + ":";
        for (int id : s.ids)
            text += " " + std::to_string(id);
        text += "] ";
    }
    return text;
}

// Baseline facts that most cases start from: a manager's own device in the current home. Fields
// not set here keep the struct's defaults. Because supportGroup is on, a create-group row is
// expected unless a case turns it off or another fact rules it out, so changing this baseline
// shifts the expected rows of many cases.
JVDeviceDetailFacts wifiDevice()
{
    JVDeviceDetailFacts f;
    f.manager = true;
    f.inCurrentHome = true;
    f.hasDevice = true;
    f.deviceName = "Lamp";
    f.supportGroup = true;
    return f;
}

// Baseline for the group page. It leaves hasDevice unset, and the case about a group page without
// a device depends on that. The count of 3 comes back as the text "3" in the header test.
JVDeviceDetailFacts group()
{
    JVDeviceDetailFacts f;
    f.isGroupPage = true;
    f.manager = true;
    f.inCurrentHome = true;
    f.hasGroup = true;
    f.groupDeviceCount = 3;
    return f;
}

// Sets no itemId, so a partner keeps the default id, which the grid case expects to be 0. The name
// is what tells a partner from a fill item.
JVDeviceDetailItem partner(const char* name)
{
    JVDeviceDetailItem item;
    item.name = name;
    item.url = "https://example.test/" + std::string(name);
    return item;
}

// One row of the table: the facts go in, and the layout and the section shapes are checked
// separately. The name labels the failure output.
struct Case {
    const char* name;
    JVDeviceDetailFacts facts;
    Layout layout;
    std::vector<Shape> sections;
};

// Takes the facts by value, so the change edits a copy and each case starts from a fresh baseline.
// The callable must take its argument by reference, as the auto& lambdas do, or the change would
// be lost.
template<class F> JVDeviceDetailFacts with(JVDeviceDetailFacts f, F change)
{
    change(f);
    return f;
}

// The literal must be 64 bits wide, because shifting a plain int by 32 or more is undefined. These
// two go into rawAttribute, while bits 12 and 29 in the cases go into attribute. Bit 36 alone
// brings just the sync row in the shared-device case, so bit 32 stands for the multi-control row.
const std::uint64_t bit32 = 1ull << 32, bit36 = 1ull << 36;

// The expected sections and ids are ordered lists, so a case pins the position of each row as well
// as its presence.
std::vector<Case> cases()
{
    return {
        { "owner's wifi device", wifiDevice(), Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kCreateGroup, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "member's wifi device", with(wifiDevice(), [](auto& f) { f.manager = false; }), Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kHelp, Id::kShortcut, Id::kNetworkCheck } } } },
        { "brand hides sharing", with(wifiDevice(), [](auto& f) { f.hideShareByConfig = true; }), Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kCreateGroup, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "multi-control and sync bits", with(wifiDevice(), [](auto& f) { f.rawAttribute = bit32 | bit36; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kMultiControl, Id::kSyncControl, Id::kShare, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "link bit 29, offline reminder, no scenes", with(wifiDevice(), [](auto& f) {
             // The offline section is expected between the identity and other sections, and the
             // link row directly after sharing.
             f.attribute = 1ull << 29; f.showOffline = true; f.needScene = false; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation } }, { Kind::Offline, { Id::kOfflineReminder } },
                { Kind::Other, { Id::kShare, Id::kLink, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "gateway type 4: no scenes, no link", with(wifiDevice(), [](auto& f) {
             // Bit 29 is set as in the case above, yet no link row is expected. The scenes row
             // goes too, although needScene is left alone, so both follow from the type.
             f.deviceType = 4; f.attribute = 1ull << 29; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "virtual device has no network check", with(wifiDevice(), [](auto& f) { f.gwType = "v"; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kFirmware } } } },
        { "attribute bit 12 has no network check", with(wifiDevice(), [](auto& f) { f.attribute = 1ull << 12; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kFirmware } } } },
        { "zigbee sub-device, parent cadv 1.0.1", with(wifiDevice(), [](auto& f) {
             // supportGroup stays on from the baseline, so the missing create-group row comes from
             // the parent's version.
             f.deviceType = 5; f.hasParent = true; f.parentCadv = "1.0.1"; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kFirmware } } } },
        { "zigbee sub-device, parent cadv 1.0.2", with(wifiDevice(), [](auto& f) {
             // Differs from the case above in the version alone. Together they fix the boundary:
             // 1.0.1 gives no create-group row, 1.0.2 does.
             f.deviceType = 5; f.hasParent = true; f.parentCadv = "1.0.2"; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kCreateGroup, Id::kHelp, Id::kShortcut, Id::kFirmware } } } },
        { "zigbee sub-device, parent without cadv", with(wifiDevice(), [](auto& f) {
             // With no parent version given, the create-group row is left out, just as for a
             // version that is too old.
             f.deviceType = 5; f.hasParent = true; f.parentDeviceType = 10; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kFirmware } } } },
        { "type 10 sub-device: no firmware row", with(wifiDevice(), [](auto& f) {
             // A version with two parts still compares as newer than 1.0.2, so the create-group
             // row is present.
             f.deviceType = 10; f.hasParent = true; f.parentCadv = "2.0"; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kCreateGroup, Id::kHelp, Id::kShortcut } } } },
        { "proprietary mesh device", with(wifiDevice(), [](auto& f) { f.meshPage = true; f.deviceType = 6; f.capability = 1; }),
            Layout::MeshDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation } },
                { Kind::Other, { Id::kShare, Id::kCreateGroup, Id::kHelp, Id::kFirmware } } } },
        { "sig mesh device with offline support shows no offline row", with(wifiDevice(), [](auto& f) {
             // meshPage is not set, so the type alone selects the mesh layout here.
             // hideShareByConfig does not remove the share row in this layout, whereas it does for
             // the standard one.
             f.deviceType = 12; f.showOffline = true; f.hideShareByConfig = true; }),
            Layout::MeshDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kCreateGroup, Id::kHelp, Id::kFirmware } } } },
        { "device shared from another home", with(wifiDevice(), [](auto& f) {
             // This layout needs the device to be both shared and outside the current home; the
             // next case sets deviceShared alone and stays on the standard layout. There is no
             // identity section, but the attribute bit still adds its row.
             f.inCurrentHome = false; f.deviceShared = true; f.manager = false; f.rawAttribute = bit36; f.sharedBy = "Olga"; }),
            Layout::SharedDevice, { { Kind::Other, { Id::kSharedBy, Id::kSyncControl, Id::kHelp } } } },
        { "shared flag on a device of the current home", with(wifiDevice(), [](auto& f) { f.deviceShared = true; f.supportGroup = false; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
        { "owner's group", group(), Layout::Group,
            { { Kind::Identity, { Id::kHeader, Id::kGroupDevices, Id::kScenes } }, { Kind::Other, { Id::kShare, Id::kHelp } } } },
        { "member's group", with(group(), [](auto& f) { f.manager = false; }), Layout::Group,
            { { Kind::Identity, { Id::kHeader, Id::kScenes } }, { Kind::Other, { Id::kHelp } } } },
        { "zigbee group is never shared", with(group(), [](auto& f) { f.groupType = 2; }), Layout::Group,
            { { Kind::Identity, { Id::kHeader, Id::kGroupDevices, Id::kScenes } }, { Kind::Other, { Id::kHelp } } } },
        { "mesh group: no share, no grid", with(group(), [](auto& f) {
             // hasDevice is set so that the missing grid cannot be put down to a group page
             // without a device.
             f.meshPage = true; f.groupType = 1; f.hasDevice = true; f.partners = { partner("a") }; }),
            Layout::Group,
            { { Kind::Identity, { Id::kHeader, Id::kGroupDevices, Id::kScenes } }, { Kind::Other, { Id::kHelp } } } },
        { "group shared from another home", with(group(), [](auto& f) { f.inCurrentHome = false; f.groupShared = true; }),
            Layout::SharedGroup, { { Kind::Other, { Id::kSharedBy, Id::kHelp } } } },
        { "group page without device drops partners", with(group(), [](auto& f) { f.partners = { partner("a") }; }), Layout::Group,
            { { Kind::Identity, { Id::kHeader, Id::kGroupDevices, Id::kScenes } }, { Kind::Other, { Id::kShare, Id::kHelp } } } },
        { "five partners fill two grid rows", with(wifiDevice(), [](auto& f) {
             f.supportGroup = false;
             // Five partners are padded to eight items, two rows of four. Partners and fill items
             // both have id 0, so this case proves the count and the section's place, not which
             // item is which.
             f.partners = { partner("a"), partner("b"), partner("c"), partner("d"), partner("e") }; }),
            Layout::StandardDevice,
            { { Kind::Identity, { Id::kHeader, Id::kInformation, Id::kScenes } }, { Kind::Partner, { 0, 0, 0, 0, 0, 0, 0, 0 } },
                { Kind::Other, { Id::kShare, Id::kHelp, Id::kShortcut, Id::kNetworkCheck, Id::kFirmware } } } },
    };
}

} // namespace

TEST(DeviceDetailRowsTest, LayoutsAndRowsFollowKindRoleShareAndBits)
{
    for (const auto& c : cases()) {
        // Names the failing case in the output. The checks below are EXPECT, so one bad case does
        // not stop the rest.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JVDeviceDetailRows::layout(c.facts), c.layout);
        auto got = shape(JVDeviceDetailRows::build(c.facts));
        EXPECT_EQ(got, c.sections) << describe(got) << " wanted " << describe(c.sections);
    }
}

TEST(DeviceDetailRowsTest, HeaderCarriesNameAndArrowByRole)
{
    for (bool manager : { true, false }) {
        auto f = wifiDevice();
        f.manager = manager;
        auto sections = JVDeviceDetailRows::build(f);
        // Must stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(sections.empty());
        const auto& header = sections.front().items.front();
        EXPECT_EQ(header.itemId, Id::kHeader);
        EXPECT_EQ(header.detail, "Lamp");
        EXPECT_EQ(header.hideArrow, !manager);
        // A device's identity section has no title; a group's has one.
        EXPECT_TRUE(sections.front().title.empty());
    }
    auto groupSections = JVDeviceDetailRows::build(group());
    EXPECT_FALSE(groupSections.front().title.empty());
    // Index 1 is the group-devices row for a manager only; for a member the scenes row takes that
    // place.
    EXPECT_EQ(groupSections.front().items[1].detail, "3");
}

TEST(DeviceDetailRowsTest, SharedRowsShowTheSharerWithoutArrowAndTheCheckRowItsPrompt)
{
    auto f = wifiDevice();
    f.inCurrentHome = false;
    f.deviceShared = true;
    f.sharedBy = "olga@example.test";
    auto shared = JVDeviceDetailRows::build(f);
    // A fatal check, since the lines below index into the single section. The manager flag is
    // still set from the baseline, so the shared layout does not depend on role.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].items[0].detail, "olga@example.test");
    EXPECT_TRUE(shared[0].items[0].hideArrow);

    auto own = JVDeviceDetailRows::build(wifiDevice());
    // The network check row belongs to the last section, hence back().
    const auto& other = own.back().items;
    auto check = std::find_if(other.begin(), other.end(), [](const auto& i) { return i.itemId == Id::kNetworkCheck; });
    // Guards the dereferences below, as find_if returns end() when the row is missing.
    ASSERT_NE(check, other.end());
    EXPECT_TRUE(check->networkChecking);
    EXPECT_FALSE(check->detail.empty());
}

// Item counts round up to a multiple of four, so 5 becomes 8 and 9 becomes 12, while 0 stays 0.
TEST(DeviceDetailRowsTest, PartnerGridPadsToWholeRowsAndKeepsItsSize)
{
    struct GridCase {
        std::size_t partners, items;
        double height;
    };
    // The height is 106 for one row and 126 for two, and stays at 126 for three. The height given
    // with zero partners is not checked.
    for (auto [partners, items, height] : { GridCase { 0, 0, 106 }, GridCase { 1, 4, 106 }, GridCase { 4, 4, 106 },
             GridCase { 5, 8, 126 }, GridCase { 8, 8, 126 }, GridCase { 9, 12, 126 } }) {
        SCOPED_TRACE(partners);
        std::vector<JVDeviceDetailItem> grid(partners, partner("x"));
        JVDeviceDetailRows::padPartnerGrid(grid);
        EXPECT_EQ(grid.size(), items);
        // A second fill of a whole grid adds nothing.
        JVDeviceDetailRows::padPartnerGrid(grid);
        EXPECT_EQ(grid.size(), items);
        // Starts after the real partners, so just the added items must be blank.
        for (std::size_t i = partners; i < grid.size(); ++i)
            EXPECT_TRUE(grid[i].name.empty() && grid[i].itemId == 0);
        if (items > 0) {
            // The height is asked for with the padded size, not the number of partners.
            EXPECT_EQ(JVDeviceDetailRows::partnerGridHeight(grid.size()), height);
        }
    }
}

TEST(DeviceDetailRowsTest, ScenesHiddenOnGatewaysByTypeAndCapability)
{
    struct ScenesCase {
        std::uint64_t type, capability;
        bool hidden;
    };
    // Types 4, 7, 9 and 11 hide scenes with capability 0. Type 6 hides them when capability bit 0
    // or 1 is set: 1 and 2 hide, 4 does not. Type 5 with capability 3 has both bits and still
    // shows scenes, so the bits do not count for it.
    for (auto [type, capability, hidden] : { ScenesCase { 0, 0, false }, ScenesCase { 4, 0, true }, ScenesCase { 7, 0, true },
             ScenesCase { 9, 0, true }, ScenesCase { 11, 0, true }, ScenesCase { 6, 0, false }, ScenesCase { 6, 1, true },
             ScenesCase { 6, 2, true }, ScenesCase { 6, 4, false }, ScenesCase { 5, 3, false } }) {
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(capability));
        auto f = wifiDevice();
        f.deviceType = type;
        f.capability = capability;
        EXPECT_EQ(JVDeviceDetailRows::hidesScenes(f), hidden);
    }
    // Nothing from the baseline is set here, hasDevice included, so type 4 by itself is not enough
    // to hide scenes.
    JVDeviceDetailFacts none;
    none.deviceType = 4;
    EXPECT_FALSE(JVDeviceDetailRows::hidesScenes(none));
}
