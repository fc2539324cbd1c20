/*
 * Runs JavaScript against the type-map and vision-map bridge modules and checks both what the
 * callbacks receive and what the native maps then hold. A script's rec callbacks add rows to a
 * log, settle lets the queued work finish, and takeLog hands the rows over for comparison. The
 * type-map calls name their map by id, while the vision calls act on the current map that
 * JVRCTSweeperMapStateManager picks from those alive. That manager is shared by the whole process,
 * so both fixtures reset it before and after a test.
 */
#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/LogLinesCapture.h"

namespace {

class TypeMapModule : public BridgeModuleFixture {
protected:
    std::shared_ptr<JVRCTLaserMap> map;

    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        // A 40 × 30 floor whose origin is its middle, on a laid-out map.
        std::string data = "[";
        for (int i = 0; i < 40 * 30; ++i)
            data += i ? ",4293324272" : "4293324272";
        Value d = Value::dict({ { "width", 40 }, { "height", 30 }, { "data", data + "]" } });
        // Area points are counted from this pixel, so map (10, 5) is pixel (20 + 10, 15 + 5) =
        // (30, 20).
        d.set("origin", Value::dict({ { "x", 20 }, { "y", 15 } }));
        map = std::make_shared<JVRCTLaserMap>();
        map->setFrame({ 0, 0, 300, 300 });
        map->layoutIfNeeded();
        map->setWidthProperty(300);
        for (std::uint64_t kind : { 2, 3, 4 })
            map->contentView()->setAreaColor(kind, Value(""));
        map->setMapData(d);
        map->setHasTypeMap(true);
    }
    void TearDown() override
    {
        // The map goes first and settle runs what its end left queued, so that nothing of it
        // reaches the manager after the reset.
        map.reset();
        settle();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        BridgeModuleFixture::TearDown();
    }
    std::string mapId() { return map->contentView()->mapId(); }
};

TEST_F(TypeMapModule, AreasGoToTheMapNamedByItsIdAndComeBack)
{
    open("robot1");
    // The quotes carry backslashes because this text is pasted into a double-quoted JavaScript
    // string, where a bare quote would end it. The raw literal hands the backslashes on unchanged;
    // the update further down is in single quotes and needs none.
    std::string zone = R"({\"id\":\"z1\",\"type\":3,\"content\":{\"text\":\"Rug\"},\"points\":[{\"x\":-10,\"y\":-10},{\"x\":10,\"y\":-10},{\"x\":10,\"y\":5},{\"x\":-10,\"y\":5}]})";
    run("var T = NativeModules.JVRCTTypeMapManager; var id = '" + mapId() + R"(';
        T.setMapStateAndEdit(id, 3, true, rec('state'));
        T.addArea(id, ")" + zone + R"(", rec('added'), rec('addError'));
        T.getMapPointsInfo(id, rec('info'));
        T.updateAreaInfo(id, '{"id":"z1","content":{"text":"Sofa"}}', rec('updated'), rec('updateError'));
        T.getMapPointsInfo(id, rec('renamed'));
        T.removeAreaList(id, '["z1"]', rec('removed'), rec('removeError'));
        T.getMapPointsInfo(id, rec('after'));
    )");
    settle();
    Value log = takeLog();
    // Seven calls give seven rows, so a call that answered twice or not at all would show up in
    // the count.
    ASSERT_EQ(log.count(), 7u) << log.toJSON();
    EXPECT_EQ(log[0], row({ "state" }));
    EXPECT_EQ(log[1], row({ "added" }));
    // A row is the name given to rec followed by the callback's arguments, so [1] is the first
    // argument.
    Value info = log[2][1];
    EXPECT_EQ(info["type"].intValue(), 3);
    ASSERT_EQ(info["data"].count(), 1u) << log.toJSON();
    EXPECT_EQ(info["data"][0]["id"].stringValue(), "z1");
    EXPECT_EQ(info["data"][0]["content"]["text"].stringValue(), "Rug");
    // From the bitmap's corner: map (−10, −10) is pixel (10, 5).
    EXPECT_NEAR(info["data"][0]["points"][0]["x"].doubleValue(), 10, 1e-3);
    EXPECT_NEAR(info["data"][0]["points"][0]["y"].doubleValue(), 5, 1e-3);
    EXPECT_EQ(log[3], row({ "updated" }));
    EXPECT_EQ(log[4][1]["data"][0]["content"]["text"].stringValue(), "Sofa");
    EXPECT_EQ(log[5], row({ "removed" }));
    // The type is the map's state, not that of its areas, so it stays 3 with the list empty.
    EXPECT_EQ(log[6], row({ "after", Value::dict({ { "type", 3 }, { "data", Value::array({}) } }) }));
    EXPECT_TRUE(map->contentView()->zones().empty());
}

TEST_F(TypeMapModule, UnknownMapsAndBrokenJSONAreRefusedOnce)
{
    testsupport::LogLinesCapture capture;
    open("robot1");
    run("var T = NativeModules.JVRCTTypeMapManager; var id = '" + mapId() + R"(';
        T.addArea('nobody', '{"id":"z1","type":3,"points":[]}', rec('added'), rec('addError'));
        T.addArea(id, '{"id":"z1",', rec('broken'), rec('brokenError'));
        T.removeAreaList(id, 'nope', rec('removed'), rec('removeError'));
        T.getMapPointsInfo('nobody', rec('info'));
        T.setMapStateAndEdit('nobody', 3, true, rec('state'));
        T.refreshStateViewWithMapId('nobody');
    )");
    settle();
    // Read through the script first, because takeLog empties the log.
    EXPECT_EQ(probe("log[0][1].domain + ' ' + log[1][1].domain"), Value(std::string(JVSDKErrorDomain) + " " + JVSDKErrorDomain))
        << "the kit's error domain";
    Value log = takeLog();
    // Six calls give five rows, since refreshStateViewWithMapId has no callback. Adding and
    // removing fail through their error callback with 1501, while getMapPointsInfo and
    // setMapStateAndEdit are given no error callback and still answer for an unknown map, the
    // first with type 0 and an empty list.
    EXPECT_EQ(log, Value::array({
        row({ "addError", err(1501, "native view is nil") }),
        row({ "brokenError", err(1501, "json not be nil") }),
        row({ "removeError", err(1501, "json not be nil") }),
        row({ "info", Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) }),
        row({ "state" }),
    })) << log.toJSON();
    EXPECT_TRUE(map->contentView()->zones().empty()) << "nothing drawn";
    std::vector<std::string> lines;
    for (const auto& entry : capture.entries())
        if (entry["module"].stringValue() == "JVRCTTypeMapManager")
            lines.push_back(entry["message"].stringValue());
    // Each refusal says why in the kit's log: the three unknown maps, the two texts that are no JSON.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "native view not be nil."), 3) << lines.size();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "json not be nil."), 2) << lines.size();
}

} // namespace

#include "features/sweeper/vision/JVRCTVisionMap.h"

namespace {

// Makes no map itself: which map is current depends on how many are alive, so a test creates and
// drops its own.
class VisionModule : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
    }
    void TearDown() override
    {
        settle();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        BridgeModuleFixture::TearDown();
    }
    // A laid-out vision map in editing, as a panel makes one.
    static std::shared_ptr<JVRCTVisionMap> editableMap()
    {
        // The returned pointer is what keeps the map alive, and a test drops the map by letting go
        // of it. A radius of 4 gives cells 2 × 4 = 8 points wide.
        auto map = std::make_shared<JVRCTVisionMap>();
        map->setWidthProperty(240);
        map->setHeightProperty(160);
        map->setFrame({ 0, 0, 240, 160 });
        map->layoutIfNeeded();
        map->setRadius(4);
        for (std::uint64_t kind : { 2, 3, 4 })
            map->setAreaColor(kind, Value(""));
        map->setEdit(true);
        return map;
    }
};

TEST_F(VisionModule, WithoutAMapEveryCallStillAnswersOnce)
{
    open("robot1");
    run(R"(var V = NativeModules.JVRCTVisionManager;
        V.getVisionMapPoints(rec('points'));
        V.setVisionMapState(3, rec('state'));
        V.addVisionMapRectWithType(3);
        V.refreshStateView();
    )");
    settle();
    EXPECT_EQ(takeLog(), Value::array({
        row({ "points", Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) }),
        row({ "state" }),
    }));
}

TEST_F(VisionModule, AZoneAddedOnTheCurrentMapReadsBackInCells)
{
    auto map = editableMap();
    open("robot1");
    // The points call reads areas of the state's kind. The kind 3 zone is thus missing from the
    // answer in state 2, although it stays on the map, as the last check shows.
    run(R"(var V = NativeModules.JVRCTVisionManager;
        V.setVisionMapState(3, rec('state'));
        V.addVisionMapRectWithType(1);
        V.addVisionMapRectWithType(3);
        V.getVisionMapPoints(rec('points'));
        V.setVisionMapState(2, rec('state2'));
        V.getVisionMapPoints(rec('none'));
    )");
    settle();
    Value log = takeLog();
    ASSERT_EQ(log.count(), 4u) << log.toJSON();
    Value points = log[1][1];
    EXPECT_EQ(points["type"].intValue(), 3);
    ASSERT_EQ(points["data"].count(), 1u) << "type 1 added nothing, type 3 one zone";
    // A 40-point zone round the middle (360, 240): 5 cells of 8 points each side of it.
    double middleX = (360 - 240 - 4) / 8.0;
    // The first cell's middle lies at 240 + 4 = 244, so the zone's middle is at (360 - 244) / 8 =
    // 14.5 cells. The zone is 40 / 8 = 5 cells wide, so its sides are at 12 and 17.
    EXPECT_NEAR(points["data"][0][0]["x"].doubleValue(), middleX - 2.5, 1e-4);
    EXPECT_NEAR(points["data"][0][1]["x"].doubleValue(), middleX + 2.5, 1e-4);
    EXPECT_EQ(log[3], row({ "none", Value::dict({ { "type", 2 }, { "data", Value::array({}) } }) }));
    EXPECT_EQ(map->contentView()->zones().size(), 1u);
}

// With two vision maps alive the module cannot tell which one the user
// edits: a new rectangle goes to neither.
TEST_F(VisionModule, WithTwoMapsAliveNoRectangleIsAdded)
{
    // The vector keeps both maps alive during the script; a map held just by the loop variable
    // would be gone after its turn, leaving none to choose between.
    std::vector<std::shared_ptr<JVRCTVisionMap>> maps;
    for (int i = 0; i < 2; ++i) {
        auto map = editableMap();
        maps.push_back(map);
    }
    open("robot1");
    run(R"(var V = NativeModules.JVRCTVisionManager;
        V.setVisionMapState(3, rec('state'));
        V.addVisionMapRectWithType(3);
        V.getVisionMapPoints(rec('points'));
    )");
    settle();
    Value log = takeLog();
    ASSERT_EQ(log.count(), 2u) << log.toJSON();
    EXPECT_EQ(log[1][1]["data"].count(), 0u) << log.toJSON();
    for (const auto& map : maps)
        EXPECT_TRUE(map->contentView()->zones().empty());
}

// The module acts on the most recently made map still alive: when the
// newest goes, the one before it is current again, whether the two were
// made at one instant or apart.
TEST_F(VisionModule, WhenTheNewestMapGoesTheOlderOneAliveIsCurrent)
{
    open("robot1");
    // At 0 apart both maps are made at the same clock reading, so time alone cannot tell which is
    // newer and their order has to decide.
    for (double apart : { 0.0, 1.5 }) {
        SCOPED_TRACE(testing::Message() << apart << " s apart");
        std::vector<std::shared_ptr<JVRCTVisionMap>> maps;
        for (int i = 0; i < 2; ++i) {
            auto map = editableMap();
            maps.push_back(map);
            clock->advance(apart);
        }
        ASSERT_EQ(JVRCTSweeperMapStateManager::getContentView(), maps[1]->contentView());
        // A weak pointer, since a strong one would keep the content alive and the expiry check
        // below could not pass.
        std::weak_ptr<JVRCTVisionMapContentView> newest = maps[1]->contentView();
        maps.pop_back();
        ASSERT_TRUE(newest.expired()) << "the newest map's content went with it";
        EXPECT_EQ(JVRCTSweeperMapStateManager::getContentView(), maps[0]->contentView());
        EXPECT_FALSE(JVRCTSweeperMapStateManager::isHistory());
        run(R"(var V = NativeModules.JVRCTVisionManager;
            V.setVisionMapState(3, rec('state'));
            V.addVisionMapRectWithType(3);
            V.getVisionMapPoints(rec('points'));
        )");
        settle();
        Value log = takeLog();
        ASSERT_EQ(log.count(), 2u) << log.toJSON();
        EXPECT_EQ(log[1][1]["type"].intValue(), 3) << log.toJSON();
        EXPECT_EQ(log[1][1]["data"].count(), 1u) << "the older map took the zone: " << log.toJSON();
        EXPECT_EQ(maps[0]->contentView()->zones().size(), 1u);
        // The last map gone, nothing is current and the registry starts over.
        maps.clear();
        // The state 3 set by the script must be gone as well, or the next round of the loop would
        // start with it.
        EXPECT_FALSE(JVRCTSweeperMapStateManager::getContentView());
        EXPECT_EQ(JVRCTSweeperMapStateManager::sharedManager().mapState(), 0u);
    }
}

} // namespace

namespace {

TEST_F(VisionModule, TheTypeMapModuleReadsAVisionMapsStateButNoAreas)
{
    auto map = editableMap();
    map->contentView()->setMapState(3);
    map->contentView()->setContentViewRectType(3);
    // A zone exists, so the empty list below means the type-map module does not report a vision
    // map's areas, not that there are none. The id is still good for reading the state, but
    // addArea refuses it just as it refuses an unknown id.
    ASSERT_EQ(map->contentView()->zones().size(), 1u);
    open("robot1");
    run("var T = NativeModules.JVRCTTypeMapManager; var id = '" + map->contentView()->mapId() + R"(';
        T.getMapPointsInfo(id, rec('info'));
        T.addArea(id, '{"id":"z1","type":3,"points":[]}', rec('added'), rec('addError'));
    )");
    settle();
    EXPECT_EQ(takeLog(), Value::array({
        row({ "info", Value::dict({ { "type", 3 }, { "data", Value::array({}) } }) }),
        row({ "addError", err(1501, "native view is nil") }),
    }));
}

} // namespace
