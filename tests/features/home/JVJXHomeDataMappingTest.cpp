/*
 * Checks how a device or group record from the cloud becomes the data of a home tile. deviceJson()
 * builds a full demo record, a test changes single keys in it, and the fixture's tile() parses it
 * and runs it through the mapping service. The result also depends on state outside the record:
 * the Bluetooth online register, the stored fold states and the main bundle. The fixture therefore
 * clears the first two around each test and keeps stored data in a temporary directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "features/home/JVJXHomeDataMappingService.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "uikit/iconfont/JVIconfontService.h"

namespace {

using Service = JVJXHomeDataMappingService;

// Capability masks and the kinds they give: Bluetooth (kind 1), the
// proprietary mesh (6), the SIG mesh (11 with Wi-Fi, 12 without); bit 0 or 1
// is a Wi-Fi link.
constexpr std::int64_t kBleOnly = 1 << 10, kMeshNode = 1 << 11, kSigMesh = 1 << 15;

// Used in two ways: whole, as a set of changes to a record, and through its "moduleMap" entry,
// where other keys change as well.
const Value kOffline = Value::dict({ { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", false } }) } }) } });

// A device as the cloud describes it: switch point 1 (bool), a mode (enum),
// a brightness (value, per cent) and a temperature (value, scale 1).
Value deviceJson(std::string devId)
{
    // The raw values only make sense with these properties. Point 4 has scale 1, so 235 reads
    // 23.5°C. Point 3 is shown in per cent of its range: (505 - 10) / (1000 - 10) = 495 / 990 =
    // 50%.
    Value schema = Value::array({
        Value::dict({ { "id", 1 }, { "type", "obj" }, { "mode", "rw" }, { "code", "switch_led" }, { "iconname", "icon-dp_power" }, { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "type", "obj" }, { "mode", "rw" }, { "code", "mode" }, { "iconname", "icon-dp_mode" }, { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "eco", "strong" }) } }) } }),
        Value::dict({ { "id", 3 }, { "type", "obj" }, { "mode", "rw" }, { "code", "bright" }, { "iconname", "icon-dp_sun" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "step", 1 } }) } }),
        Value::dict({ { "id", 4 }, { "type", "obj" }, { "mode", "rw" }, { "code", "temp" }, { "iconname", "icon-dp_temp" },
            { "property", Value::dict({ { "type", "value" }, { "scale", 1 }, { "unit", "°C" }, { "min", 0 }, { "max", 1000 }, { "step", 1 } }) } }),
    });
    // The schema and its extension travel as JSON text inside the record, not as nested values.
    // Point 2 stands twice in quickOpDps, which gives five quick items from four points. Only
    // point 2 has display texts; for the others the tests expect the text key itself, such as
    // "quickop_dp_bright".
    return Value::dict({ { "devId", devId }, { "name", "Lamp " + devId }, { "iconUrl", "https://icons/" + devId },
        { "homeId", 51 }, { "roomId", 7 }, { "displayOrder", 3 }, { "homeDisplayOrder", 9 }, { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", true } }) } }) },
        { "schema", schema.toJSON() }, { "schemaExt", R"([{"id": 3, "inputType": "percent"}])" },
        { "displayMsgs", Value::dict({ { "quickop_dp_mode", "Mode" }, { "dp_mode_eco", "Eco" }, { "quickop_dp_mode_eco", "Eco mode" } }) },
        { "dps", Value::dict({ { "1", true }, { "2", "eco" }, { "3", 505 }, { "4", 235 } }) }, { "switchDp", 1 },
        { "quickOpDps", Value::array({ 2, 3, 4, 1, 2 }) }, { "displayDps", Value::array({ 4, 2, 3 }) } });
}

class TileMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything is changed, so that TearDown can put it back. The new root is set
        // before the defaults are reset and the key-value store is created, so that neither starts
        // out on the old one.
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        // Both are shared objects that outlive a test; entries left in them would change the
        // online and fold state of later tiles with the same device id.
        JVJXHomeDeviceTempDataUtil::sharedInstance()->removeAllStatus();
        JVBLEOnlineStatus::sharedInstance()->clear();
    }
    void TearDown() override
    {
        // The fold states are removed while the temporary root is still in place; only then does
        // the old root return, and the defaults are reset again to match it.
        JVJXHomeDeviceTempDataUtil::sharedInstance()->removeAllStatus();
        JVBLEOnlineStatus::sharedInstance()->clear();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // Maps a record as a device of home 51, the home deviceJson() names. The room callback writes
    // both ids into its answer, so a test can see which ones it was asked for.
    static JVJXHomeDataEntity tile(Value json, std::optional<JarvoDeviceNoticeModel> notice = std::nullopt)
    {
        JVHomeTileSource source;
        source.device = JarvoSmartDeviceModel::fromJSON(json);
        source.homeId = 51;
        source.notice = notice;
        source.roomName = [](std::int64_t roomId, std::int64_t homeId) {
            return "room " + std::to_string(roomId) + " of " + std::to_string(homeId);
        };
        return Service::mapping(source);
    }

    // The time is in milliseconds: 1,700,000,000 seconds after the start of 1970 falls on 14
    // November, which the status titles show as "11-14".
    static JarvoDeviceNoticeModel notice(std::uint64_t level)
    {
        JarvoDeviceNoticeModel n;
        n.warnLevel = level;
        n.latestWarnTime = 1'700'000'000'000.0;
        return n;
    }

    // Lives until the fixture object is destroyed, which is after TearDown has moved the data root
    // away from it.
    testsupport::TempDir m_dir;
    std::string m_previousRoot;
};

// One device state and the status it must give. An offline device shows only that, whatever its
// warning or switch says. For a device that is online an upgrade text comes before a warning, and
// a warning before the display points.
struct StatusCase {
    const char* name;
    // Changes made to the demo device's cloud record.
    Value changes;
    // Empty means that the device has no notice at all. Level 3 gives the red set and level 2 the
    // orange one, while level 1 shows its date in the default colours.
    std::optional<std::uint64_t> warnLevel;
    bool online;
    // Point 1 is on in the demo record, so false here comes from being offline or from having no
    // switch point.
    bool open;
    bool mask;
    const char* colour;
    const char* background;
    const char* border;
    // The titles in order. Without a switch the first two of displayDps, 4 and 2, are shown:
    // "23.5°C" and "Eco". That mode text is the one under dp_mode_eco, not the "Eco mode" that
    // quick items use.
    std::vector<std::string> titles;
    bool warning;
};

class TileStatus : public TileMappingTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(TileStatus, StatusLineColoursAndSwitch)
{
    const auto& c = GetParam();
    // Each change replaces a whole top-level key, so a changed moduleMap leaves nothing of the old
    // one. The id d1 is then marked as reachable over Bluetooth in each case; the offline case
    // shows that this does not bring a device without a Bluetooth capability online.
    Value json = deviceJson("d1");
    for (const auto& [key, value] : c.changes.dictionaryValue())
        json.set(key, value);
    // A Bluetooth-only device is reachable over Bluetooth.
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId("d1", true);
    auto entity = tile(json, c.warnLevel ? std::optional(notice(*c.warnLevel)) : std::nullopt);
    EXPECT_EQ(entity.isOnline, c.online);
    EXPECT_EQ(entity.isOpen, c.open);
    EXPECT_EQ(entity.showIconMask, c.mask);
    EXPECT_EQ(entity.statusColor, c.colour);
    EXPECT_EQ(entity.statusBackgroundColor, c.background);
    EXPECT_EQ(entity.statusBorderColor, c.border);
    EXPECT_TRUE(entity.showBoldFont);
    std::vector<std::string> titles;
    for (const auto& item : entity.statusData)
        titles.push_back(item.statusTitle);
    EXPECT_EQ(titles, c.titles);
    // An online device with a switch, no warning and no upgrade has no status items, and the
    // checks below read the first one.
    if (entity.statusData.empty())
        return;
    EXPECT_EQ(entity.statusData[0].isWarning, c.warning);
    if (c.warning) {
        EXPECT_FALSE(entity.statusData[0].subTitle.empty());
    }
}

// Each set holds the text, background and border colours, in that order.
const char* kDef[3] = { "#81828B", "#F7F8F9", "#EBEBEB" };
const char* kRed[3] = { "#FFFFFF", "#F8443B", "#E81418" };
const char* kOrange[3] = { "#F86E21", "#FDFCEC", "#F8E8CE" };

INSTANTIATE_TEST_SUITE_P(Tiles, TileStatus,
    ::testing::Values(
        StatusCase { "OfflineIgnoresWarningAndSwitch", kOffline, 3, false, false, true,
            kDef[0], kDef[1], kDef[2], { "devicelist_offline_remind" }, false },
        StatusCase { "WarningLevel3", Value::dict(), 3, true, true, false, kRed[0], kRed[1], kRed[2], { "11-14" }, true },
        StatusCase { "WarningLevel2", Value::dict(), 2, true, true, false, kOrange[0], kOrange[1], kOrange[2], { "11-14" }, true },
        StatusCase { "WarningLevel1KeepsDefaults", Value::dict(), 1, true, true, false, kDef[0], kDef[1], kDef[2], { "11-14" }, true },
        StatusCase { "NoSwitchShowsFirstTwoDisplayPoints", Value::dict({ { "switchDp", 0 } }), std::nullopt, true, false,
            false, kDef[0], kDef[1], kDef[2], { "23.5°C", "Eco" }, false },
        StatusCase { "BleOnlyUpgradingKeepsWarningColours",
            Value::dict({ { "capability", kBleOnly }, { "upgrading", true } }), 3, true, true, false, kRed[0], kRed[1],
            kRed[2], { "ipc_firmware_upgrade_txt" }, false },
        StatusCase { "OtherUpgradingIsOffline", Value::dict({ { "upgrading", true } }), 3, false, false, true, kDef[0],
            kDef[1], kDef[2], { "ipc_firmware_upgrade_txt" }, false },
        StatusCase { "MeshNodeWithAttribute12IsOnline",
            Value::dict({ { "capability", kMeshNode }, { "attribute", 4096 }, { "moduleMap", kOffline["moduleMap"] } }), std::nullopt, true, true,
            false, kDef[0], kDef[1], kDef[2], {}, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The warning item's glyph is in the icon font the app ships (and the
// cloud serves), so the red badge shows it before the date.
TEST_F(TileMappingTest, TheWarningItemShowsTheShippedFontsNoticeGlyph)
{
    auto previous = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId("d1", true);
    auto entity = tile(deviceJson("d1"), notice(3));
    // Put back before the first assertion, since a failed ASSERT leaves the test at once and the
    // replaced bundle would stay for the tests that follow.
    NSBundle::setMainBundle(previous);
    ASSERT_FALSE(entity.statusData.empty());
    ASSERT_TRUE(entity.statusData[0].isWarning);
    auto glyph = entity.statusData[0].statusIcon;
    ASSERT_TRUE(glyph && !glyph->empty()) << "the font's map has the notice glyph";
    // The glyph is known to be non-empty here, so the fallback to "" makes a failed lookup fail
    // the check.
    EXPECT_EQ(*glyph, JVIconfontService::glyphForHex("e606").value_or(""));
}

// A quick item is enabled when the device is online and its switch, if it has one, is on.
TEST_F(TileMappingTest, QuickItemsCycleColoursAndFollowTheSwitch)
{
    auto on = tile(deviceJson("d1"));
    ASSERT_TRUE(on.quickDatas);
    ASSERT_EQ(on.quickDatas->size(), 5u);
    std::vector<std::string> colours, titles, values;
    for (const auto& item : *on.quickDatas) {
        colours.push_back(item.iconColor);
        titles.push_back(item.title);
        values.push_back(item.subTitle);
        EXPECT_TRUE(item.isItemEnable);
    }
    // There are four colours, given out by position and not by point, so the fifth item starts
    // again with the first colour although it repeats point 2.
    EXPECT_EQ(colours, (std::vector<std::string> { "#60CEFF", "#44DB5E", "#FFAE89", "#FFD666", "#60CEFF" }));
    EXPECT_EQ(titles, (std::vector<std::string> { "Mode", "quickop_dp_bright", "quickop_dp_temp", "quickop_dp_switch_led", "Mode" }));
    // An enum value is looked up under its quick item text, numbers follow their schema, and a
    // bool adds "_on" to its key.
    EXPECT_EQ(values, (std::vector<std::string> { "Eco mode", "50%", "23.5°C", "quickop_dp_switch_led_on", "Eco mode" }));
    EXPECT_EQ((*on.quickDatas)[1].dpId.intValue(), 3);

    Value off = deviceJson("d1");
    Value dps = off["dps"];
    dps.set("1", false);
    off.set("dps", dps);
    // Names given by the user are keyed by the point's id as text and replace the title made from
    // the point's code.
    off.set("dpName", Value::dict({ { "3", "Glow" } }));
    auto switchedOff = tile(off);
    for (const auto& item : *switchedOff.quickDatas)
        EXPECT_FALSE(item.isItemEnable) << "a switched-off device disables every quick item";
    EXPECT_EQ((*switchedOff.quickDatas)[1].title, "Glow") << "the user's name wins";

    Value noSwitch = deviceJson("d1");
    // A switch point of 0 means that the device has none.
    noSwitch.set("switchDp", 0);
    auto plain = tile(noSwitch);
    EXPECT_FALSE(plain.isQuickToggle);
    for (const auto& item : *plain.quickDatas)
        EXPECT_TRUE(item.isItemEnable) << "without a switch, online enables";
}

TEST_F(TileMappingTest, IdentityRoomAndBluetooth)
{
    auto entity = tile(deviceJson("d1"));
    EXPECT_EQ(entity.devId, "d1");
    EXPECT_EQ(entity.name, "Lamp d1");
    EXPECT_EQ(entity.iconUrl, "https://icons/d1");
    EXPECT_EQ(entity.room, "room 7 of 51");
    EXPECT_EQ(entity.displayOrder, 3);
    EXPECT_EQ(entity.homeDisplayOrder, 9);
    EXPECT_FALSE(entity.isGroup);
    EXPECT_FALSE(entity.groupId);
    EXPECT_TRUE(entity.isQuickToggle);

    Value noRoom = deviceJson("d2");
    noRoom.set("roomId", 0);
    // The callback would have answered "room 0 of 51", so the empty name shows that its answer is
    // not used for room 0.
    EXPECT_EQ(tile(noRoom).room, "") << "a device in no room has no room name";

    // Any of the three Bluetooth or mesh bits makes a Bluetooth tile, but bit 0 or bit 1, the
    // Wi-Fi links, takes that away again.
    struct { std::int64_t capability; bool ble; } kinds[] = {
        { kBleOnly, true }, { kMeshNode, true }, { kSigMesh, true }, { kBleOnly | 1, false }, { kSigMesh | 1, false },
        { kSigMesh | 2, false }, { kMeshNode | 2, false }, { 1, false },
    };
    for (const auto& k : kinds) {
        Value json = deviceJson("d3");
        json.set("capability", k.capability);
        EXPECT_EQ(tile(json).isBluetooth, k.ble) << k.capability;
    }

    // A dual-mode device that is not cloud-online takes its Bluetooth reach.
    Value dual = deviceJson("d4");
    // Not a Bluetooth tile because of bit 0, yet its Bluetooth reach still counts for being
    // online. The same record is mapped twice, and only the register changes in between.
    dual.set("capability", kBleOnly | 1);
    dual.set("moduleMap", kOffline["moduleMap"]);
    EXPECT_FALSE(tile(dual).isOnline);
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId("d4", true);
    EXPECT_TRUE(tile(dual).isOnline);
}

TEST_F(TileMappingTest, GroupTileIsOnlineAndMadeFromItsProduct)
{
    auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 88 }, { "name", "All lamps" }, { "iconUrl", "https://icons/g" },
        { "homeId", 51 }, { "roomId", 0 }, { "displayOrder", 1 }, { "homeDisplayOrder", 2 } }));
    group->setDps(Value::dict({ { "1", true }, { "2", "eco" } }));
    // Filled by hand because tile() makes devices only. The group brings its identity and points,
    // and the product record brings the schema that describes those points.
    JVHomeTileSource source;
    source.group = group;
    source.groupProductInfo = deviceJson("product");
    source.homeId = 51;
    auto entity = Service::mapping(source);
    EXPECT_TRUE(entity.isGroup);
    // The group's record holds no online state; a group tile counts as online without one.
    EXPECT_TRUE(entity.isOnline);
    EXPECT_TRUE(entity.isOpen);
    EXPECT_EQ(entity.devId, group->groupId());
    EXPECT_EQ(entity.groupId, group->groupId());
    EXPECT_EQ(entity.name, "All lamps");
    EXPECT_EQ(entity.iconUrl, "https://icons/g");
    ASSERT_TRUE(entity.deviceModel);
    EXPECT_EQ(entity.deviceModel->dps()["2"].stringValue(), "eco") << "the group's own points";
    EXPECT_TRUE(entity.isQuickToggle);

    // The source refers to the same group object, so mapping it again picks up the change.
    group->setStandard(true);
    auto standard = Service::mapping(source);
    EXPECT_FALSE(standard.isQuickToggle);
    EXPECT_FALSE(standard.quickDatas) << "a standard group gets no quick items";
}

TEST_F(TileMappingTest, FoldStoreKeysPersistAndClear)
{
    // The same device in a room and in none. The key is made of device, home and room ids, and the
    // room part is left out when the id is 0, so the two keep separate fold states.
    auto device = JarvoSmartDeviceModel::fromJSON(deviceJson("bf12"));
    auto noRoom = JarvoSmartDeviceModel::fromJSON(deviceJson("bf12"));
    noRoom->setRoomId(0);
    EXPECT_EQ(JVJXHomeDeviceTempDataUtil::deviceKeyWithDevice(device, nullptr), "bf12_51_7");
    EXPECT_EQ(JVJXHomeDeviceTempDataUtil::deviceKeyWithDevice(noRoom, nullptr), "bf12_51");

    auto store = JVJXHomeDeviceTempDataUtil::sharedInstance();
    // False stores an open panel. Note the sense of the query: isFoldWithDeviceModel() answers
    // true for a panel stored as open, and false for one stored as folded or not stored at all.
    store->updateFoldStatus(false, device, nullptr);
    EXPECT_TRUE(tile(deviceJson("bf12")).showQuickControlView);
    EXPECT_FALSE(store->isFoldWithDeviceModel(noRoom, nullptr));
    EXPECT_TRUE(JVJXHomeDeviceTempDataUtil().isFoldWithDeviceModel(device, nullptr)) << "survives a restart";
    store->updateFoldStatus(true, device, nullptr);
    // A newly made store has to read what was saved, so this checks the saved state and not what
    // the shared store holds in memory.
    EXPECT_FALSE(JVJXHomeDeviceTempDataUtil().isFoldWithDeviceModel(device, nullptr));
    store->updateFoldStatus(false, device, nullptr);
    // Clearing must reach the saved state too, or the open panel would come back with the next new
    // store.
    store->removeAllStatus();
    EXPECT_FALSE(JVJXHomeDeviceTempDataUtil().isFoldWithDeviceModel(device, nullptr));
}

} // namespace
