#include <gtest/gtest.h>

#include <algorithm>

#include "tools/devicesim/DeviceSimRobot.h"
#include "tools/devicesim/DeviceSimRobotFloor.h"

namespace {

using Cells = DeviceSimRobotFloor::Cells;

// Every cell a full run drives through.
std::vector<DeviceSimRobotFloor::Point> fullRun(DeviceSimRobotFloor& floor)
{
    floor.startRun();
    while (floor.step()) { }
    return floor.route();
}

bool inside(const DeviceSimRobotFloor::Point& p, const Cells& z)
{
    return p.x >= z.x0 && p.x <= z.x1 && p.y >= z.y0 && p.y <= z.y1;
}

TEST(RobotFloorForbidden, LaterRunsDriveAroundNoGoZonesAndWalls)
{
    DeviceSimRobotFloor floor(7);
    auto before = fullRun(floor);
    const auto& room = floor.rooms().back();
    // A zone in the middle of the last room, which the first run drove through.
    Cells zone { room.x0 + 3, room.y0 + 2, room.x0 + 8, room.y0 + 5 };
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [&](auto& p) { return inside(p, zone); }));
    // A wall down the upper half of the first room.
    const auto& first = floor.rooms().front();
    int wx = (first.x0 + first.x1) / 2;
    Cells wall { wx, first.y0, wx, (first.y0 + first.y1) / 2 };
    floor.setForbidden({ zone }, { wall });
    auto after = fullRun(floor);
    ASSERT_GT(after.size(), 10u);
    for (const auto& p : after) {
        EXPECT_FALSE(inside(p, zone)) << p.x << "," << p.y;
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
        ASSERT_EQ(bool(read), c.ok) << c.text;
        if (!read)
            continue;
        EXPECT_EQ(read->first.size(), c.zones) << c.text;
        EXPECT_EQ(read->second.size(), c.walls) << c.text;
    }
    EXPECT_EQ(DeviceSimRobot::parseForbidden(Value(R"({"zones":[[1,2,5,6]]})"))->first[0], (Cells { 1, 2, 5, 6 }));
    EXPECT_FALSE(DeviceSimRobot::parseForbidden(Value(5)));
}

} // namespace
