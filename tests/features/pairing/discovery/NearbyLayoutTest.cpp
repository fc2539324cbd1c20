// The radar page's rules: technologies by phone state, the gateway that
// searches for sub-devices, grouping for the next page, badge places, and
// which found devices a reset hands back, and how a found device shows
// (its name and picture, never a letter of its name).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "features/pairing/discovery/JVNearbyDeviceAddContext.h"
#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "features/pairing/discovery/JVNearbySearchLayout.h"
#include "features/pairing/discovery/JVNearbyRadarViews.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"

namespace {

JVActivatorDeviceModelPtr nearbyEntry(std::uint64_t kind, const std::string& uuid, const std::string& parent = {})
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = kind;
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    entry->deviceModel->setUuid(uuid);
    entry->deviceModel->setDevId("jv" + uuid);
    entry->deviceModel->setParentId(parent);
    if (kind >= 4 && kind <= 6) {
        JVBLEAdvModel adv;
        adv.uuid = uuid;
        entry->bleAdvModel = adv;
        if (kind != 4)
            entry->prokey_mac = uuid;
    }
    return entry;
}

} // namespace

TEST(NearbyLayout, TechnologiesFollowThePhonesState)
{
    struct {
        bool wifi, ble;
        std::int64_t mask;
    } rows[] = { { true, true, 0x8F }, { true, false, 0x81 }, { false, true, 0x0E }, { false, false, 0 } };
    for (const auto& row : rows)
        EXPECT_EQ(JVNearbySearchLayout::maskForPhone(row.wifi, row.ble), row.mask) << row.wifi << row.ble;
}

TEST(NearbyLayout, TheGatewayIsRememberedByDeviceId)
{
    std::vector<JVNearbyGateway> one { { "gw1", "Hall", true } };
    std::vector<JVNearbyGateway> oneOff { { "gw1", "Hall", false } };
    std::vector<JVNearbyGateway> two { { "gw1", "Hall", true }, { "gw2", "Loft", false }, { "gw3", "Cellar", true } };
    struct {
        const char* name;
        std::vector<JVNearbyGateway> list;
        const char* chosen;
        bool sub, box;
        const char* id;
    } rows[] = {
        { "none", {}, "", false, false, "" },
        { "one online", one, "", true, false, "gw1" },
        { "one offline", oneOff, "", false, true, "gw1" },
        { "several, none chosen", two, "", false, true, "" },
        { "several, chosen online", two, "gw3", true, true, "gw3" },
        { "several, chosen offline", two, "gw2", false, true, "gw2" },
        { "several, chosen gone", two, "gw9", false, true, "" },
    };
    for (const auto& row : rows) {
        auto choice = JVNearbySearchLayout::gatewayChoice(row.list, row.chosen);
        EXPECT_EQ(choice.startSubDevices, row.sub) << row.name;
        EXPECT_EQ(choice.showBox, row.box) << row.name;
        EXPECT_EQ(choice.gwDevId, row.id) << row.name;
    }
    // The row order moves (online first); the choice does not.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
    for (auto [id, cap] : { std::pair { "gwA", 4097u }, std::pair { "plug", 1u }, std::pair { "gwB", 4097u } }) {
        auto d = std::make_shared<JarvoSmartDeviceModel>();
        d->setDevId(id);
        d->setCapability(cap);
        devices.push_back(d);
    }
    auto gateways = JVNearbySearchLayout::zigbeeGateways(devices);
    ASSERT_EQ(gateways.size(), 2u);
    EXPECT_EQ(JVNearbySearchLayout::gatewayChoice(gateways, "gwB").gwDevId, "gwB");
}

TEST(NearbyLayout, FoundDevicesGroupByKindAndSubDevicesByGateway)
{
    auto wifiA = nearbyEntry(0, "wa");
    auto wifiB = nearbyEntry(0, "wb");
    auto ble1 = nearbyEntry(4, "b1");
    auto ble2 = nearbyEntry(4, "b2");
    auto mesh1 = nearbyEntry(2, "m1");
    auto mesh2 = nearbyEntry(2, "m2");
    auto subA1 = nearbyEntry(9, "s1", "gwA");
    auto subB1 = nearbyEntry(9, "s2", "gwB");
    auto subA2 = nearbyEntry(9, "s3", "gwA");
    auto subB2 = nearbyEntry(9, "s4", "gwB");
    auto groups = JVNearbySearchLayout::handleSearchDeviceData(
        { ble1, wifiA, mesh1, subA1, subB1, wifiB, ble2, mesh2, subA2, subB2 });
    struct {
        std::uint64_t type;
        JVActivatorDeviceModels members;
    } expected[] = {
        { 0, { wifiA, wifiB } },
        { 2, { mesh2 } },
        { 4, { ble1, ble2 } },
        { 9, { subA1, subA2 } },
        { 9, { subB1, subB2 } },
    };
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].type, expected[i].type) << i;
        EXPECT_EQ(groups[i].deviceModels, expected[i].members) << i;
        EXPECT_TRUE(groups[i].canAdd);
    }
    EXPECT_TRUE(wifiA->selected && wifiB->selected) << "Wi-Fi groups select all";
    EXPECT_TRUE(ble1->selected);
    EXPECT_FALSE(ble2->selected) << "other kinds select their first";
    EXPECT_TRUE(subA2->selected && subB2->selected);
}

TEST(NearbyLayout, BadgesSitOnThreeArcsAboveTheEmitter)
{
    CGPoint centre { 187.5, 300 };
    auto spots = JVNearbySearchLayout::caculateAllCircleViews(11, centre, 64, 375);
    ASSERT_EQ(spots.size(), 11u);
    const double radii[] = { 225, 150, 75 };
    for (std::size_t i = 0; i < spots.size(); ++i) {
        double r = radii[i / 4];
        EXPECT_GE(spots[i].x, 0) << i;
        EXPECT_LE(spots[i].x, 375) << i;
        EXPECT_LE(spots[i].y, centre.y) << "above the emitter: " << i;
        double d = std::hypot(spots[i].x - centre.x, spots[i].y - centre.y);
        EXPECT_LE(d, r + 0.5) << "on or inside its ring: " << i;
    }
    EXPECT_LT(spots[0].x, spots[3].x);
}

// A new badge takes any free spot with the same chance, and the spot
// leaves the free list; a pinned pick is followed.
TEST(NearbyLayout, ABadgeTakesAFreeSpotAtRandom)
{
    auto spots = JVNearbySearchLayout::caculateAllCircleViews(11, CGPoint { 187.5, 300 }, 64, 375);
    std::vector<int> taken(spots.size(), 0);
    // Missing one of 11 spots in 400 fair draws has a chance below 1e-15.
    for (int draw = 0; draw < 400; ++draw) {
        auto free = spots;
        CGPoint spot = JVNearbySearchLayout::takeFreeSpot(free);
        ASSERT_EQ(free.size(), spots.size() - 1);
        auto at = std::find_if(spots.begin(), spots.end(), [&](CGPoint p) { return p.x == spot.x && p.y == spot.y; });
        ASSERT_NE(at, spots.end());
        EXPECT_EQ(std::count_if(free.begin(), free.end(), [&](CGPoint p) { return p.x == spot.x && p.y == spot.y; }), 0);
        ++taken[at - spots.begin()];
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_GT(taken[i], 0) << "spot " << i << " never drawn";

    JVNearbySearchLayout::PinnedSpotPick last { [](std::size_t count) { return count - 1; } };
    auto free = spots;
    CGPoint spot = JVNearbySearchLayout::takeFreeSpot(free);
    EXPECT_EQ(spot.x, spots.back().x);
    EXPECT_EQ(spot.y, spots.back().y);
}

TEST(NearbyLayout, AResetHandsBackOnlyWhatNobodyAdded)
{
    auto wifiA = nearbyEntry(0, "wa");
    auto wifiB = nearbyEntry(0, "wb");
    auto ble1 = nearbyEntry(4, "b1");
    auto ble2 = nearbyEntry(4, "b2");
    auto bw = nearbyEntry(6, "bw");
    JVSearchActivatorDeviceListModel foundWifi { 0, "", { wifiA, wifiB }, true };
    JVSearchActivatorDeviceListModel foundBle { 4, "", { ble1, ble2 }, true };
    JVSearchActivatorDeviceListModel foundBw { 6, "", { bw }, true };
    auto result = nearbyEntry(6, "other");
    result->prokey_mac = "bw";
    struct {
        const char* name;
        std::vector<JVSearchActivatorDeviceListModel> record;
        std::size_t groupsLeft;
        std::size_t bleLeft;
    } rows[] = {
        { "nothing added", { { 0, "", {}, true }, { 4, "", {}, true } }, 3, 2 },
        { "one Wi-Fi added drops the Wi-Fi group", { { 0, "", { wifiA }, true } }, 2, 2 },
        { "one BLE added by object", { { 4, "", { ble1 }, true } }, 3, 1 },
        { "BLE+Wi-Fi matched by its hardware id", { { 6, "", { result }, true } }, 2, 2 },
    };
    for (const auto& row : rows) {
        std::vector<JVSearchActivatorDeviceListModel> found { foundWifi, foundBle, foundBw };
        auto left = JVNearbyDeviceAddContext::getResetArr(row.record, found);
        EXPECT_EQ(left.size(), row.groupsLeft) << row.name;
        for (const auto& g : left)
            if (g.type == 4) {
                EXPECT_EQ(g.deviceModels.size(), row.bleLeft) << row.name;
            }
    }
}

TEST(NearbyLayout, AMeshGatewayThatCameOnlineIsNotHandedBackByAReset)
{
    // The gateway's run reports a new entry for the node it paired.
    auto node = std::make_shared<JVBleMeshDeviceModel>();
    node->mac = 0xAA100005;
    auto other = std::make_shared<JVBleMeshDeviceModel>();
    other->mac = 0xAA100006;
    auto foundGateway = nearbyEntry(3, "");
    foundGateway->bleMeshDeviceModel = node;
    auto foundOther = nearbyEntry(3, "");
    foundOther->bleMeshDeviceModel = other;
    auto online = nearbyEntry(3, "gwfresh");
    online->bleMeshDeviceModel = node;
    JVSearchActivatorDeviceListModel added { 3, "", { online }, true };
    JVSearchActivatorDeviceListModel gateways { 3, "", { foundGateway, foundOther }, true };
    std::vector<JVSearchActivatorDeviceListModel> found { gateways };
    auto left = JVNearbyDeviceAddContext::getResetArr({ added }, found);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(left[0].deviceModels.size(), 1u) << "the paired gateway is no longer offered";
    EXPECT_EQ(left[0].deviceModels[0], foundOther);
}

TEST(NearbyDeviceFace, TheBadgeAndTheRowNameAndPictureADeviceByItsKind)
{
    struct Case {
        const char* what;
        std::uint64_t kind;
        const char* name;       // the entry's own
        const char* icon;       // the entry's own
        const char* cloudName;  // its cloud record's
        const char* cloudIcon;
        const char* badgeName;
        const char* badgeIcon;
        const char* badgePlaceholder;
        const char* rowName;
        const char* rowIcon;
        const char* rowPlaceholder;
    };
    const char* ble = "Activator.bundle/jv_search_ble_icon";
    const char* plain = "Activator.bundle/jv_activator_default";
    const Case cases[] = {
        { "a Wi-Fi device: the cloud's record first in the list", 0, "Lamp", "http://i/own.png", "Porch lamp",
            "http://i/cloud.png", "Lamp", "http://i/own.png", plain, "Porch lamp", "http://i/cloud.png", plain },
        { "a Bluetooth device: its own name first", 4, "Sensor", "", "Hall sensor", "http://i/c.png", "Sensor",
            "http://i/c.png", ble, "Sensor", "http://i/c.png", ble },
        { "a UTF-8 name without a picture keeps its whole name and the placeholder", 6, "\u00c9clairage", "", "", "",
            "\u00c9clairage", "", ble, "\u00c9clairage", "", ble },
        { "nothing named anywhere", 0, "", "", "", "", "New device", "", plain, "New device", "", plain },
        { "a mesh gateway without a name", 3, "", "http://i/gw.png", "", "", "New device", "http://i/gw.png", plain,
            "New mesh gateway", "http://i/gw.png", ble },
        { "a sub-device: its cloud record's", 9, "Switch", "", "Stair switch", "http://i/s.png", "Switch",
            "http://i/s.png", plain, "Stair switch", "http://i/s.png", plain },
    };
    testsupport::ScopedAppResources resources;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto entry = nearbyEntry(c.kind, "u1");
        entry->name = c.name;
        entry->iconUrl = c.icon;
        entry->deviceModel->setName(c.cloudName);
        entry->deviceModel->setIconUrl(c.cloudIcon);
        auto badge = JVNearbyDeviceFace::forBadge(*entry);
        EXPECT_EQ(badge.name, c.badgeName);
        EXPECT_EQ(badge.iconUrl, c.badgeIcon);
        EXPECT_EQ(badge.placeholder, c.badgePlaceholder);
        auto row = JVNearbyDeviceFace::forRow(*entry);
        EXPECT_EQ(row.name, c.rowName);
        EXPECT_EQ(row.iconUrl, c.rowIcon);
        EXPECT_EQ(row.placeholder, c.rowPlaceholder);
    }
}

TEST(NearbyDeviceFace, AMeshEntryForSeveralNodesSaysHowMany)
{
    auto head = nearbyEntry(2, "n1");
    head->name = "Mesh light";
    EXPECT_EQ(JVNearbyDeviceFace::forBadge(*head).name, "Mesh light") << "one node: its name";
    head->isGroupHead = true;
    head->deviceLists = { nearbyEntry(2, "n2"), nearbyEntry(2, "n3") };
    for (const auto& face : { JVNearbyDeviceFace::forBadge(*head), JVNearbyDeviceFace::forRow(*head) }) {
        EXPECT_NE(face.name.find("Mesh light"), std::string::npos) << face.name;
        EXPECT_NE(face.name.find('3'), std::string::npos) << face.name;
    }
    head->deviceLists.push_back(nearbyEntry(2, "n4"));
    EXPECT_NE(JVNearbyDeviceFace::forBadge(*head).name.find('4'), std::string::npos) << "the count follows the batch";
}

// The found-device badge grows with the screen up to 90 points: its icon
// in the middle, its background rising 12 points above it, its name 6
// points below it, and every badge answers to the same identifier.
TEST(NearbyDeviceFace, TheBadgeGrowsWithTheScreenUpTo90Points)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    struct Restore {
        CGRect bounds;
        ~Restore() { UIScreen::mainScreen()->setBounds(bounds); }
    } restore { screen };
    struct Case {
        double width;
        double side;
    } cases[] = { { 375, 60 }, { 320, 320.0 * 60 / 375 }, { 562.5, 90 }, { 1024, 90 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, c.width, 800));
        JVActivatorSearchDeviceDisplayView badge;
        badge.setDeviceModel(nearbyEntry(4, "dc234d000001"));
        EXPECT_NEAR(badge.frame().width(), c.side, 1e-9);
        EXPECT_NEAR(badge.frame().height(), c.side, 1e-9);
        EXPECT_EQ(badge.accessibilityIdentifier(), "search_list");
        CGRect icon = badge.iconView()->frame();
        EXPECT_NEAR(icon.width(), 0.73 * c.side, 1e-9);
        EXPECT_NEAR(icon.midX(), c.side / 2, 1e-9);
        EXPECT_NEAR(icon.midY(), c.side / 2, 1e-9);
        EXPECT_NEAR(badge.backgroundView()->frame().width(), c.side / 60 * 102, 1e-9);
        EXPECT_EQ(badge.backgroundView()->frame().minY(), -12);
        CGRect name = badge.titleLabel()->frame();
        EXPECT_NEAR(name.minY(), c.side + 6, 1e-9) << "below the badge";
        EXPECT_NEAR(name.width(), c.side, 1e-9);
        EXPECT_EQ(badge.alignmentRectInsets().bottom, name.height());
        EXPECT_EQ(badge.titleLabel()->numberOfLines(), 2);
    }
    // A badge given nothing stays as it was.
    JVActivatorSearchDeviceDisplayView badge;
    badge.setDeviceModel(nullptr);
    EXPECT_FALSE(badge.titleLabel());

    // A grouped mesh entry's badge: the count follows the group at each refresh.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 800));
    auto head = nearbyEntry(2, "n1");
    head->name = "Mesh light";
    JVActivatorSearchDeviceDisplayView meshBadge;
    meshBadge.setDeviceModel(head);
    EXPECT_EQ(meshBadge.titleLabel()->text(), "Mesh light");
    head->isGroupHead = true;
    head->deviceLists = { nearbyEntry(2, "n2") };
    EXPECT_EQ(meshBadge.titleLabel()->text(), "Mesh light") << "nothing changes until the page refreshes it";
    meshBadge.updateDisplay();
    EXPECT_EQ(meshBadge.titleLabel()->text(), JVNearbyDeviceFace::meshGroupText("Mesh light", 2));
    head->deviceLists.push_back(nearbyEntry(2, "n3"));
    meshBadge.updateDisplay();
    EXPECT_EQ(meshBadge.titleLabel()->text(), JVNearbyDeviceFace::meshGroupText("Mesh light", 3));
    EXPECT_NE(meshBadge.titleLabel()->text().find('3'), std::string::npos);
    // Neither the entry nor its cloud record named: the app's word for it,
    // in the user's language.
    testsupport::ScopedAppResources resources;
    for (auto [language, text] : { std::pair { "en-US", "New device" }, std::pair { "zh-Hans-CN", "新设备" } }) {
        testsupport::ScopedLanguage shown(language);
        JVActivatorSearchDeviceDisplayView unnamed;
        unnamed.setDeviceModel(nearbyEntry(4, "b9"));
        EXPECT_EQ(unnamed.titleLabel()->text(), text) << language;
    }
}

TEST(NearbyLayout, AMeshBatchWhoseNodeWasAddedIsNotHandedBackByAReset)
{
    auto nodeA = std::make_shared<JVBleMeshDeviceModel>();
    nodeA->mac = 0xAA200001;
    auto nodeB = std::make_shared<JVBleMeshDeviceModel>();
    nodeB->mac = 0xAA200002;
    auto sigNode = [](const std::string& mac) {
        JarvoSmartSIGMeshDiscoverDeviceInfo info;
        info.mac = mac;
        return info;
    };
    // The found list holds one head per batch; the record the added nodes.
    auto head = nearbyEntry(2, "");
    head->bleMeshDeviceModel = nodeA;
    auto sigHead = nearbyEntry(8, "");
    sigHead->sigMeshDeviceModel = sigNode("dc234d0000b1");
    auto addedA = nearbyEntry(2, "");
    addedA->bleMeshDeviceModel = nodeA;
    auto addedB = nearbyEntry(2, "");
    addedB->bleMeshDeviceModel = nodeB;
    auto addedSig = nearbyEntry(8, "");
    addedSig->sigMeshDeviceModel = sigNode("dc234d0000b1");
    auto addedOtherSig = nearbyEntry(8, "");
    addedOtherSig->sigMeshDeviceModel = sigNode("dc234d0000b9");
    struct {
        const char* name;
        std::vector<JVSearchActivatorDeviceListModel> record;
        std::size_t groupsLeft;
    } rows[] = {
        { "nothing added", { { 2, "", {}, true }, { 8, "", {}, true } }, 2 },
        { "the head's own node added", { { 2, "", { addedA }, true } }, 1 },
        { "another node of the mesh added", { { 2, "", { addedB }, true } }, 2 },
        { "the SIG head's node added", { { 8, "", { addedSig }, true } }, 1 },
        { "another SIG node added", { { 8, "", { addedOtherSig }, true } }, 2 },
    };
    for (const auto& row : rows) {
        std::vector<JVSearchActivatorDeviceListModel> found { { 2, "", { head }, true }, { 8, "", { sigHead }, true } };
        EXPECT_EQ(JVNearbyDeviceAddContext::getResetArr(row.record, found).size(), row.groupsLeft) << row.name;
    }
}
