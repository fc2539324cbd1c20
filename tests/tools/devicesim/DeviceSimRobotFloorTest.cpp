/*
 * Drives simulated floors through whole runs, chosen rooms, spots and zones, then checks the
 * route, the coverage and the rooms left behind. Each run has the same shape: a start call that
 * can refuse, then step() until it returns false, then the results are read. Floors are built with
 * the same argument, so bounds taken from a probe floor also fit the floor under test. The tests
 * share no state apart from these helpers. Text given to the robot's data points is checked
 * separately, through its static parse functions and without a floor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tools/devicesim/DeviceSimRobot.h"
#include "tools/devicesim/DeviceSimRobotFloor.h"

namespace {

using Cells = DeviceSimRobotFloor::Cells;

// Every cell a full run drives through.
std::vector<DeviceSimRobotFloor::Point> fullRun(DeviceSimRobotFloor& floor)
{
    // step() returns false once the run has nothing left to drive, so the empty loop is the whole
    // run. The route goes back by value, so an earlier run's points can still be compared after
    // the floor runs again.
    floor.startRun();
    while (floor.step()) { }
    return floor.route();
}

// Both corners belong to the rectangle: with x0 = 3 and x1 = 8, the columns 3 and 8 count as
// inside. The corners must be in ascending order, as a reversed pair would contain no point.
bool inside(const DeviceSimRobotFloor::Point& p, const Cells& z)
{
    return p.x >= z.x0 && p.x <= z.x1 && p.y >= z.y0 && p.y <= z.y1;
}

TEST(RobotFloorForbidden, LaterRunsDriveAroundNoGoZonesAndWalls)
{
    // One floor serves all three runs, so the only thing that changes between them is the
    // forbidden list.
    DeviceSimRobotFloor floor(7);
    auto before = fullRun(floor);
    const auto& room = floor.rooms().back();
    // A zone in the middle of the last room, which the first run drove through.
    Cells zone { room.x0 + 3, room.y0 + 2, room.x0 + 8, room.y0 + 5 };
    // Without this check the test could pass for the wrong reason: a zone the robot does not visit
    // anyway would also be missing from the later route.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [&](auto& p) { return inside(p, zone); }));
    // A wall down the upper half of the first room.
    const auto& first = floor.rooms().front();
    // The wall is one column wide, with the same x at both ends, and stops at the room's middle
    // row. The lower half stays open, so the robot can still get past it.
    int wx = (first.x0 + first.x1) / 2;
    Cells wall { wx, first.y0, wx, (first.y0 + first.y1) / 2 };
    // Zones come first and walls second. The call replaces the earlier lists, which is why two
    // empty lists further down clear them.
    floor.setForbidden({ zone }, { wall });
    auto after = fullRun(floor);
    // An empty route would satisfy the loop below without showing anything, so the run has to have
    // driven some distance first.
    ASSERT_GT(after.size(), 10u);
    for (const auto& p : after) {
        EXPECT_FALSE(inside(p, zone)) << p.x << "," << p.y;
        // The zone is checked once by plain arithmetic and once through the floor itself. This
        // second check also covers the wall, which the first knows nothing of.
        EXPECT_FALSE(floor.isForbidden(p.x, p.y)) << p.x << "," << p.y;
    }
    // The run still cleans the rest of the room around the zone.
    EXPECT_GT(floor.roomCoverage().back(), 40);
    // Clearing them lets the robot back in.
    floor.setForbidden({}, {});
    auto again = fullRun(floor);
    EXPECT_TRUE(std::any_of(again.begin(), again.end(), [&](auto& p) { return inside(p, zone); }));
}

TEST(RobotFloorForbidden, TheDataPointIsReadOrRefusedWhole)
{
    // The two counts matter for accepted texts only. A missing list counts as an empty one, so the
    // second row has no walls and is still read, while one malformed entry refuses the whole text.
    struct Case {
        const char* text;
        bool ok;
        std::size_t zones, walls;
    } cases[] = {
        { R"({"zones":[[1,2,5,6]],"walls":[[0,0,3,3]]})", true, 1, 1 },
        { R"({"zones":[]})", true, 0, 0 },
        { R"({"zones":[[1,2,5]]})", false, 0, 0 },
        { R"({"zones":[[1,2,5,-1]]})", false, 0, 0 },
        { R"({"walls":"x"})", false, 0, 0 },
        { R"([1,2])", false, 0, 0 },
        { R"({"zones":[[1,2)", false, 0, 0 },
    };
    for (const auto& c : cases) {
        auto read = DeviceSimRobot::parseForbidden(Value(c.text));
        // This has to be an assertion that ends the test, because the lines below dereference the
        // result whenever a case is expected to be read.
        ASSERT_EQ(bool(read), c.ok) << c.text;
        if (!read)
            continue;
        EXPECT_EQ(read->first.size(), c.zones) << c.text;
        EXPECT_EQ(read->second.size(), c.walls) << c.text;
    }
    // The four numbers are x0, y0, x1, y1 in that order. Counts alone would not notice two of them
    // swapped.
    EXPECT_EQ(DeviceSimRobot::parseForbidden(Value(R"({"zones":[[1,2,5,6]]})"))->first[0], (Cells { 1, 2, 5, 6 }));
    // A value that is a number rather than a text is refused too, without an attempt to parse it.
    EXPECT_FALSE(DeviceSimRobot::parseForbidden(Value(5)));
}

// Gives the index of the first room whose rectangle holds the point, edges included, or -1 for a
// cell in no room, such as a wall between two rooms.
int roomAt(const DeviceSimRobotFloor& floor, DeviceSimRobotFloor::Point p)
{
    for (std::size_t i = 0; i < floor.rooms().size(); ++i) {
        const auto& r = floor.rooms()[i];
        if (p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1)
            return int(i);
    }
    return -1;
}

TEST(RobotFloorChosenRuns, NamedRoomsAreCleanedAndNoOther)
{
    // Naming a room twice is allowed and has the same effect as naming it once, as the last row
    // shows.
    struct Case {
        std::vector<std::string> names;
        std::vector<int> cleaned; // room indexes over 80 %
    } cases[] = {
        { { "Kitchen" }, { 1 } },
        { { "Living room", "Hallway" }, { 0, 2 } },
        { { "Kitchen", "Kitchen" }, { 1 } },
    };
    for (const auto& c : cases) {
        // A new floor for each case keeps the coverage of one choice of rooms from counting
        // towards the next.
        DeviceSimRobotFloor floor(7);
        ASSERT_TRUE(floor.startRooms(c.names)) << c.names.front();
        while (floor.step()) { }
        auto coverage = floor.roomCoverage();
        for (int i = 0; i < int(coverage.size()); ++i) {
            // A named room has to pass 80 and any other has to stay below 15, so a room cleaned
            // halfway fails whichever side it is on.
            bool wanted = std::find(c.cleaned.begin(), c.cleaned.end(), i) != c.cleaned.end();
            if (wanted)
                EXPECT_GT(coverage[std::size_t(i)], 80) << c.names.front() << " room " << i;
            else
                EXPECT_LT(coverage[std::size_t(i)], 15) << c.names.front() << " room " << i;
        }
    }
}

TEST(RobotFloorChosenRuns, UnknownRoomsAndBlockedSpotsStartNothingAndSayWhy)
{
    using Refusal = DeviceSimRobotFloor::Refusal;
    // The cases keep references to this floor's rooms and points, so it has to outlive them. It is
    // not run or divided itself, which keeps its bounds valid for the floors made in the loop.
    DeviceSimRobotFloor probe(7);
    const auto& kitchen = probe.rooms()[1];
    const auto& hallway = probe.rooms()[0];
    DeviceSimRobotFloor::Point inKitchen { (kitchen.x0 + kitchen.x1) / 2, (kitchen.y0 + kitchen.y1) / 2 };
    // The wall between the hallway and the other rooms, doorways and all.
    Cells doorways { kitchen.x0 - 1, 1, kitchen.x0 - 1, probe.height() - 2 };
    // Three by three cells around the middle of the kitchen: enough to forbid the spot itself
    // while leaving the room reachable.
    Cells inTheKitchen { inKitchen.x - 1, inKitchen.y - 1, inKitchen.x + 1, inKitchen.y + 1 };
    struct Case {
        const char* what;
        std::vector<Cells> zones;
        // The start call is stored as a function, so rooms, spots and zones go through the same
        // checks in the loop below.
        std::function<bool(DeviceSimRobotFloor&)> start;
        Refusal why;
    } cases[] = {
        { "a room that is none", {}, [](auto& f) { return f.startRooms({ "Kitchen", "Attic" }); }, Refusal::UnknownRoom },
        { "no room", {}, [](auto& f) { return f.startRooms({}); }, Refusal::UnknownRoom },
        { "the outer wall", {}, [](auto& f) { return f.startSpot({ 0, 0 }); }, Refusal::NotFloor },
        { "off the floor", {}, [](auto& f) { return f.startSpot({ f.width() + 3, 2 }); }, Refusal::NotFloor },
        { "a spot in a no-go zone", { inTheKitchen }, [&](auto& f) { return f.startSpot(inKitchen); }, Refusal::NoGo },
        { "a spot behind closed doorways", { doorways }, [&](auto& f) { return f.startSpot(inKitchen); },
            Refusal::Unreachable },
        { "a room behind them", { doorways }, [](auto& f) { return f.startRooms({ "Kitchen" }); }, Refusal::Unreachable },
        { "a zone behind them", { doorways },
            [&](auto& f) { return f.startZone({ kitchen.x0 + 1, kitchen.y0 + 1, kitchen.x0 + 5, kitchen.y0 + 4 }); },
            Refusal::Unreachable },
        { "a zone all no-go", { inTheKitchen }, [&](auto& f) { return f.startZone(inTheKitchen); }, Refusal::NoGo },
        { "a zone on the outer wall", {}, [](auto& f) { return f.startZone({ 0, 0, f.width() - 1, 0 }); },
            Refusal::NotFloor },
    };
    for (const auto& c : cases) {
        DeviceSimRobotFloor floor(7);
        // A run broken off after 30 steps gives the refused start something to lose: a route and a
        // cleaned area that must both survive it.
        floor.startRun();
        for (int i = 0; i < 30; ++i)
            floor.step();
        // The copy is essential. A reference to the floor's own route would be compared with
        // itself and could not show a change.
        auto before = floor.route();
        double cleaned = floor.cleanedArea();
        // The zones are set after the partial run, so they affect the refused start and not the
        // route being preserved.
        floor.setForbidden(c.zones, {});
        EXPECT_FALSE(c.start(floor)) << c.what;
        EXPECT_EQ(floor.refusal(), c.why) << c.what;
        // What the last run cleaned and drove stays.
        EXPECT_EQ(floor.route(), before) << c.what;
        // Exact comparison of doubles is right here, since the value must be untouched and not
        // merely close.
        EXPECT_EQ(floor.cleanedArea(), cleaned) << c.what;
    }
    // A reachable spot, room and zone start and clear the reason; rooms
    // named beyond closed doorways are left out while the others are cleaned.
    DeviceSimRobotFloor floor(7);
    floor.setForbidden({ doorways }, {});
    // This refusal leaves a reason behind, so that the next start has something to clear.
    EXPECT_FALSE(floor.startSpot(inKitchen));
    DeviceSimRobotFloor::Point inHallway { (hallway.x0 + hallway.x1) / 2, hallway.y0 + 4 };
    EXPECT_TRUE(floor.startSpot(inHallway));
    EXPECT_EQ(floor.refusal(), Refusal::None);
    // One reachable room is enough to start, although the kitchen named alone is refused in the
    // cases above. An unknown name is stricter: "Attic" refuses the call even beside a valid room.
    ASSERT_TRUE(floor.startRooms({ "Kitchen", "Hallway" }));
    while (floor.step()) { }
    EXPECT_GT(floor.roomCoverage()[0], 80);
    EXPECT_EQ(floor.roomCoverage()[1], 0);
}

TEST(RobotFloorChosenRuns, ASpotIsAboutASquareMetreAroundItsCell)
{
    DeviceSimRobotFloor floor(7);
    const auto& kitchen = floor.rooms()[1];
    DeviceSimRobotFloor::Point spot { (kitchen.x0 + kitchen.x1) / 2, (kitchen.y0 + kitchen.y1) / 2 };
    ASSERT_TRUE(floor.startSpot(spot));
    while (floor.step()) { }
    // The cleaned area is in square metres. The bounds leave a margin because the area is counted
    // in whole cells.
    EXPECT_GE(floor.cleanedArea(), 0.6);
    EXPECT_LE(floor.cleanedArea(), 1.4);
    // The robot drove from its charger to the spot and cleaned nowhere else:
    // past the way there, the route stays within a few cells of the spot.
    const auto& route = floor.route();
    // Finds where the approach ends: the first point at most 4 columns and 3 rows from the spot.
    // What lies before it is the way from the charger and is not judged.
    auto first = std::find_if(route.begin(), route.end(), [&](auto& p) {
        return std::abs(p.x - spot.x) <= 4 && std::abs(p.y - spot.y) <= 3;
    });
    // If the robot did not come near the spot, the loop below would have nothing to check and
    // would pass.
    ASSERT_NE(first, route.end());
    for (auto it = first; it != route.end(); ++it) {
        // The limits here are one cell wider than those that found the arrival, so the robot may
        // turn at the edge of the spot without failing.
        EXPECT_LE(std::abs(it->x - spot.x), 5) << it->x << "," << it->y;
        EXPECT_LE(std::abs(it->y - spot.y), 4) << it->x << "," << it->y;
        EXPECT_EQ(roomAt(floor, *it), 1);
    }
}

TEST(RobotFloorChosenRuns, TheDataPointsAreReadOrRefusedWhole)
{
    // The input is a Value and not a plain text, so that bare numbers can be tried as well. An
    // empty room list is refused, unlike an empty zone list in the forbidden areas.
    struct Case {
        Value text;
        bool ok;
    } rooms[] = {
        { Value(R"(["Kitchen"])"), true },
        { Value(R"(["Kitchen","Hallway"])"), true },
        { Value(R"([])"), false },
        { Value(R"(["Kitchen",3])"), false },
        { Value(R"({"name":"Kitchen"})"), false },
        { Value(R"(["Kitchen")"), false },
        { Value(7), false },
    },
      spots[] = {
          { Value(R"({"x":12,"y":20})"), true },
          { Value(R"({"x":12})"), false },
          { Value(R"({"x":-1,"y":2})"), false },
          { Value(R"({"x":"a","y":2})"), false },
          { Value(R"([12,20])"), false },
          { Value(3), false },
      };
    for (const auto& c : rooms)
        EXPECT_EQ(bool(DeviceSimRobot::parseRooms(c.text)), c.ok) << c.text.toJSON();
    for (const auto& c : spots)
        EXPECT_EQ(bool(DeviceSimRobot::parseSpot(c.text)), c.ok) << c.text.toJSON();
    // Being accepted says nothing about the content, so one text of each kind is also compared
    // with what it must turn into, including the order of the names.
    EXPECT_EQ(*DeviceSimRobot::parseRooms(Value(R"(["Living room","Hallway"])")),
        (std::vector<std::string> { "Living room", "Hallway" }));
    EXPECT_EQ(*DeviceSimRobot::parseSpot(Value(R"({"x":12,"y":20})")), (DeviceSimRobotFloor::Point { 12, 20 }));
}

TEST(RobotFloorChosenRuns, AZoneRunCleansEachFreeCellOfItAndNothingOutside)
{
    DeviceSimRobotFloor probe(7);
    const auto& kitchen = probe.rooms()[1];
    const auto& living = probe.rooms()[2];
    struct Case {
        const char* what;
        DeviceSimRobotFloor::Cells zone;
    } cases[] = {
        { "inside the kitchen", { kitchen.x0 + 2, kitchen.y0 + 1, kitchen.x0 + 9, kitchen.y0 + 6 } },
        // Given corner to corner the other way round, and across the wall
        // between kitchen and living room: the robot goes round by the door.
        { "across a wall", { living.x0 + 8, living.y0 + 3, living.x0 + 2, kitchen.y1 - 2 } },
        { "one row", { kitchen.x0 + 1, kitchen.y0 + 2, kitchen.x0 + 12, kitchen.y0 + 2 } },
        // Rows cut by the hallway's wall: each side swept on its own.
        { "rows across a wall", { kitchen.x0 - 6, kitchen.y0 + 2, kitchen.x0 + 6, kitchen.y0 + 9 } },
        // Ten rows, the last beyond the reach of rows three apart, one of
        // them along the kitchen's wall.
        { "rows along a wall", { kitchen.x0 + 2, kitchen.y1 - 4, kitchen.x0 + 11, kitchen.y1 + 5 } },
    };
    for (const auto& c : cases) {
        // The floor is new, so any cell marked as cleaned afterwards comes from this zone run.
        DeviceSimRobotFloor floor(7);
        ASSERT_TRUE(floor.startZone(c.zone)) << c.what;
        while (floor.step()) { }
        // One case gives its corners in reverse, so the bounds are sorted before cells are
        // compared with them.
        int x0 = std::min(c.zone.x0, c.zone.x1), x1 = std::max(c.zone.x0, c.zone.x1);
        int y0 = std::min(c.zone.y0, c.zone.y1), y1 = std::max(c.zone.y0, c.zone.y1);
        Bytes cells = floor.knownCells();
        // The counter named inside hides the helper function of that name for the rest of this
        // block.
        int inside = 0, free = 0, outside = 0;
        for (int y = 0; y < floor.height(); ++y)
            for (int x = 0; x < floor.width(); ++x) {
                // There is one byte per cell, row after row, so cell (x, y) is at y * width + x.
                // The lower four bits hold the state and the upper four the room number, with 0
                // for no room.
                int state = cells[std::size_t(y * floor.width() + x)] & 0x0F;
                bool room = cells[std::size_t(y * floor.width() + x)] >> 4; // a doorway is no room's
                bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                if (in && room && state != DeviceSimRobotFloor::Wall)
                    ++free;
                // The conditional picks which of the two counters is incremented, so each cleaned
                // cell is counted exactly once.
                if (state == DeviceSimRobotFloor::Cleaned)
                    ++(in ? inside : outside);
            }
        EXPECT_EQ(outside, 0) << c.what;
        // Every free cell of this floor can be reached, so none is left.
        EXPECT_EQ(inside, free) << c.what;
    }
}

TEST(RobotFloorChosenRuns, AZoneWithoutFreeFloorStartsNothing)
{
    DeviceSimRobotFloor floor(7);
    floor.startRun();
    for (int i = 0; i < 30; ++i)
        floor.step();
    // A copy of the partial route, to be compared after three refused starts in a row.
    auto before = floor.route();
    EXPECT_FALSE(floor.startZone({ 0, 0, floor.width() - 1, 0 }));              // the outer wall
    EXPECT_FALSE(floor.startZone({ floor.width() + 2, 2, floor.width() + 9, 5 })); // off the floor
    // The forbidden cells 2 to 6 reach one cell beyond the zone 3 to 5 on each side, so the zone
    // has no free cell left.
    floor.setForbidden({ { 2, 2, 6, 6 } }, {});
    EXPECT_FALSE(floor.startZone({ 3, 3, 5, 5 }));                              // all no-go
    EXPECT_EQ(floor.route(), before);
}

TEST(RobotFloorChosenRuns, TheZonePointIsReadOrRefusedWhole)
{
    // Exactly four non-negative numbers are accepted, and a very large one such as 5000 is
    // refused. Corners in reverse order are allowed.
    struct Case {
        Value text;
        bool ok;
    } cases[] = {
        { Value("[3,4,10,9]"), true },
        { Value("[10,9,3,4]"), true },
        { Value("[3,4,10]"), false },
        { Value("[3,4,10,9,1]"), false },
        { Value("[3,-4,10,9]"), false },
        { Value("[3,4,10,5000]"), false },
        { Value(R"([3,"4",10,9])"), false },
        { Value(R"({"x0":3})"), false },
        { Value("[3,4"), false },
        { Value(3), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(DeviceSimRobot::parseZone(c.text)), c.ok) << c.text.toJSON();
    // The parser keeps the corners as they were given and does not sort them. Putting them in
    // order is left to the zone run, which accepts both directions.
    EXPECT_EQ(*DeviceSimRobot::parseZone(Value("[10,9,3,4]")), (DeviceSimRobotFloor::Cells { 10, 9, 3, 4 }));
}

} // namespace

namespace {

TEST(RobotFloorDivision, ARoomIsDividedInTwoAlongTheLineAcrossIt)
{
    DeviceSimRobotFloor probe(7);
    const auto living = probe.rooms()[2];
    // The expected halves follow from these: an upright line at midX gives x0 to midX - 1 and midX
    // to x1, so the dividing column belongs to the second half. Rows work the same way with midY.
    int midX = (living.x0 + living.x1) / 2, midY = (living.y0 + living.y1) / 2;
    struct Case {
        const char* what;
        DeviceSimRobotFloor::Cells line;
        DeviceSimRobotFloor::Room first, second;
    } cases[] = {
        { "upright", { midX, living.y0 - 2, midX, living.y1 + 3 },
            { "Living room 1", living.x0, living.y0, midX - 1, living.y1 },
            { "Living room 2", midX, living.y0, living.x1, living.y1 } },
        // Slanted and drawn upwards: the column where it meets the middle row.
        { "slanted", { midX + 4, living.y1, midX - 4, living.y0 + (living.y1 - living.y0) % 2 },
            { "Living room 1", living.x0, living.y0, midX - 1, living.y1 },
            { "Living room 2", midX, living.y0, living.x1, living.y1 } },
        { "flat", { living.x0 - 1, midY, living.x1 + 1, midY },
            { "Living room 1", living.x0, living.y0, living.x1, midY - 1 },
            { "Living room 2", living.x0, midY, living.x1, living.y1 } },
    };
    // Compares the name as well as the four bounds, so halves that are right but numbered in the
    // wrong order fail.
    auto same = [](const DeviceSimRobotFloor::Room& a, const DeviceSimRobotFloor::Room& b) {
        return a.name == b.name && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    };
    for (const auto& c : cases) {
        DeviceSimRobotFloor floor(7);
        ASSERT_TRUE(floor.splitRoom("Living room", c.line)) << c.what;
        // Dividing the third room turns three rooms into four. The halves take the place of the
        // old room, so the kitchen keeps index 1 and the halves are at 2 and 3.
        ASSERT_EQ(floor.rooms().size(), 4u) << c.what;
        EXPECT_EQ(floor.rooms()[1].name, "Kitchen") << c.what;
        EXPECT_TRUE(same(floor.rooms()[2], c.first)) << c.what << ": " << floor.rooms()[2].name << " to x "
                                                     << floor.rooms()[2].x1 << " y " << floor.rooms()[2].y1;
        EXPECT_TRUE(same(floor.rooms()[3], c.second)) << c.what << ": " << floor.rooms()[3].name;
        // The layout file lists the halves, and a run cleans them both.
        floor.startRun();
        while (floor.step()) { }
        auto coverage = floor.roomCoverage();
        // The size is asserted first because indexes 2 and 3 are read right after it.
        ASSERT_EQ(coverage.size(), 4u);
        EXPECT_GT(coverage[2], 60) << c.what;
        EXPECT_GT(coverage[3], 60) << c.what;
        EXPECT_EQ(floor.layoutFile()[5], 4) << c.what;
    }
}

TEST(RobotFloorDivision, TheCutsTakenAgainGiveTheSameRoomsAndBadOnesChangeNothing)
{
    DeviceSimRobotFloor divided(7);
    // A copy, since the divisions below change the room list while the cases further down still
    // need the undivided bounds.
    const auto kitchen = divided.rooms()[1];
    int midX = (kitchen.x0 + kitchen.x1) / 2, midY = (kitchen.y0 + kitchen.y1) / 2;
    ASSERT_TRUE(divided.splitRoom("Kitchen", { midX, 0, midX, 40 }));
    // The second division names a room that exists only after the first one, so the order of the
    // two matters.
    ASSERT_TRUE(divided.splitRoom("Kitchen 1", { 0, midY, 60, midY }));
    using Cut = DeviceSimRobotFloor::Cut;
    // A cut holds the room's index, whether the line is upright, and its column or row. Both have
    // index 1, because "Kitchen 1" takes over the place of the kitchen in the list.
    EXPECT_EQ(divided.cuts(), (std::vector<Cut> { { 1, true, midX }, { 1, false, midY } }));

    DeviceSimRobotFloor again(7);
    // The cuts have to be replayed in their recorded order, as each index refers to the list left
    // by the cuts before it.
    for (const Cut& cut : divided.cuts())
        ASSERT_TRUE(again.cutRoom(cut));
    ASSERT_EQ(again.rooms().size(), divided.rooms().size());
    for (std::size_t i = 0; i < again.rooms().size(); ++i) {
        const auto &a = again.rooms()[i], &b = divided.rooms()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(std::tie(a.x0, a.y0, a.x1, a.y1), std::tie(b.x0, b.y0, b.x1, b.y1)) << a.name;
    }

    // A cut at column p leaves x0 to p - 1 and p to x1. At x0 + 1 the first half would be a single
    // column, and at row y1 the second half a single row; both are refused. The list has three
    // rooms, so index 3 is just past it.
    struct Case {
        const char* what;
        Cut cut;
    } cases[] = {
        { "past the list", { 3, true, midX } },
        { "before the list", { -1, true, midX } },
        { "a one-column half", { 1, true, kitchen.x0 + 1 } },
        { "off the room's end", { 1, true, kitchen.x1 + 1 } },
        { "a one-row half", { 1, false, kitchen.y1 } },
    };
    for (const auto& c : cases) {
        DeviceSimRobotFloor floor(7);
        EXPECT_FALSE(floor.cutRoom(c.cut)) << c.what;
        EXPECT_EQ(floor.rooms().size(), 3u) << c.what;
        // A refused cut must not be recorded, or replaying the list would run into it again.
        EXPECT_TRUE(floor.cuts().empty()) << c.what;
    }
}

TEST(RobotFloorDivision, LinesThatDoNotCrossARoomChangeNothing)
{
    DeviceSimRobotFloor floor(7);
    const auto kitchen = floor.rooms()[1];
    // The line has to meet the middle of the room to count as crossing it, so one that ends at
    // midY - 1 divides nothing.
    int midX = (kitchen.x0 + kitchen.x1) / 2, midY = (kitchen.y0 + kitchen.y1) / 2;
    struct Case {
        const char* what;
        std::string room;
        DeviceSimRobotFloor::Cells line;
    } cases[] = {
        { "no such room", "Attic", { midX, 0, midX, 40 } },
        { "short of the middle row", "Kitchen", { midX, kitchen.y0, midX, midY - 1 } },
        { "a one-column half", "Kitchen", { kitchen.x0 + 1, 0, kitchen.x0 + 1, 40 } },
        { "off the room's end", "Kitchen", { kitchen.x1 + 1, 0, kitchen.x1 + 1, 40 } },
        { "a one-row half", "Kitchen", { 0, kitchen.y1, 60, kitchen.y1 } },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(floor.splitRoom(c.room, c.line)) << c.what;
        EXPECT_EQ(floor.rooms().size(), 3u) << c.what;
    }
    // Twelve divisions fill the room numbers; the next is refused.
    auto divideOne = [&] {
        // Iterates over a copy, because a successful splitRoom changes the floor's own list during
        // the loop.
        for (const auto& r : std::vector(floor.rooms())) {
            int x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
            // Tries an upright line and then a flat one. The first success returns at once, so one
            // call makes at most one division.
            if (floor.splitRoom(r.name, { x, 0, x, 40 }) || floor.splitRoom(r.name, { 0, y, 60, y }))
                return true;
        }
        return false;
    };
    int done = 0;
    // The limit of 20 ends the loop even if divisions were not refused, so such an error shows up
    // as a wrong count and not as a hang.
    while (done < 20 && divideOne())
        ++done;
    EXPECT_EQ(done, 12);
    // Three rooms and twelve divisions make 15, the highest number that fits in the four bits a
    // cell has for its room.
    EXPECT_EQ(floor.rooms().size(), 15u);
}

TEST(RobotFloorDivision, TheDivisionPointIsReadOrRefusedWhole)
{
    struct Case {
        Value text;
        bool ok;
    } cases[] = {
        { Value(R"({"room":"Kitchen","line":[20,0,20,15]})"), true },
        { Value(R"({"room":"Kitchen","line":[20,0,20]})"), false },
        { Value(R"({"room":"Kitchen","line":[20,0,20,-1]})"), false },
        { Value(R"({"room":3,"line":[20,0,20,15]})"), false },
        { Value(R"({"line":[20,0,20,15]})"), false },
        { Value(R"(["Kitchen",[20,0,20,15]])"), false },
        { Value(5), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(DeviceSimRobot::parseSplit(c.text)), c.ok) << c.text.toJSON();
    // The line is slightly slanted, 20 to 21, so that mixed-up coordinates would be noticed.
    auto split = DeviceSimRobot::parseSplit(Value(R"({"room":"Living room","line":[20,0,21,15]})"));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->first, "Living room");
    EXPECT_EQ(split->second, (DeviceSimRobotFloor::Cells { 20, 0, 21, 15 }));
}

} // namespace
