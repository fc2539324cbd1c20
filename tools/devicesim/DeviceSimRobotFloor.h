#pragma once
// DeviceSimRobotFloor: the floor a simulated robot cleaner explores and
// cleans, and the map and route files it uploads (docs/protocols.md, 64.6).
//
// The plan is made from a seed: a grid of cells (kCellMillimetres on a
// side) with outer walls and three rooms ("Hallway", "Kitchen", "Living
// room") joined by doorways. The robot knows only what it has seen: cells
// within kSight of where it has been. It cleans room by room, sweeping
// each in rows, and leaves a route of the cells it drove through.
//
//   DeviceSimRobotFloor floor(7);
//   while (floor.step()) { ... }               // one cell per step
//   Bytes lay = floor.layoutFile(), rou = floor.routeFile();
//
// Thread-safety: one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

class DeviceSimRobotFloor {
public:
    static constexpr int kCellMillimetres = 100;
    static constexpr int kSight = 3;
    // Cell states (low nibble of a map byte; the room number is the high one).
    enum Cell : std::uint8_t { Unknown = 0, Wall = 1, Floor = 2, Cleaned = 3 };

    struct Room {
        std::string name;
        int x0, y0, x1, y1; // inclusive cell bounds
    };
    struct Point {
        int x { 0 };
        int y { 0 };
        bool operator==(const Point&) const = default;
    };

    explicit DeviceSimRobotFloor(std::uint32_t seed, int width = 48, int height = 32);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Room>& rooms() const { return m_rooms; }
    Point robot() const { return m_robot; }
    Point charger() const { return m_charger; }
    const std::vector<Point>& route() const { return m_route; }
    // The heading of the last move, in degrees (0 east, 90 south).
    int heading() const { return m_heading; }

    // Where the robot must not go: no-go zones (inclusive cell rectangles)
    // and virtual walls (cell lines from one end to the other). From now on
    // the robot drives around them and cleans none of their cells.
    struct Cells {
        int x0, y0, x1, y1;
        bool operator==(const Cells&) const = default;
    };
    void setForbidden(std::vector<Cells> zones, std::vector<Cells> walls);
    bool isForbidden(int x, int y) const;

    // Starts a new run from the charger: nothing cleaned, the route empty
    // (what was seen stays known). A run cleans every room, the rooms
    // named (false, and nothing starts, when a name is not a room's), a
    // spot of about a square metre around a free cell of a room, or the
    // free cells of a cleaning zone (false when none of them is a room's).
    void startRun();
    bool startRooms(const std::vector<std::string>& names);
    bool startSpot(Point at);
    bool startZone(Cells zone);
    // Why the last chosen run (rooms, spot or zone) did not start: a name
    // that is no room's, no room floor there (a wall, outside every room),
    // floor that is all no-go, or floor the robot cannot get to from its
    // charger (no-go zones and virtual walls close the way).
    enum class Refusal { None, UnknownRoom, NotFloor, NoGo, Unreachable };
    Refusal refusal() const { return m_refusal; }
    // Divides a room in two along a line across it (cell ends): a line
    // more upright than flat cuts at the column it crosses the room's
    // middle row in, another at the row it crosses the middle column in.
    // The halves are named "<name> 1" and "<name> 2" (further numbers when
    // taken). False, and nothing changes, for a room not named so, a line
    // missing the room's middle, a half under two cells wide, or a floor
    // already of 15 rooms.
    bool splitRoom(const std::string& name, Cells line);
    // A division as the floor took it: the room's place in the list, and
    // the column (upright) or row the second half starts at. Taken again
    // in order, the cuts give the same rooms with the same names.
    struct Cut {
        int room;
        bool upright;
        int at;
        bool operator==(const Cut&) const = default;
    };
    // False, and nothing changes, for a place past the list, a half under
    // two cells wide or a floor already of 15 rooms.
    bool cutRoom(const Cut& cut);
    const std::vector<Cut>& cuts() const { return m_cuts; }
    // One cell further along the run; false once every room is clean.
    bool step();
    // One cell back toward the charger; false once there.
    bool stepHome();
    // A zone's run also goes on while a free cell of it is left to clean.
    bool finished() const { return m_plan >= m_target.size() && (!m_runZone || (m_leg.empty() && !leftInZone())); }

    // Square metres cleaned in this run, and per room (0 to 100).
    double cleanedArea() const;
    std::vector<int> roomCoverage() const;
    // The room being cleaned now; empty when none.
    std::string currentRoom() const;
    // What the robot has seen, one byte per cell, row by row from the top.
    Bytes knownCells() const;

    // lay.bin and rou.bin: a header and one raw LZ4 block.
    Bytes layoutFile() const;
    Bytes routeFile() const;

private:
    bool isWall(int x, int y) const;
    // A wall or a forbidden cell.
    bool isBlocked(int x, int y) const { return isWall(x, y) || isForbidden(x, y); }
    int roomOf(int x, int y) const;
    void see();
    void planRooms(const std::vector<int>& rooms);
    std::vector<int> allRooms() const;
    std::string freeRoomName(const std::string& base, int from) const;
    void planSpot(Point at);
    // Whether a cell may be cleaned in this run: inside the zone of a zone's run.
    bool inRunZone(int x, int y) const;
    // A free cell of the run's zone not cleaned yet that the robot has not
    // given up on (one it cannot reach).
    std::optional<Point> leftInZone() const;
    void begin();
    bool refuse(Refusal why);
    // The cells a run from the charger can get to, one flag per cell.
    std::vector<std::uint8_t> reachable() const;
    std::vector<Point> pathTo(Point from, Point to) const;
    void moveTo(Point next);

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_truth;
    std::vector<std::uint8_t> m_known;
    std::vector<std::uint8_t> m_cleaned;
    std::vector<std::uint8_t> m_forbidden;
    std::vector<Room> m_rooms;
    std::vector<Cut> m_cuts;
    Point m_charger;
    Point m_robot;
    std::vector<Point> m_target;
    std::size_t m_plan { 0 };
    bool m_travelling { false };
    std::optional<Cells> m_runZone;
    std::vector<std::uint8_t> m_unreachable;
    std::vector<Point> m_leg;
    std::vector<Point> m_route;
    int m_heading { 0 };
    Refusal m_refusal { Refusal::None };
};
