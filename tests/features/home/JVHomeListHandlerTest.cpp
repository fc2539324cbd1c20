#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/model/JVHomeDeviceUtil.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/home/ScopedSkinBindings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/AppResources.h"

namespace {

constexpr std::int64_t kHome = 71, kOtherHome = 72, kRoomA = 501, kRoomB = 502;

class JVHomeListTestListTile : public UIView {
    JV_CLASS(JVHomeListTestListTile, UIView)
};
JV_REGISTER_CLASS(JVHomeListTestListTile);

class JVHomeListTestGridTile : public UIView {
    JV_CLASS(JVHomeListTestGridTile, UIView)
};
JV_REGISTER_CLASS(JVHomeListTestGridTile);

// A skin binding whose class does not exist: the skin lacks the component.
constexpr const char* kMissingClass = "JVHomeListTestMissingTile";

void bindTiles(bool grid)
{
    JVHomeListProtocols::declare();
    auto& table = JVTSProtocolTable::shared();
    table.registerClass("JVHomeListTestListTile", { kJVSHDeviceNormalCellIViewComponent });
    table.registerClass("JVHomeListTestGridTile", { kJVSHDeviceSimpleCellIViewComponent });
    table.registerClass(kMissingClass, { kJVSHDeviceSimpleCellIViewComponent });
    JVTSBindViewImplClsToIViewComponent("JVHomeListTestListTile", kJVSHDeviceNormalCellIViewComponent);
    JVTSBindViewImplClsToIViewComponent(grid ? "JVHomeListTestGridTile" : kMissingClass, kJVSHDeviceSimpleCellIViewComponent);
}

// A device: switch point 1, quick point 2, display point 3 unless changed.
std::shared_ptr<JarvoSmartDeviceModel> device(const std::string& id, std::int64_t homeId, Value changes = Value::dict())
{
    Value json = Value::dict({ { "devId", id }, { "name", "Device " + id }, { "homeId", homeId },
        { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", true } }) } }) },
        { "dps", Value::dict({ { "1", true } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2 }) }, { "displayDps", Value::array({ 3 }) } }) } });
    for (const auto& [key, value] : changes.dictionaryValue())
        json.set(key, value);
    return JarvoSmartDeviceModel::fromJSON(json);
}

std::shared_ptr<JarvoSmartGroupModel> group(const std::string& id, std::int64_t homeId)
{
    return JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", "Group " + id }, { "homeId", homeId } }));
}

class HomeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKey(JVHomeListHandler::kSortTypeKey);
        JVSmartHouseHomeBiz::clearCacheHome();
        // This file's skin has only its own tiles, whatever ran before.
        m_skin.clear();
        bindTiles(true);
        NSNotificationCenter::defaultCenter().addObserver(m_owner, JVHomeListHandler::kRefreshForWatch,
            [this](const NSNotification&) { watchPosts++; });
    }
    void TearDown() override
    {
        JVHomeCacheService::sharedInstance()->reset();
        JVSmartHouseHomeBiz::clearCacheHome();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // Homes kHome (current, with `role`) and kOtherHome, both joined.
    void setHome(std::int64_t role, std::vector<std::string> rooms = {})
    {
        auto cache = JVHomeCacheService::sharedInstance();
        std::vector<std::shared_ptr<JarvoSmartHomeModel>> homes;
        for (auto id : { kHome, kOtherHome }) {
            auto h = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", id }, { "name", "Home " + std::to_string(id) }, { "role", role } }));
            h->setDealStatus(JVSmartHouseHomeBiz::kJoined);
            homes.push_back(h);
        }
        cache->updateHomesList(homes);
        std::vector<std::shared_ptr<JarvoSmartRoomModel>> roomModels;
        std::int64_t id = kRoomA;
        for (const auto& name : rooms)
            roomModels.push_back(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", id++ }, { "name", name } })));
        cache->updateRoomList(roomModels, kHome);
        JVSmartHouseHomeBiz::updateCacheHomeId(kHome);
        biz->updateCurrentIndex();
    }

    void setDevices(std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices, std::int64_t homeId = kHome)
    {
        JVHomeCacheService::sharedInstance()->updateDeviceList(std::move(devices), homeId);
    }

    std::shared_ptr<JVHomeListHandler> makeHandler()
    {
        auto handler = JVHomeListHandler::initWithHomeBiz(biz);
        handler->setLocalDataUpdate([this](unsigned type) { updates.push_back(type); });
        handler->fetchLocalData();
        return handler;
    }

    static std::vector<std::string> names(const JVHomeIndexModel::Tiles& tiles)
    {
        std::vector<std::string> out;
        for (const auto& t : tiles)
            out.push_back(t->name);
        return out;
    }

    testsupport::TempDir m_dir;
    std::string m_previousRoot;
    // The skin as it was before the test, put back after it.
    ScopedSkinBindings m_skin;
    std::shared_ptr<int> m_owner { std::make_shared<int>(0) };
    std::shared_ptr<JVSmartHouseHomeBiz> biz { std::make_shared<JVSmartHouseHomeBiz>() };
    std::vector<unsigned> updates;
    int watchPosts { 0 };
};

struct LayoutCase {
    const char* name;
    int ownDevices;
    int ownGroups;
    int sharedDevices;
    std::int64_t sortType;   // 0: not stored
    bool skinHasGrid;
    bool simple;
};

class Layout : public HomeListTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(Layout, ListOrGridByCountStoredChoiceAndSkin)
{
    const auto& c = GetParam();
    bindTiles(c.skinHasGrid);
    setHome(2);
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
    for (int i = 0; i < c.ownDevices; ++i)
        devices.push_back(device("d" + std::to_string(i), kHome));
    setDevices(devices);
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> groups;
    for (int i = 0; i < c.ownGroups; ++i)
        groups.push_back(group(std::to_string(900 + i), kHome));
    JVHomeCacheService::sharedInstance()->updateGroupList(groups, kHome);
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> shared;
    for (int i = 0; i < c.sharedDevices; ++i)
        shared.push_back(device("s" + std::to_string(i), 0, Value::dict({ { "isShare", true } })));
    JVHomeCacheService::sharedInstance()->updateSharedDeviceList(shared);
    if (c.sortType)
        JVSLKVOperator::setNumberValue(Value(c.sortType), JVHomeListHandler::kSortTypeKey);

    auto handler = makeHandler();
    EXPECT_EQ(handler->isSimple(), c.simple);
    auto page = handler->getViewModelDelegateWithIndex(0);
    ASSERT_TRUE(page);
    std::size_t own = std::size_t(c.ownDevices + c.ownGroups);
    if (c.simple) {
        EXPECT_EQ(page->simpleData.size(), own);
        EXPECT_TRUE(page->multipleData.empty());
        for (const auto& tile : page->simpleData)
            EXPECT_FALSE(tile->isMultipleRow);
    } else {
        EXPECT_EQ(page->multipleData.size(), (own + 1) / 2);
        EXPECT_TRUE(page->simpleData.empty());
        EXPECT_TRUE(page->multipleData.front()->leftCellData->isMultipleRow);
        EXPECT_EQ(page->multipleData.back()->rightCellData == nullptr, own % 2 == 1);
    }
    auto first = handler->getViewConfig()->getConfigItemAtIndex(0);
    EXPECT_EQ(first->viewIndentify, c.simple ? kJVSHDeviceNormalCellIViewComponent : kJVSHDeviceSimpleCellIViewComponent);
}

INSTANTIATE_TEST_SUITE_P(HomeList, Layout,
    ::testing::Values(LayoutCase { "TenIsAList", 8, 2, 0, 0, true, true },
        LayoutCase { "ElevenIsAGrid", 9, 2, 0, 0, true, false },
        LayoutCase { "SharedDevicesCount", 9, 0, 2, 0, true, false },
        LayoutCase { "StoredGridWins", 3, 0, 0, 1, true, false },
        LayoutCase { "StoredListWins", 12, 0, 0, 2, true, true },
        LayoutCase { "NoGridClassIsAList", 12, 0, 0, 0, false, true },
        LayoutCase { "OddCountLeavesARightHole", 13, 0, 0, 0, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeListTest, PagesForTheHomeThenEachRoomWithTheSharedSectionLast)
{
    testsupport::ScopedAppTexts texts;
    bindTiles(true);
    setHome(2, { "Living", "Attic" });
    setDevices({ device("lamp", kHome, Value::dict({ { "displayOrder", 5 }, { "homeDisplayOrder", 1 } })),
        device("plug", kHome, Value::dict({ { "displayOrder", 2 }, { "homeDisplayOrder", 8 } })),
        device("fan", kHome, Value::dict({ { "homeDisplayOrder", 4 } })) });
    auto cache = JVHomeCacheService::sharedInstance();
    cache->addRoomDeviceRelationWithDeviceId("lamp", kHome, kRoomA);
    cache->addRoomDeviceRelationWithDeviceId("plug", kHome, kRoomA);
    // "plug" is shared with the user too: shown once, among the own tiles.
    // The cache keeps one record per device id, so the shared copy is the same device.
    cache->updateSharedDeviceList({ device("plug", kHome, Value::dict({ { "displayOrder", 2 }, { "homeDisplayOrder", 8 } })),
        device("old", 0, Value::dict({ { "isShare", true }, { "activeTime", 100 } })),
        device("new", 0, Value::dict({ { "isShare", true }, { "activeTime", 900 } })) });

    auto handler = makeHandler();
    ASSERT_EQ(handler->pageCount(), 3u);
    EXPECT_EQ(handler->roomNames(), (std::vector<std::string> { "All devices", "Living", "Attic" }));
    EXPECT_EQ(handler->tabHoverDataProvider()->roomList, handler->roomNames());

    auto whole = handler->getViewModelDelegateWithIndex(0);
    EXPECT_EQ(names(whole->simpleData), (std::vector<std::string> { "Device plug", "Device fan", "Device lamp" }))
        << "own tiles: descending home order";
    EXPECT_EQ(names(whole->simpleShareData), (std::vector<std::string> { "Device new", "Device old" }))
        << "shared tiles: newest first, the own one left out";
    ASSERT_TRUE(whole->shareEntity);
    EXPECT_EQ(whole->shareEntity->title, "Shared with me");
    EXPECT_TRUE(whole->shareEntity->showTip);
    EXPECT_FALSE(whole->emptyEntity);

    auto living = handler->getViewModelDelegateWithIndex(1);
    EXPECT_EQ(names(living->simpleData), (std::vector<std::string> { "Device plug", "Device lamp" })) << "room order ascending";
    EXPECT_FALSE(living->shareEntity);
    auto attic = handler->getViewModelDelegateWithIndex(2);
    EXPECT_TRUE(attic->simpleData.empty());
    ASSERT_TRUE(attic->emptyEntity);
    EXPECT_EQ(attic->emptyEntity->type, 0u) << "an admin is offered to add a device";
    EXPECT_FALSE(handler->getViewModelDelegateWithIndex(3));
    EXPECT_FALSE(handler->getViewModelDelegateWithIndex(-1));

    std::vector<std::string> items;
    for (const auto& item : handler->getViewConfig()->cfgs())
        items.push_back(item->viewIndentify);
    EXPECT_EQ(items, (std::vector<std::string> { kJVSHDeviceNormalCellIViewComponent, kJVHomeShareIdentify }))
        << "the share header and the empty tip have no view class in this skin, so they are left out";
}

TEST_F(HomeListTest, CustomRoleSeesOnlyDevicesInRoomsAndAnEmptyHomeOnlyTheTip)
{
    testsupport::ScopedAppTexts texts;
    setHome(-1, { "Living" });
    setDevices({ device("lamp", kHome), device("hidden", kHome) });
    JVHomeCacheService::sharedInstance()->addRoomDeviceRelationWithDeviceId("lamp", kHome, kRoomA);
    auto handler = makeHandler();
    EXPECT_EQ(names(handler->getViewModelDelegateWithIndex(0)->simpleData), (std::vector<std::string> { "Device lamp" }));
    EXPECT_EQ(JVSLKVOperator::integerValueForKey(JVHomeListHandler::kCustomUserKey).intValue(), 1);

    setHome(0);
    setDevices({});
    handler->fetchLocalData();
    auto page = handler->getViewModelDelegateWithIndex(0);
    ASSERT_TRUE(page->emptyEntity);
    EXPECT_EQ(page->emptyEntity->type, JVHomeEmptyEntity::kNoButton) << "a plain member gets no add button";
    EXPECT_EQ(page->emptyEntity->tipTitle, "No devices in this home yet.");
    EXPECT_TRUE(page->simpleData.empty());
    EXPECT_EQ(JVSLKVOperator::integerValueForKey(JVHomeListHandler::kCustomUserKey).intValue(), 0);
}

struct ReportCase {
    const char* name;
    Value shortcut;   // the device's tile points
    Value dps;
    bool rebuild;
};

class Relevance : public HomeListTest, public ::testing::WithParamInterface<ReportCase> { };

TEST_P(Relevance, OnlyAShownPointRebuilds)
{
    const auto& c = GetParam();
    setHome(2);
    auto lamp = device("lamp", kHome, Value::dict({ { "shortcut", c.shortcut } }));
    setDevices({ lamp });
    auto handler = makeHandler();
    auto home = JarvoSmartHome::homeWithHomeId(kHome);
    handler->home_device_dpsUpdate(*home, lamp, c.dps);
    EXPECT_EQ(updates.size(), c.rebuild ? 1u : 0u);

    updates.clear();
    auto other = JarvoSmartHome::homeWithHomeId(kOtherHome);
    handler->home_device_dpsUpdate(*other, lamp, c.dps);
    EXPECT_TRUE(updates.empty()) << "another home's report rebuilds nothing";
}

const Value kSwitchQuickDisplay = Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2 }) }, { "displayDps", Value::array({ 3 }) } });
const Value kDisplayOnly = Value::dict({ { "quickOpDps", Value::array({ 2 }) }, { "displayDps", Value::array({ 3 }) } });

INSTANTIATE_TEST_SUITE_P(HomeList, Relevance,
    ::testing::Values(ReportCase { "SwitchPoint", kSwitchQuickDisplay, Value::dict({ { "1", false } }), true },
        ReportCase { "QuickPoint", kSwitchQuickDisplay, Value::dict({ { "2", 7 } }), true },
        ReportCase { "DisplayPointBesideASwitch", kSwitchQuickDisplay, Value::dict({ { "3", 7 } }), false },
        ReportCase { "UnshownPoint", kSwitchQuickDisplay, Value::dict({ { "9", 7 } }), false },
        ReportCase { "DisplayPointWithoutASwitch", kDisplayOnly, Value::dict({ { "3", 7 } }), true },
        ReportCase { "OneShownAmongOthers", kSwitchQuickDisplay, Value::dict({ { "9", 7 }, { "1", true } }), true }),
    [](const auto& info) { return std::string(info.param.name); });

struct RemapCase {
    const char* name;
    std::int64_t sortType;      // 1 grid, 2 list
    bool moveInTheHomeOrder;    // the record's order changed without a notice
    bool inPlace;               // only the reporting device's tiles are new
};

class ReportRemap : public HomeListTest, public ::testing::WithParamInterface<RemapCase> { };

// A report's pages are what a rebuild from the cache gives; in a list
// only the reporting device's tiles are mapped again.
TEST_P(ReportRemap, PagesEqualARebuildFromTheCache)
{
    const auto& c = GetParam();
    JVSLKVOperator::setNumberValue(Value(c.sortType), JVHomeListHandler::kSortTypeKey);
    setHome(2, { "Living" });
    setDevices({ device("lamp", kHome, Value::dict({ { "homeDisplayOrder", 5 } })),
        device("plug", kHome, Value::dict({ { "homeDisplayOrder", 8 } })),
        device("fan", kHome, Value::dict({ { "homeDisplayOrder", 4 } })) });
    auto cache = JVHomeCacheService::sharedInstance();
    cache->addRoomDeviceRelationWithDeviceId("lamp", kHome, kRoomA);
    cache->addRoomDeviceRelationWithDeviceId("fan", kHome, kRoomA);
    auto handler = makeHandler();
    ASSERT_EQ(handler->pageCount(), 2u);
    auto beforeWhole = handler->getViewModelDelegateWithIndex(0);
    auto keptPlug = beforeWhole->simpleData.empty() ? nullptr : beforeWhole->simpleData[0];
    // In the grid the lamp shares the plug's row; the fan's row is its own.
    auto keptFanRow = beforeWhole->multipleData.empty() ? nullptr : beforeWhole->multipleData.back();
    auto oldLampRow = beforeWhole->multipleData.empty() ? nullptr : beforeWhole->multipleData.front();

    auto lamp = cache->getDeviceInfoWithDevId("lamp");
    ASSERT_TRUE(lamp);
    lamp->setDps(Value::dict({ { "1", false } }));
    if (c.moveInTheHomeOrder)
        lamp->setHomeDisplayOrder(9);
    updates.clear();
    handler->home_device_dpsUpdate(*JarvoSmartHome::homeWithHomeId(kHome), lamp, Value::dict({ { "1", false } }));
    // Remapped in place, the pages reload only the changed rows; any other
    // way they rebuild.
    EXPECT_EQ(updates, (std::vector<unsigned> { c.inPlace ? JVHomeListHandler::kTileReported : JVHomeListHandler::kTilesChanged }));

    auto fresh = JVHomeListHandler::initWithHomeBiz(biz);
    fresh->fetchLocalData();
    ASSERT_EQ(handler->pageCount(), fresh->pageCount());
    auto sameTile = [](const JVJXHomeDataEntity& a, const JVJXHomeDataEntity& b) {
        return a.name == b.name && a.devId == b.devId && a.room == b.room && a.isOpen == b.isOpen
            && a.isOnline == b.isOnline && a.statusColor == b.statusColor && a.displayOrder == b.displayOrder
            && a.homeDisplayOrder == b.homeDisplayOrder && a.isMultipleRow == b.isMultipleRow
            && a.showQuickControlView == b.showQuickControlView && a.statusData.size() == b.statusData.size()
            && a.quickDatas.has_value() == b.quickDatas.has_value() && a.iconUrl == b.iconUrl;
    };
    for (std::size_t page = 0; page < handler->pageCount(); ++page) {
        SCOPED_TRACE(page);
        auto got = handler->getViewModelDelegateWithIndex(std::int64_t(page));
        auto want = fresh->getViewModelDelegateWithIndex(std::int64_t(page));
        ASSERT_EQ(names(got->simpleData), names(want->simpleData));
        for (std::size_t i = 0; i < got->simpleData.size(); ++i)
            EXPECT_TRUE(sameTile(*got->simpleData[i], *want->simpleData[i])) << got->simpleData[i]->name;
        EXPECT_EQ(got->multipleData.size(), want->multipleData.size());
    }
    auto whole = handler->getViewModelDelegateWithIndex(0);
    if (c.sortType == 2) {
        auto lampTile = std::find_if(whole->simpleData.begin(), whole->simpleData.end(),
            [](const auto& t) { return t->devId == "lamp"; });
        ASSERT_NE(lampTile, whole->simpleData.end());
        EXPECT_FALSE((*lampTile)->isOpen);
    }
    if (c.sortType == 2) {
        bool plugKept = keptPlug && !whole->simpleData.empty() && whole->simpleData[0] == keptPlug;
        EXPECT_EQ(plugKept, c.inPlace) << "the plug's tile was " << (plugKept ? "kept" : "made again");
    } else {
        ASSERT_EQ(whole->multipleData.size(), 2u);
        const auto& lampRow = whole->multipleData[0];
        ASSERT_TRUE(lampRow->rightCellData);
        EXPECT_EQ(lampRow->rightCellData->devId, "lamp");
        EXPECT_FALSE(lampRow->rightCellData->isOpen);
        EXPECT_NE(lampRow, oldLampRow) << "the lamp's row is new, so the table reloads it";
        bool fanKept = keptFanRow && whole->multipleData[1] == keptFanRow;
        EXPECT_EQ(fanKept, c.inPlace) << "the fan's row was " << (fanKept ? "kept" : "made again");
    }
}

INSTANTIATE_TEST_SUITE_P(HomeList, ReportRemap,
    ::testing::Values(RemapCase { "ListInPlace", 2, false, true }, RemapCase { "GridInPlace", 1, false, true },
        RemapCase { "MovedTileRebuilds", 2, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeListTest, HomeEventsRebuildOnlyTheCurrentHomeAndSetTheLayoutFlag)
{
    setHome(2, { "Living" });
    setDevices({ device("lamp", kHome) });
    auto handler = makeHandler();
    auto current = JarvoSmartHome::homeWithHomeId(kHome);
    auto other = JarvoSmartHome::homeWithHomeId(kOtherHome);

    handler->tabHoverDataProvider()->isSimpleCell = false;
    handler->home_didAddDeivice(*other, device("x", kOtherHome));
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(handler->tabHoverDataProvider()->isSimpleCell) << "the layout flag follows any home's event";

    handler->home_didAddDeivice(*current, device("y", kHome));
    handler->home_roomRelationUpdate(*current, nullptr);
    handler->home_roomInfoUpdate(*current, nullptr);
    handler->home_roomInfoUpdate(*other, nullptr);
    EXPECT_EQ(updates, (std::vector<unsigned> { 0, 2, 2 }));

    updates.clear();
    NSNotificationCenter::defaultCenter().post(JVHomeListHandler::kNeedRefresh);
    EXPECT_EQ(updates, (std::vector<unsigned> { 2 }));
}

TEST_F(HomeListTest, WarningsAreKeptByDeviceAndAFailedOrUnchangedListKeepsThem)
{
    setHome(2);
    setDevices({ device("lamp", kHome) });
    auto handler = makeHandler();
    JarvoDeviceNoticeModel notice;
    notice.devId = "lamp";
    notice.warnLevel = 3;
    notice.latestWarnTime = 1'700'000'000'000.0;
    handler->receivedWarningInfoDataSuccess(std::vector { notice, JarvoDeviceNoticeModel {} }, std::nullopt);
    EXPECT_EQ(handler->waringInfo().size(), 1u);
    EXPECT_EQ(updates, (std::vector<unsigned> { 2 }));
    auto tile = handler->getViewModelDelegateWithIndex(0)->simpleData.at(0);
    ASSERT_FALSE(tile->statusData.empty());
    EXPECT_TRUE(tile->statusData.front().isWarning) << "the warning reaches the tile's status line";

    handler->receivedWarningInfoDataSuccess(std::nullopt, NSError("x", 1, "down"));
    EXPECT_EQ(handler->waringInfo().size(), 1u);
    EXPECT_EQ(updates.size(), 1u);

    // A home loaded again answers with the same warnings: nothing to rebuild.
    handler->receivedWarningInfoDataSuccess(std::vector { notice }, std::nullopt);
    EXPECT_EQ(updates.size(), 1u) << "the same warnings again";
    auto worse = notice;
    worse.warnLevel = 4;
    handler->receivedWarningInfoDataSuccess(std::vector { worse }, std::nullopt);
    EXPECT_EQ(updates.size(), 2u) << "a warning that changed";
    EXPECT_EQ(handler->waringInfo().at("lamp").warnLevel, 4u);
    handler->receivedWarningInfoDataSuccess(std::vector<JarvoDeviceNoticeModel> {}, std::nullopt);
    EXPECT_EQ(updates.size(), 3u) << "warnings that are gone";
    EXPECT_TRUE(handler->waringInfo().empty());
    handler->receivedWarningInfoDataSuccess(std::vector { worse }, std::nullopt);
    ASSERT_EQ(updates.size(), 4u);

    handler->home_device_warningInfoUpdate(*JarvoSmartHome::homeWithHomeId(kHome), nullptr, Value::dict({ { "warnLevel", 2 } }));
    EXPECT_EQ(updates.size(), 5u) << "an info without a device still rebuilds";
    EXPECT_EQ(handler->waringInfo().size(), 1u);
}

TEST(JVHomeIndexModel, AnswersByProtocolAndSharedIdentifier)
{
    JVHomeListProtocols::declare();
    JVHomeIndexModel model;
    EXPECT_TRUE(model.getGroupViewData(kJVSHDeviceNormalCellData, "").empty());
    EXPECT_FALSE(model.getViewData(kJVSHDeviceShareTipCellData, ""));
    model.simpleData = { std::make_shared<JVJXHomeDataEntity>() };
    model.simpleShareData = { std::make_shared<JVJXHomeDataEntity>(), std::make_shared<JVJXHomeDataEntity>() };
    model.multipleShareData = { std::make_shared<JVHomeDeviceContainerEntity>() };
    model.shareEntity = std::make_shared<JVHomeShareHeaderEntity>();
    model.emptyEntity = std::make_shared<JVHomeEmptyEntity>();
    struct Case {
        const char* protocol;
        const char* identifier;
        std::size_t rows;
    };
    for (const auto& c : { Case { kJVSHDeviceNormalCellData, kJVSHDeviceNormalCellIViewComponent, 1 },
             Case { kJVSHDeviceNormalCellData, "", 1 }, Case { kJVSHDeviceNormalCellData, kJVHomeShareIdentify, 2 },
             Case { kJVSHDeviceSimpleCellContainerData, kJVHomeShareIdentify, 1 },
             Case { kJVSHDeviceSimpleCellContainerData, "x", 0 }, Case { kJVSHDeviceShareTipCellData, kJVHomeShareIdentify, 0 } })
        EXPECT_EQ(model.getGroupViewData(c.protocol, c.identifier).size(), c.rows) << c.protocol << " / " << c.identifier;
    EXPECT_EQ(model.getViewData(kJVSHDeviceShareTipCellData, "x"), model.shareEntity);
    EXPECT_EQ(model.getViewData(kJVSHDeviceListEmptyTipData, ""), model.emptyEntity);
    EXPECT_FALSE(model.getViewData(kJVSHDeviceNormalCellData, ""));
    EXPECT_TRUE(JVTSComponentClasses::dataAdopts(model.simpleData[0], kJVSHDeviceNormalCellData));
    EXPECT_TRUE(JVTSComponentClasses::dataAdopts(model.emptyEntity, kJVSHDeviceListEmptyTipData));
}

struct FilterCase {
    const char* name;
    const char* category;
    std::uint64_t kind;
    const char* parent;   // "" none; "gw-bit" a cached parent with bit 25; "gw" one without
    bool kept;
};

class DeviceFilter : public HomeListTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(DeviceFilter, CamerasAndKindEightFollowTheirParent)
{
    const auto& c = GetParam();
    setHome(2);
    setDevices({ device("gw-bit", kHome, Value::dict({ { "attribute", 1 << 25 } })), device("gw", kHome) });
    auto child = device("child", kHome, Value::dict({ { "category", c.category }, { "parentId", c.parent } }));
    child->setDeviceType(c.kind);
    auto kept = JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList({ child });
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(HomeList, DeviceFilter,
    ::testing::Values(FilterCase { "CameraWithoutParent", "sp", 0, "", true },
        FilterCase { "CameraUnderAllowingParent", "sp", 0, "gw-bit", true },
        FilterCase { "CameraUnderOtherParent", "sp", 0, "gw", false },
        FilterCase { "KindEightWithoutParent", "dj", 8, "", false },
        FilterCase { "KindEightUnderAllowingParent", "dj", 8, "gw-bit", true },
        FilterCase { "PlainDeviceUnderAnyParent", "dj", 0, "gw", true },
        FilterCase { "CameraOfKindEightWithoutParent", "sp", 8, "", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
