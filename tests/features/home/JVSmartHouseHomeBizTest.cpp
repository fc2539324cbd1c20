#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "features/home/JVSmartHomeDataCenterImpl.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"
#include "tests/support/AppResources.h"

namespace {

using HomePtr = JVSmartHouseHomeBiz::HomePtr;

HomePtr home(std::int64_t id, std::int64_t dealStatus, std::string name = "")
{
    auto h = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", id }, { "name", name.empty() ? "Home " + std::to_string(id) : name } }));
    h->setDealStatus(dealStatus);
    return h;
}

class CurrentHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSmartHouseHomeBiz::clearCacheHome();
        JVSmartHouseHomeBiz::setAlertPresenter([this](const std::string& title, const std::string&, const std::string&) {
            alerts.push_back(title);
        });
        NSNotificationCenter::defaultCenter().addObserver(m_owner, JVSmartHouseHomeBiz::kHomeIdDidChanged,
            [this](const NSNotification&) { posts++; });
    }
    void TearDown() override
    {
        JVHomeCacheService::sharedInstance()->updateHomesList({});
        JVSmartHouseHomeBiz::setAlertPresenter(nullptr);
        JVSmartHouseHomeBiz::clearCacheHome();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    void setHomes(std::vector<HomePtr> homes) { JVHomeCacheService::sharedInstance()->updateHomesList(std::move(homes)); }

    testsupport::TempDir m_dir;
    std::string m_previousRoot;
    std::shared_ptr<int> m_owner { std::make_shared<int>(0) };
    std::vector<std::string> alerts;
    int posts { 0 };
};

struct SelectionCase {
    const char* name;
    std::vector<std::int64_t> dealStatuses;   // home ids are 101, 102, ...
    std::optional<std::int64_t> stored;
    std::size_t startIndex;
    std::optional<std::int64_t> current;
    std::optional<std::int64_t> storedAfter;
    int postsExpected;
};

class Selection : public CurrentHomeTest, public ::testing::WithParamInterface<SelectionCase> { };

TEST_P(Selection, OnlyJoinedHomesBecomeCurrent)
{
    const auto& c = GetParam();
    std::vector<HomePtr> homes;
    for (std::size_t i = 0; i < c.dealStatuses.size(); ++i)
        homes.push_back(home(101 + std::int64_t(i), c.dealStatuses[i]));
    setHomes(homes);
    if (c.stored)
        JVSmartHouseHomeBiz::updateCacheHomeId(*c.stored);
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    if (c.startIndex)
        biz->updateHomeSelectIndex(c.startIndex), posts = 0;
    if (c.stored)
        JVSmartHouseHomeBiz::updateCacheHomeId(*c.stored);
    biz->updateCurrentIndex();
    auto current = biz->currentHome();
    EXPECT_EQ(current ? std::optional(current->homeId()) : std::nullopt, c.current);
    EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), c.storedAfter);
    EXPECT_EQ(posts, c.postsExpected);
    EXPECT_TRUE(alerts.empty()) << "selection shows no dialog";
}

constexpr std::int64_t I = 1, J = 2;

INSTANTIATE_TEST_SUITE_P(CurrentHome, Selection,
    ::testing::Values(
        // [invited A, joined B, joined C]
        SelectionCase { "StoredInvitationFallsBackToFirstJoined", { I, J, J }, 101, 0, 102, 102, 1 },
        SelectionCase { "StoredJoinedIsKeptWithoutWriteOrPost", { I, J, J }, 103, 0, 103, 103, 0 },
        SelectionCase { "NothingStoredPicksFirstJoined", { I, J, J }, std::nullopt, 0, 102, 102, 1 },
        SelectionCase { "UnknownStoredIdIsOverwritten", { J, J }, 999, 0, 101, 101, 0 },
        SelectionCase { "SameIndexPostsNothing", { J, I }, std::nullopt, 0, 101, 101, 0 },
        SelectionCase { "OnlyInvitationsLeaveNoCurrentHome", { I, I }, 101, 0, std::nullopt, 101, 0 },
        SelectionCase { "EmptyList", {}, std::nullopt, 0, std::nullopt, std::nullopt, 0 },
        SelectionCase { "SelectedHomeStaysWithoutPost", { J, J, J }, std::nullopt, 2, 103, 103, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrentHomeTest, NoHomeMeansOnlyInvitationsOrNothing)
{
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    setHomes({});
    EXPECT_TRUE(biz->hasNoHome());
    setHomes({ home(1, I), home(2, I) });
    EXPECT_TRUE(biz->hasNoHome());
    setHomes({ home(1, I), home(2, J) });
    EXPECT_FALSE(biz->hasNoHome());
}

// A home chosen while the disk is full: the user is told, this run goes on
// with it, and it is written once the disk has room, so the next launch
// opens it rather than the previous one.
TEST_F(CurrentHomeTest, AHomeChosenOnAFullDiskSaysSoAndIsKept)
{
    testsupport::ScopedAppTexts texts;
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    ProcessInfo::processInfo()->setDataRoot((disk.path() / "root").string());
    NSUserDefaults::resetStandardUserDefaults();
    setHomes({ home(101, J), home(102, J) });
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    biz->updateHomeSelectIndex(0);
    ASSERT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), 101);
    ASSERT_TRUE(alerts.empty());
    std::string path = JVSmartHouseHomeBiz::getGroupDefault()->filePath();

    ASSERT_TRUE(disk.fill());
    biz->updateHomeSelectIndex(1);
    EXPECT_EQ(alerts, std::vector<std::string> { "The home you chose could not be saved: the disk is full" });
    EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), 102) << "this run goes on with the chosen home";
    EXPECT_EQ(NSUserDefaults::withFile(path)->integerForKey(JVSmartHouseHomeBiz::kCurrentHomeIdKey), 101);

    alerts.clear();
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(101);
    EXPECT_EQ(alerts.size(), 1u) << "a choice from another screen says so too";

    disk.makeRoom();
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(102);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(NSUserDefaults::withFile(path)->integerForKey(JVSmartHouseHomeBiz::kCurrentHomeIdKey), 102)
        << "the next launch opens the chosen home";
}

TEST_F(CurrentHomeTest, StoreWritesOnlyPositiveIds)
{
    auto store = JVSmartHomeDataProtocolImpl::sharedInstance();
    store->clearCurrentHome();
    EXPECT_EQ(store->currentHomeId(), 0);
    EXPECT_EQ(store->getCurrentHome(), nullptr);
    store->updateCurrentHomeId(51);
    store->updateCurrentHomeId(0);
    store->updateCurrentHomeId(-3);
    EXPECT_EQ(store->currentHomeId(), 51);
    setHomes({ home(51, J, "Flat") });
    ASSERT_TRUE(store->getCurrentHome());
    EXPECT_EQ(store->getCurrentHome()->name(), "Flat");
    store->clearCurrentHome();
    EXPECT_EQ(store->currentHomeId(), 0);
}

TEST_F(CurrentHomeTest, TheHomeModuleServesTheOneStoreToOtherModules)
{
    JVModuleManager::resetFramework();
    EXPECT_EQ(JVModule::serviceOfProtocol<JVSmartHomeDataProtocol>(), nullptr) << "not registered yet";
    auto module = ClassRegistry::shared().createAs<JVSmartHomeDataCenterImpl>("JVSmartHomeDataCenterImpl");
    ASSERT_NE(module, nullptr);
    JVModuleManager::sharedInstance()->registServiceForImpl(module);
    auto service = JVModule::serviceOfProtocol<JVSmartHomeDataProtocol>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(dynamic_cast<JVSmartHomeDataProtocolImpl*>(service.get()), JVSmartHomeDataProtocolImpl::sharedInstance().get());
    setHomes({ home(61, J, "Cabin") });
    service->updateCurrentHomeId(61);
    service->updateCurrentHomeId(-1);
    EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), std::optional<std::int64_t>(61)) << "the key the home tab reads";
    ASSERT_TRUE(service->getCurrentHome());
    EXPECT_EQ(service->getCurrentHome()->name(), "Cabin");
    service->clearCurrentHome();
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), 0);
    JVModuleManager::resetFramework();
}

TEST_F(CurrentHomeTest, SuiteNameNeedsAPlugInAndAnExtensionUsesItsApp)
{
    auto app = m_dir / "Kalvor.app";
    std::filesystem::create_directories(app / "PlugIns");
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::suiteNameForBundle(app.string(), "com.kalvor.smart"), "") << "empty folder";
    std::filesystem::create_directories(app / "PlugIns" / "alertext.appex");
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::suiteNameForBundle(app.string(), "com.kalvor.smart"), "group.com.kalvor.smart");
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::suiteNameForBundle((app / "PlugIns" / "alertext.appex").string(), "com.kalvor.smart.ext"),
        "group.com.kalvor.smart.ext");
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::suiteNameForBundle((m_dir / "Bare.app").string(), "com.kalvor.smart"), "");
}

struct RemovalCase {
    const char* name;
    std::int64_t removed;
    std::int64_t leaving;
    std::size_t alertsExpected;
    std::optional<std::int64_t> currentAfter;
    int changeActions;
};

class Removal : public CurrentHomeTest, public ::testing::WithParamInterface<RemovalCase> { };

struct DeleteRecorder : JVSmartHouseProtocol {
    std::vector<std::int64_t> deleted;
    void homeBiz_didDeleteHome(JVSmartHouseHomeBiz&, std::int64_t id) override { deleted.push_back(id); }
};

TEST_P(Removal, CurrentHomeRemovedElsewhereIsToldOnce)
{
    const auto& c = GetParam();
    setHomes({ home(101, J, "Flat"), home(102, J), home(103, I) });
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    auto delegate = std::make_shared<DeleteRecorder>();
    biz->setDelegate(delegate);
    int changes = 0;
    biz->setOnChangeCurrentHomeAction([&](const HomePtr& h) {
        changes++;
        EXPECT_EQ(h->homeId(), 102);
    });
    biz->updateCurrentIndex();
    ASSERT_EQ(biz->currentHome()->homeId(), 101);
    if (c.leaving)
        JVSLKVOperator::setNumberValue(Value(c.leaving), JVSmartHouseHomeBiz::kDefaultHomeRemove);

    std::vector<HomePtr> left;
    for (const auto& h : biz->cachedHomes())
        if (h->homeId() != c.removed)
            left.push_back(h);
    setHomes(left);
    biz->homeManager_didRemoveHome(c.removed);

    EXPECT_EQ(alerts.size(), c.alertsExpected);
    if (!alerts.empty()) {
        EXPECT_NE(alerts[0].find("\"Flat\""), std::string::npos) << alerts[0];
    }
    auto current = biz->currentHome();
    EXPECT_EQ(current ? std::optional(current->homeId()) : std::nullopt, c.currentAfter);
    EXPECT_EQ(changes, c.changeActions);
    EXPECT_EQ(delegate->deleted, std::vector<std::int64_t> { c.removed });
    EXPECT_EQ(JVSLKVOperator::longLongValueForKey(JVSmartHouseHomeBiz::kDefaultHomeRemove).intValue(), 0);
}

INSTANTIATE_TEST_SUITE_P(CurrentHome, Removal,
    ::testing::Values(RemovalCase { "RemovedByOthersShowsAlert", 101, 0, 1, 102, 1 },
        RemovalCase { "LeftOnThisDeviceNoAlert", 101, 101, 0, 102, 1 },
        RemovalCase { "OtherHomeRemovedShowsNothing", 102, 0, 0, 101, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A home's loaded detail, a sort on another phone or a home added or
// removed elsewhere moves the homes in the list; the chosen one stays.
TEST_F(CurrentHomeTest, TheChosenHomeStaysCurrentWhereverTheListMovesIt)
{
    auto ordered = [](std::int64_t id, std::int64_t order) {
        auto h = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", id }, { "name", "Home " + std::to_string(id) },
            { "displayOrder", order } }));
        h->setDealStatus(J);
        return h;
    };
    auto cache = JVHomeCacheService::sharedInstance();
    struct Case {
        const char* name;
        std::function<void(JVSmartHouseHomeBiz&)> move;
        std::size_t placeAfter;
    };
    const Case cases[] = {
        { "its detail answered with the first place", [&](JVSmartHouseHomeBiz&) { cache->updateHomeInfo(ordered(103, 0)); }, 1 },
        { "the homes sorted elsewhere",
            [&](JVSmartHouseHomeBiz&) { setHomes({ ordered(101, 2), ordered(102, 0), ordered(103, 1) }); }, 1 },
        { "a home added before it", [&](JVSmartHouseHomeBiz&) { cache->addHomeInfo(ordered(99, -1)); }, 3 },
        { "a home before it removed",
            [&](JVSmartHouseHomeBiz& biz) {
                cache->removeHome(101);
                cache->drain();
                biz.homeManager_didRemoveHome(101);
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setHomes({ ordered(101, 0), ordered(102, 1), ordered(103, 2) });
        cache->drain();
        auto biz = std::make_shared<JVSmartHouseHomeBiz>();
        biz->updateHomeSelectIndex(2);
        ASSERT_EQ(biz->currentHome()->homeId(), 103);
        posts = 0;
        c.move(*biz);
        cache->drain();
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(biz->currentHome());
        EXPECT_EQ(biz->currentHome()->homeId(), 103);
        EXPECT_EQ(biz->currentIndex(), c.placeAfter);
        biz->updateCurrentIndex();
        EXPECT_EQ(biz->currentHome()->homeId(), 103) << "the list read again";
        EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), 103);
        EXPECT_EQ(posts, 0) << "the current home did not change";
        EXPECT_TRUE(alerts.empty());
    }
}

struct HomeEventRecorder : JVSmartHouseProtocol {
    std::vector<std::int64_t> added, deleted;
    void homeBiz_didAddHome(JVSmartHouseHomeBiz&, const HomePtr& h) override { added.push_back(h ? h->homeId() : 0); }
    void homeBiz_didDeleteHome(JVSmartHouseHomeBiz&, std::int64_t id) override { deleted.push_back(id); }
};

// The cache's changes reach the object through its home manager, as they
// do when the MQTT dispatcher adds or removes a home.
TEST_F(CurrentHomeTest, TheHomeManagerTellsOfHomesAddedAndRemovedElsewhere)
{
    auto cache = JVHomeCacheService::sharedInstance();
    setHomes({ home(101, J, "Flat"), home(102, J) });
    cache->drain();
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    auto delegate = std::make_shared<HomeEventRecorder>();
    biz->setDelegate(delegate);
    std::vector<std::int64_t> changedTo;
    biz->setOnChangeCurrentHomeAction([&](const HomePtr& h) { changedTo.push_back(h->homeId()); });
    ASSERT_TRUE(biz->homeManager());
    EXPECT_EQ(biz->homeManager(), biz->homeManager()) << "made once";
    biz->updateCurrentIndex();
    ASSERT_EQ(biz->currentHome()->homeId(), 101);

    cache->addHomeInfo(home(103, I, "Cabin"));
    cache->drain();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->added, std::vector<std::int64_t> { 103 });

    cache->removeHome(101);
    cache->drain();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(delegate->deleted, std::vector<std::int64_t> { 101 });
    ASSERT_EQ(alerts.size(), 1u) << "the current home went without this device leaving it";
    EXPECT_NE(alerts[0].find("\"Flat\""), std::string::npos) << alerts[0];
    EXPECT_EQ(changedTo, std::vector<std::int64_t> { 102 });
    EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), 102);

    // A manager whose object is gone tells nobody.
    delegate->deleted.clear();
    std::weak_ptr<JVSmartHouseHomeBiz> gone = biz;
    biz.reset();
    EXPECT_TRUE(gone.expired()) << "the manager does not keep its delegate";
    cache->removeHome(102);
    cache->drain();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(delegate->deleted.empty());
    EXPECT_EQ(alerts.size(), 1u);
}

} // namespace

TEST_F(CurrentHomeTest, TheMultiCameraEntryFollowsTheKeptSwitchAndThreshold)
{
    auto device = [](const std::string& devId, const std::string& category) {
        return JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "category", category } }));
    };
    struct Case {
        const char* name;
        std::optional<bool> on;
        std::optional<std::int64_t> threshold;
        std::vector<std::string> categories;
        bool shows;
    } cases[] = {
        { "no devices", true, 2, {}, false },
        { "one camera and a lamp", true, 2, { "sp", "dj" }, false },
        { "two cameras", true, 2, { "sp", "dj", "sp" }, true },
        { "three cameras", true, 2, { "sp", "sp", "sp" }, true },
        { "a threshold of one", true, 1, { "dj", "sp" }, true },
        { "a threshold of three", true, 3, { "sp", "sp" }, false },
        { "switched off", false, 2, { "sp", "sp" }, false },
        { "no switch kept", std::nullopt, 2, { "sp", "sp" }, false },
        { "no threshold kept", true, std::nullopt, { "sp", "sp" }, false },
        { "a threshold of none, no camera", true, 0, { "dj" }, false },
        { "a threshold of none, a camera", true, 0, { "dj", "sp" }, true },
    };
    auto cache = JVHomeCacheService::sharedInstance();
    setHomes({ home(101, J) });
    auto biz = std::make_shared<JVSmartHouseHomeBiz>();
    biz->updateCurrentIndex();
    ASSERT_TRUE(biz->currentHome());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JVSLKVOperator::removeValueForKeys({ JVMultiCameraSettings::kSwitchKey, JVMultiCameraSettings::kThresholdKey });
        if (c.on)
            JVSLKVOperator::setNumberValue(Value(*c.on), JVMultiCameraSettings::kSwitchKey);
        if (c.threshold)
            JVSLKVOperator::setNumberValue(Value(*c.threshold), JVMultiCameraSettings::kThresholdKey);
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (std::size_t i = 0; i < c.categories.size(); ++i)
            devices.push_back(device("d" + std::to_string(i), c.categories[i]));
        cache->updateDeviceList(devices, 101);
        cache->drain();
        EXPECT_EQ(biz->isShowIpc(), c.shows);
    }
    JVSLKVOperator::removeValueForKeys({ JVMultiCameraSettings::kSwitchKey, JVMultiCameraSettings::kThresholdKey });
    cache->updateDeviceList({}, 101);
    cache->drain();
}
