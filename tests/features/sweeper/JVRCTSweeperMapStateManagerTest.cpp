/*
 * Exercises the shared registry through which panel commands reach map views, first with recording
 * views and then with real laser maps. Without the type-map flag the last view registered and
 * still alive receives the commands; with the flag a view is picked by its map id. The registry
 * does not keep views alive, so each test holds them for as long as they should count. Its state
 * and flag last until the final map goes or it is emptied, which the fixture does around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Dispatch.h"

namespace {

// A content view that records what the registry told it.
class RecordingMapView : public JVRCTSweeperContentViewProtocol {
public:
    // The id is empty by default, which makes a view that cannot be found by id.
    explicit RecordingMapView(std::string id = {}) : m_id(std::move(id)) { }
    std::string mapId() const override { return m_id; }
    void setMapId(const std::string& id) override { m_id = id; }
    std::uint64_t mapState() const override { return state; }
    void setMapState(std::uint64_t s) override { state = s; }
    bool editMap() const override { return edit; }
    void setEditMap(bool e) override { edit = e; }
    bool mainMap() const override { return main; }
    void setMainMap(bool m) override { main = m; }
    Value userInfo() const override { return Value::dict({ { "type", std::int64_t(state) }, { "data", Value::array({}) } }); }
    // The calls below are only counted or listed, so a test can tell a view that was told
    // something from one that merely holds the right value.
    void updateMapStateAndEditInfo() override { ++rebuilt; }
    void setSweeperViewEnabled() override { ++enabled; }
    void setContentViewRectType(std::uint64_t type) override { rects.push_back(type); }

    // 99 and true differ from what the registry hands a new view, so a 0 or a false seen later
    // proves that it was written.
    std::uint64_t state { 99 };
    bool edit { true };
    bool main { false };
    int rebuilt { 0 };
    int enabled { 0 };
    std::vector<std::uint64_t> rects;

private:
    std::string m_id;
};

class JVRCTSweeperMapStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { JVRCTSweeperMapStateManager::sharedManager().attempDealloc(); }
    void TearDown() override { JVRCTSweeperMapStateManager::sharedManager().attempDealloc(); }
    JVRCTSweeperMapStateManager& manager() { return JVRCTSweeperMapStateManager::sharedManager(); }
};

// With no view to act on, the setters return false and store nothing either: the state stays 0
// after both the 2 and the 3.
TEST_F(JVRCTSweeperMapStateManagerTest, WithoutAViewNothingChanges)
{
    EXPECT_FALSE(JVRCTSweeperMapStateManager::setSweeperMapState(2));
    EXPECT_EQ(manager().mapState(), 0u);
    EXPECT_FALSE(JVRCTSweeperMapStateManager::refreshSweeperStateView());
    EXPECT_FALSE(JVRCTSweeperMapStateManager::setSweeperMapRectType(2));
    EXPECT_FALSE(JVRCTSweeperMapStateManager::setMapState_edit_mapId(3, true, "laser_1"));
    EXPECT_EQ(manager().mapState(), 0u);
    EXPECT_EQ(JVRCTSweeperMapStateManager::getContentView(), nullptr);
}

TEST_F(JVRCTSweeperMapStateManagerTest, TheFirstViewIsTheMainMapAndASecondMakesAHistory)
{
    auto first = std::make_shared<RecordingMapView>();
    JVRCTSweeperMapStateManager::setSweeperContentView(first);
    EXPECT_TRUE(first->main);
    EXPECT_EQ(first->state, 0u);
    EXPECT_EQ(first->rebuilt, 1) << "state 0 rebuilds at once";
    auto second = std::make_shared<RecordingMapView>();
    JVRCTSweeperMapStateManager::setSweeperContentView(second);
    EXPECT_FALSE(second->main);
    EXPECT_TRUE(JVRCTSweeperMapStateManager::isHistory());
    EXPECT_EQ(JVRCTSweeperMapStateManager::getContentView(), second);
    // With two maps open no zone is added.
    EXPECT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapRectType(2));
    EXPECT_TRUE(second->rects.empty());
    // The last live view counts; a view that went drops out by itself.
    second.reset();
    EXPECT_EQ(JVRCTSweeperMapStateManager::getContentView(), first);
    EXPECT_FALSE(JVRCTSweeperMapStateManager::isHistory());
    EXPECT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapRectType(3));
    // Only the 3 is listed. The earlier 2 was dropped for good, not kept until a single map was
    // left.
    EXPECT_EQ(first->rects, std::vector<std::uint64_t> { 3 });
}

TEST_F(JVRCTSweeperMapStateManagerTest, StatesAreStoredAndAppliedByTheTypeMapFlag)
{
    auto view = std::make_shared<RecordingMapView>();
    JVRCTSweeperMapStateManager::setSweeperContentView(view);
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapState(2));
    EXPECT_EQ(manager().mapState(), 2u);
    EXPECT_EQ(view->state, 2u);
    EXPECT_EQ(view->enabled, 1);
    // A view registered while the state is 2 starts in it and is not rebuilt.
    auto later = std::make_shared<RecordingMapView>();
    JVRCTSweeperMapStateManager::setSweeperContentView(later);
    EXPECT_EQ(later->state, 2u);
    EXPECT_EQ(later->rebuilt, 0);
    // With the type-map flag the state is stored, the view left alone.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapState(4));
    EXPECT_EQ(manager().mapState(), 4u);
    EXPECT_EQ(later->state, 2u);
    // Setting the state still returned true, as the registry stored the 4; bringing it to a view
    // is left to a refresh.
    EXPECT_EQ(later->enabled, 0);
}

TEST_F(JVRCTSweeperMapStateManagerTest, TypedMapsGoByMapIdAndTheLastOneResetsTheRegistry)
{
    // The flag goes on before the views are saved, so that they are kept by id from the start.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    auto a = std::make_shared<RecordingMapView>("laser_1");
    auto b = std::make_shared<RecordingMapView>("laser_2");
    JVRCTSweeperMapStateManager::saveContentViewWithView(a);
    JVRCTSweeperMapStateManager::saveContentViewWithView(b);
    // This view has no id and is gone when the statement ends. It must not count as a map still
    // open, or the removals below would not reset the registry.
    JVRCTSweeperMapStateManager::saveContentViewWithView(std::make_shared<RecordingMapView>());
    EXPECT_TRUE(a->main);
    EXPECT_FALSE(b->main);
    // An unknown id changes neither view, even with two others registered.
    EXPECT_FALSE(JVRCTSweeperMapStateManager::setMapState_edit_mapId(3, true, "laser_9"));
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setMapState_edit_mapId(3, false, "laser_2"));
    EXPECT_EQ(b->state, 3u);
    EXPECT_FALSE(b->edit);
    EXPECT_EQ(b->enabled, 1);
    EXPECT_EQ(a->state, 0u);
    // The state given to laser_2 was also stored in the registry; a refresh by id brings the
    // stored 3 to laser_1, which had kept its 0 until then.
    EXPECT_TRUE(JVRCTSweeperMapStateManager::refreshStateViewWithMapId("laser_1"));
    EXPECT_EQ(a->state, 3u);
    JVRCTSweeperMapStateManager::removeContentViewWithMapId("laser_1");
    EXPECT_TRUE(manager().hasTypeMap());
    JVRCTSweeperMapStateManager::removeContentViewWithMapId("laser_2");
    // The last removal clears both the flag and the state, from 3 back to 0, so the next maps
    // begin afresh.
    EXPECT_FALSE(manager().hasTypeMap());
    EXPECT_EQ(manager().mapState(), 0u);
}

// Maps made in one tick of the clock still get ticks, and so ids, of their own.
TEST_F(JVRCTSweeperMapStateManagerTest, CreationTicksAreTheClocksAndNeverRepeat)
{
    // Whatever was handed out before (other tests, earlier repeats), the
    // clock starts past it, at a quarter past a whole second.
    std::map<std::int64_t, std::int64_t> last;
    // Asking once at each rate tells how far each count has come.
    for (std::int64_t rate : { 1000, 1'000'000 })
        last[rate] = JVRCTSweeperMapStateManager::mapCreationTicks(rate);
    // Starts beyond the later of the two counts. Were the last ticks at 5000.4 seconds, the clock
    // would begin at 5001 + 1000.25 = 6001.25. A quarter is exact in binary, so the millisecond
    // count is whole and a step of 0.0004 seconds cannot tip it into the next one.
    auto clock = ManualClock::install(std::ceil(std::max(last[1000] / 1e3, last[1'000'000] / 1e6)) + 1000.25);
    // OneMore is one above the last tick given at that rate; TheClock is the clock's own reading,
    // rounded down.
    enum class Expect { OneMore, TheClock };
    struct Step {
        double advance;
        std::int64_t ticksPerSecond;
        Expect expect;
    };
    // With the clock at 6001.25, the thousandths go 6001250, 6001251, 6001252 and, 0.0004 seconds
    // on, 6001253. Five seconds later the clock reads 6006250, well past the count, and is
    // followed again. The millionths have not been asked for since the clock moved, so they begin
    // at its reading.
    const Step steps[] = {
        { 0, 1000, Expect::TheClock },
        { 0, 1000, Expect::OneMore },
        { 0, 1000, Expect::OneMore },
        { 0.0004, 1000, Expect::OneMore }, // still inside the same millisecond
        { 5, 1000, Expect::TheClock },
        { 0, 1'000'000, Expect::TheClock }, // each rate counts on its own
        { 0, 1'000'000, Expect::OneMore },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "+" << step.advance << " s at " << step.ticksPerSecond << " a second");
        clock->advance(step.advance);
        std::int64_t got = JVRCTSweeperMapStateManager::mapCreationTicks(step.ticksPerSecond);
        std::int64_t now = static_cast<std::int64_t>(std::floor(clock->wallNow() * double(step.ticksPerSecond)));
        if (step.expect == Expect::OneMore)
            EXPECT_EQ(got, last[step.ticksPerSecond] + 1);
        else
            EXPECT_EQ(got, now);
        // Noted after the check, since the next OneMore is measured from this value.
        last[step.ticksPerSecond] = got;
    }

    // Two laser maps made at one instant: each is found by its own id, and
    // the first to go leaves the other current and registered.
    auto a = std::make_shared<JVRCTLaserMap>();
    auto b = std::make_shared<JVRCTLaserMap>();
    // The ids are copied out now, because they are still needed after their maps are gone.
    std::string idA = a->contentView()->mapId(), idB = b->contentView()->mapId();
    EXPECT_NE(idA, idB);
    EXPECT_TRUE(idA.starts_with("laser_"));
    EXPECT_EQ(JVRCTSweeperMapStateManager::contentViewWithMapId(idA), a->contentView());
    EXPECT_EQ(JVRCTSweeperMapStateManager::contentViewWithMapId(idB), b->contentView());
    // Gives the registry a state other than 0, so that a reset at the wrong moment would show.
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapState(3));
    a.reset();
    EXPECT_EQ(JVRCTSweeperMapStateManager::contentViewWithMapId(idB), b->contentView());
    EXPECT_EQ(JVRCTSweeperMapStateManager::getContentView(), b->contentView());
    EXPECT_EQ(manager().mapState(), 3u) << "the registry was not reset under the map still alive";
    // Now no map is left, and the state returns to 0 without any call from the test.
    b.reset();
    EXPECT_FALSE(JVRCTSweeperMapStateManager::contentViewWithMapId(idB));
    EXPECT_EQ(manager().mapState(), 0u);
}

// Typed maps are kept by id alone: the first to go leaves the others found
// and the registry as it was; the last one resets it.
TEST_F(JVRCTSweeperMapStateManagerTest, ATypedMapGoingLeavesTheOthersRegistered)
{
    // Laser maps register themselves as they are made, so the flag has to be on before the first
    // one.
    JVRCTSweeperMapStateManager::setTypeMapEnabled(true);
    auto a = std::make_shared<JVRCTLaserMap>();
    auto b = std::make_shared<JVRCTLaserMap>();
    std::string idA = a->contentView()->mapId(), idB = b->contentView()->mapId();
    // Finds the second map by id and leaves a 2 in the registry, to be seen unchanged once the
    // first map has gone.
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setMapState_edit_mapId(2, true, idB));
    a.reset();
    EXPECT_FALSE(JVRCTSweeperMapStateManager::contentViewWithMapId(idA));
    EXPECT_EQ(JVRCTSweeperMapStateManager::contentViewWithMapId(idB), b->contentView());
    EXPECT_TRUE(manager().hasTypeMap());
    EXPECT_EQ(manager().mapState(), 2u);
    EXPECT_TRUE(JVRCTSweeperMapStateManager::refreshStateViewWithMapId(idB));
    b.reset();
    EXPECT_FALSE(manager().hasTypeMap());
    EXPECT_EQ(manager().mapState(), 0u);
}

} // namespace
