/*
 * Builds a walled grid from a seed and drives a robot over it cell by cell. The start methods
 * check an order first, then fill m_target with row ends, and begin() puts the robot back on the
 * charger. After that, step() turns each target into a breadth-first leg, moves one cell along it
 * and marks what was seen and cleaned. The grids share one row-major index, y * m_width + x, so a
 * coordinate must be known to lie on the grid before it is used. The file methods pack the same
 * grids and the driven route into LZ4 blocks behind small headers.
 */
#include "tools/devicesim/DeviceSimRobotFloor.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include <lz4.h>

namespace {

// Low byte first, whatever the host's byte order: 300 goes out as 0x2C, 0x01. Bits above the
// sixteenth are dropped.
void putU16(Bytes& out, unsigned value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void putU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

// The buffer starts at LZ4's worst-case size, so incompressible input still fits, and is then cut
// to what was written. A failed compression gives an empty block.
Bytes lz4Block(const Bytes& raw)
{
    Bytes block(std::size_t(LZ4_compressBound(int(raw.size()))));
    int written = LZ4_compress_default(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(block.data()),
        int(raw.size()), int(block.size()));
    block.resize(std::size_t(std::max(written, 0)));
    return block;
}

} // namespace

// The minimum of 24 by 16 cells keeps every random range below non-empty. At height 16, splitY can
// reach 8, and the living room's door is then picked from 11 to 11. The grids are sized from the
// members, so they follow the raised sizes and not the arguments.
DeviceSimRobotFloor::DeviceSimRobotFloor(std::uint32_t seed, int width, int height)
    : m_width(std::max(width, 24))
    , m_height(std::max(height, 16))
    , m_truth(std::size_t(m_width * m_height), Floor)
    , m_known(std::size_t(m_width * m_height), 0)
    , m_cleaned(std::size_t(m_width * m_height), 0)
    , m_forbidden(std::size_t(m_width * m_height), 0)
{
    std::mt19937 random(seed);
    // Every pick draws from one generator, so adding, removing or reordering a pick changes the
    // floor a seed gives. The distribution's algorithm is left to the standard library, so two
    // libraries may build different floors from one seed.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto wall = [&](int x, int y) { m_truth[std::size_t(y * m_width + x)] = Wall; };
    for (int x = 0; x < m_width; ++x) {
        wall(x, 0);
        wall(x, m_height - 1);
    }
    for (int y = 0; y < m_height; ++y) {
        wall(0, y);
        wall(m_width - 1, y);
    }
    // For the default 48 by 32 cells the upright wall falls in columns 16 to 20 and the flat one
    // in rows 10 to 16.
    int splitX = pick(m_width / 3, m_width / 3 + 4);
    int splitY = pick(m_height / 3, m_height / 2);
    int doorY = pick(3, m_height - 6);
    int doorX = pick(splitX + 3, m_width - 6);
    // This door lies below the flat wall, so it joins hallway and living room for every seed. The
    // door at doorY may open into either room on the right, and the one at doorX joins those two.
    int livingDoor = pick(splitY + 3, m_height - 5);
    for (int y = 0; y < m_height; ++y)
        if (y < doorY || y > doorY + 2)
            if (y < livingDoor || y > livingDoor + 2)
                wall(splitX, y);
    for (int x = splitX; x < m_width; ++x)
        if (x < doorX || x > doorX + 2)
            wall(x, splitY);
    // A sofa and a table in the living room.
    for (int i = 0; i < 2; ++i) {
        // These ranges leave at least two free cells between the furniture and the room's walls,
        // so it can block no doorway. The two pieces may overlap.
        int fx = pick(splitX + 3, m_width - 6), fy = pick(splitY + 3, m_height - 5);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                wall(fx + dx, fy + dy);
    }
    // The bounds leave out the dividing walls, so doorway cells belong to no room: they are driven
    // through but never cleaned. A room's place in this list decides its number and its turn in a
    // run.
    m_rooms = { { "Hallway", 1, 1, splitX - 1, m_height - 2 }, { "Kitchen", splitX + 1, 1, m_width - 2, splitY - 1 },
        { "Living room", splitX + 1, splitY + 1, m_width - 2, m_height - 2 } };
    m_charger = { 2, m_height / 2 };
    m_robot = m_charger;
    // Plans a full run at once, so step() works on a new floor without a start call.
    planRooms(allRooms());
    see();
}

// Cells off the grid count as walls, so callers can probe neighbours without checking bounds. The
// bounds tests must stay ahead of the grid access.
bool DeviceSimRobotFloor::isWall(int x, int y) const
{
    return x < 0 || y < 0 || x >= m_width || y >= m_height || m_truth[std::size_t(y * m_width + x)] == Wall;
}

bool DeviceSimRobotFloor::isForbidden(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height && m_forbidden[std::size_t(y * m_width + x)];
}

// Replaces the earlier zones and walls rather than adding to them, so two empty lists lift every
// restriction. Corners may come in any order, and cells off the grid are ignored.
void DeviceSimRobotFloor::setForbidden(std::vector<Cells> zones, std::vector<Cells> walls)
{
    std::fill(m_forbidden.begin(), m_forbidden.end(), 0);
    auto mark = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_forbidden[std::size_t(y * m_width + x)] = 1;
    };
    for (const Cells& z : zones)
        for (int y = std::min(z.y0, z.y1); y <= std::max(z.y0, z.y1); ++y)
            for (int x = std::min(z.x0, z.x1); x <= std::max(z.x0, z.x1); ++x)
                mark(x, y);
    // A wall is the cells of its line, thickened so no diagonal slips through.
    for (const Cells& w : walls) {
        // One step per cell of the longer side, and at least one, so a wall of a single cell does
        // not divide by zero. A line from (2,5) to (6,7) takes four steps through (2,5), (3,6),
        // (4,6), (5,7) and (6,7), each marked with its right neighbour.
        int steps = std::max({ std::abs(w.x1 - w.x0), std::abs(w.y1 - w.y0), 1 });
        for (int i = 0; i <= steps; ++i) {
            double t = double(i) / steps;
            int x = int(std::lround(w.x0 + (w.x1 - w.x0) * t)), y = int(std::lround(w.y0 + (w.y1 - w.y0) * t));
            mark(x, y);
            mark(x + 1, y);
        }
    }
}

// Numbers start at 1, and 0 means no room, so a list index is this number minus one. Furniture
// inside a room's bounds has the room's number too, so callers test for walls separately.
int DeviceSimRobotFloor::roomOf(int x, int y) const
{
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        const Room& r = m_rooms[i];
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1)
            return int(i) + 1;
    }
    return 0;
}

// Takes list indexes from 0, not room numbers. Dropping the zone and the travelling flag keeps an
// earlier spot or zone order from limiting this run. The position in the plan and the current leg
// are left to begin().
void DeviceSimRobotFloor::planRooms(const std::vector<int>& rooms)
{
    m_target.clear();
    m_travelling = false;
    m_runZone.reset();
    // Rows three cells apart: the robot cleans the cells around it.
    for (int index : rooms) {
        const Room& room = m_rooms[std::size_t(index)];
        bool leftToRight = true;
        // With rows 1 to 30 the robot drives rows 2, 5, 8 and so on to 29, each also covering the
        // row above and below. Direction alternates, so a row starts at the side where the last
        // one ended.
        for (int y = room.y0 + 1; y <= room.y1; y += 3) {
            int a = leftToRight ? room.x0 + 1 : room.x1 - 1;
            int b = leftToRight ? room.x1 - 1 : room.x0 + 1;
            m_target.push_back({ a, y });
            m_target.push_back({ b, y });
            leftToRight = !leftToRight;
        }
    }
}

// The cell must lie in a room, as room number 0 would index before the list; startSpot() checks
// this first.
void DeviceSimRobotFloor::planSpot(Point at)
{
    // Three rows of nine cells, kept inside the spot's room: the cells
    // around them make about a square metre.
    const Room& room = m_rooms[std::size_t(roomOf(at.x, at.y) - 1)];
    auto clampX = [&](int x) { return std::clamp(x, room.x0, room.x1); };
    auto clampY = [&](int y) { return std::clamp(y, room.y0, room.y1); };
    m_target.clear();
    m_travelling = true;
    m_runZone.reset();
    bool leftToRight = true;
    // A spot at (10,10) gives rows 7, 10 and 13 from column 6 to 14. With the cells around them
    // that is 11 by 9 cells, or 0.99 m², if no wall or room edge is near.
    for (int dy = -3; dy <= 3; dy += 3) {
        int y = clampY(at.y + dy);
        m_target.push_back({ clampX(leftToRight ? at.x - 4 : at.x + 4), y });
        m_target.push_back({ clampX(leftToRight ? at.x + 4 : at.x - 4), y });
        leftToRight = !leftToRight;
    }
}

std::vector<int> DeviceSimRobotFloor::allRooms() const
{
    std::vector<int> out;
    for (int i = 0; i < int(m_rooms.size()); ++i)
        out.push_back(i);
    return out;
}

std::string DeviceSimRobotFloor::freeRoomName(const std::string& base, int from) const
{
    for (int n = from;; ++n) {
        std::string name = base + " " + std::to_string(n);
        if (std::none_of(m_rooms.begin(), m_rooms.end(), [&](const Room& r) { return r.name == name; }))
            return name;
    }
}

bool DeviceSimRobotFloor::splitRoom(const std::string& name, Cells line)
{
    auto found = std::find_if(m_rooms.begin(), m_rooms.end(), [&](const Room& r) { return r.name == name; });
    if (found == m_rooms.end())
        return false;
    const Room& room = *found;
    // A tie counts as upright, which includes a line whose two ends are the same cell.
    bool upright = std::abs(line.y1 - line.y0) >= std::abs(line.x1 - line.x0);
    // Where the line crosses the room's middle row (upright) or column.
    auto crossing = [](int a0, int b0, int a1, int b1, int middle) -> std::optional<int> {
        // The line is not extended past its ends: one that stops short of the middle gives no cut.
        if (middle < std::min(a0, a1) || middle > std::max(a0, a1))
            return std::nullopt;
        if (a0 == a1)
            return b0;
        // Linear interpolation: for a line from (5,0) to (9,20) and middle row 15 this is 5 + 4 *
        // 15 / 20 = 8, so the cut is at column 8.
        return int(std::lround(b0 + double(b1 - b0) * (middle - a0) / (a1 - a0)));
    };
    auto at = upright ? crossing(line.y0, line.x0, line.y1, line.x1, (room.y0 + room.y1) / 2)
                      : crossing(line.x0, line.y0, line.x1, line.y1, (room.x0 + room.x1) / 2);
    return at && cutRoom({ int(found - m_rooms.begin()), upright, *at });
}

bool DeviceSimRobotFloor::cutRoom(const Cut& cut)
{
    // Fifteen rooms fill the map byte's room number.
    if (cut.room < 0 || std::size_t(cut.room) >= m_rooms.size() || m_rooms.size() >= 15)
        return false;
    // A copy, because the list slot is overwritten and the insert may move the list while the old
    // name is still needed.
    Room room = m_rooms[std::size_t(cut.room)];
    Room first = room, second = room;
    int from = cut.upright ? room.x0 : room.y0, to = cut.upright ? room.x1 : room.y1;
    // The cut's own column or row goes to the second half. For columns 1 to 10, a cut at 3 leaves
    // 2 and 8 cells, while cuts at 2 or 10 would leave a half of one cell and are refused.
    if (cut.at - from < 2 || to - cut.at + 1 < 2)
        return false;
    (cut.upright ? first.x1 : first.y1) = cut.at - 1;
    (cut.upright ? second.x0 : second.y0) = cut.at;
    std::size_t index = std::size_t(cut.room);
    first.name = freeRoomName(room.name, 1);
    // Stored before the second name is chosen, so the search sees it. If "Kitchen 1" was taken,
    // the halves become "Kitchen 2" and "Kitchen 3" and not the same name twice.
    m_rooms[index] = first;
    second.name = freeRoomName(room.name, 2);
    // Later rooms move up one index and one room number, so recorded cuts only make sense replayed
    // in order. No wall is built, and a planned run is not disturbed because its targets are
    // cells.
    m_rooms.insert(m_rooms.begin() + std::ptrdiff_t(index) + 1, second);
    m_cuts.push_back(cut);
    return true;
}

void DeviceSimRobotFloor::startRun()
{
    planRooms(allRooms());
    begin();
}

bool DeviceSimRobotFloor::startRooms(const std::vector<std::string>& names)
{
    std::vector<int> rooms;
    for (const std::string& name : names) {
        auto found = std::find_if(m_rooms.begin(), m_rooms.end(), [&](const Room& r) { return r.name == name; });
        // One unknown name refuses the whole order, before the plan or the current run is touched.
        if (found == m_rooms.end())
            return refuse(Refusal::UnknownRoom);
        int index = int(found - m_rooms.begin());
        if (std::find(rooms.begin(), rooms.end(), index) == rooms.end())
            rooms.push_back(index);
    }
    if (rooms.empty())
        return refuse(Refusal::UnknownRoom);
    // Rooms the way to which is closed are left out; none left, nothing starts.
    auto open = reachable();
    bool any = false;
    for (int index : rooms) {
        const Room& r = m_rooms[std::size_t(index)];
        for (int y = r.y0; y <= r.y1 && !any; ++y)
            for (int x = r.x0; x <= r.x1 && !any; ++x)
                any = open[std::size_t(y * m_width + x)] && roomOf(x, y) == index + 1;
    }
    // One reachable cell in any named room is enough to start. Targets the robot cannot get to
    // yield an empty path, and step() passes over them.
    if (!any)
        return refuse(Refusal::Unreachable);
    m_refusal = Refusal::None;
    // Cleaned in the floor's order, which is the shortest way round.
    std::sort(rooms.begin(), rooms.end());
    planRooms(rooms);
    begin();
    return true;
}

bool DeviceSimRobotFloor::startSpot(Point at)
{
    // Must come first: it rejects cells off the grid, which the index below relies on, and
    // doorways, which planSpot() cannot take.
    if (isWall(at.x, at.y) || roomOf(at.x, at.y) == 0)
        return refuse(Refusal::NotFloor);
    // Tested before reachability, since a forbidden cell would otherwise be reported as
    // unreachable.
    if (isForbidden(at.x, at.y))
        return refuse(Refusal::NoGo);
    if (!reachable()[std::size_t(at.y * m_width + at.x)])
        return refuse(Refusal::Unreachable);
    m_refusal = Refusal::None;
    planSpot(at);
    begin();
    return true;
}

bool DeviceSimRobotFloor::startZone(Cells zone)
{
    // Sorts the corners and clips them to the grid: corners (-3,5) and (10,2) become columns 0 to
    // 10, rows 2 to 5. A zone wholly off the grid yields no pieces and is refused as NotFloor.
    Cells z { std::max(std::min(zone.x0, zone.x1), 0), std::max(std::min(zone.y0, zone.y1), 0),
        std::min(std::max(zone.x0, zone.x1), m_width - 1), std::min(std::max(zone.y0, zone.y1), m_height - 1) };
    // Rows a cell inside the zone's top edge and three apart: the robot
    // cleans the cells around it. A row is swept piece by piece between
    // what blocks it, as the way from one piece to the next may leave the
    // zone (round a wall, through a door).
    std::vector<Point> targets;
    bool leftToRight = true;
    // The minimum lets a zone one row high still be swept. Rows 4 to 9 are driven at 5 and 8.
    for (int y = std::min(z.y0 + 1, z.y1); y <= z.y1; y += 3) {
        std::vector<std::pair<Point, Point>> pieces;
        for (int x = z.x0; x <= z.x1; ++x) {
            if (isBlocked(x, y) || roomOf(x, y) == 0)
                continue;
            // Extends the last piece only when the cells touch. Columns 3 to 9 with a sofa on 5 to
            // 7 give the pieces 3 to 4 and 8 to 9.
            if (!pieces.empty() && pieces.back().second.x == x - 1)
                pieces.back().second = { x, y };
            else
                pieces.push_back({ { x, y }, { x, y } });
        }
        if (pieces.empty())
            continue;
        if (!leftToRight)
            std::reverse(pieces.begin(), pieces.end());
        // A piece of one cell adds the same target twice. The second gives an empty path, which
        // step() skips.
        for (const auto& [from, to] : pieces) {
            targets.push_back(leftToRight ? from : to);
            targets.push_back(leftToRight ? to : from);
        }
        leftToRight = !leftToRight;
    }
    if (targets.empty()) {
        bool noGo = false;
        for (int y = z.y0; y <= z.y1 && !noGo; ++y)
            for (int x = z.x0; x <= z.x1 && !noGo; ++x)
                noGo = !isWall(x, y) && roomOf(x, y) > 0 && isForbidden(x, y);
        return refuse(noGo ? Refusal::NoGo : Refusal::NotFloor);
    }
    auto open = reachable();
    bool any = false;
    for (int y = z.y0; y <= z.y1 && !any; ++y)
        for (int x = z.x0; x <= z.x1 && !any; ++x)
            any = open[std::size_t(y * m_width + x)] && roomOf(x, y) > 0;
    if (!any)
        return refuse(Refusal::Unreachable);
    m_refusal = Refusal::None;
    // The plan is replaced only after every check has passed, so a refused zone leaves the current
    // run as it was.
    m_target = std::move(targets);
    m_travelling = true;
    m_runZone = z;
    // Sized only here, and read only while m_runZone is set. Clearing it gives cells abandoned in
    // an earlier run another chance, as the no-go zones may have changed.
    m_unreachable.assign(m_truth.size(), 0);
    begin();
    return true;
}

bool DeviceSimRobotFloor::inRunZone(int x, int y) const
{
    return !m_runZone || (x >= m_runZone->x0 && x <= m_runZone->x1 && y >= m_runZone->y0 && y <= m_runZone->y1);
}

std::optional<DeviceSimRobotFloor::Point> DeviceSimRobotFloor::leftInZone() const
{
    if (!m_runZone)
        return std::nullopt;
    for (int y = m_runZone->y0; y <= m_runZone->y1; ++y)
        for (int x = m_runZone->x0; x <= m_runZone->x1; ++x) {
            std::size_t at = std::size_t(y * m_width + x);
            if (!isBlocked(x, y) && roomOf(x, y) > 0 && !m_cleaned[at] && !m_unreachable[at])
                return Point { x, y };
        }
    return std::nullopt;
}

bool DeviceSimRobotFloor::refuse(Refusal why)
{
    m_refusal = why;
    return false;
}

// A flood fill with the same four moves as pathTo(), so both agree on which cells can be reached
// from the charger.
std::vector<std::uint8_t> DeviceSimRobotFloor::reachable() const
{
    // From the charger even when a zone covers it, as a run drives.
    std::vector<std::uint8_t> open(m_truth.size(), 0);
    std::deque<Point> queue { m_charger };
    open[std::size_t(m_charger.y * m_width + m_charger.x)] = 1;
    while (!queue.empty()) {
        Point at = queue.front();
        queue.pop_front();
        const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
        for (const auto& s : steps) {
            int nx = at.x + s[0], ny = at.y + s[1];
            // The blocked test must precede the index, as it is what stops neighbours off the
            // grid.
            if (isBlocked(nx, ny) || open[std::size_t(ny * m_width + nx)])
                continue;
            open[std::size_t(ny * m_width + nx)] = 1;
            queue.push_back({ nx, ny });
        }
    }
    return open;
}

// The robot is put on the charger directly, not driven there. The old leg has to go, or the first
// step would jump to a cell beside the former position. m_known is kept.
void DeviceSimRobotFloor::begin()
{
    std::fill(m_cleaned.begin(), m_cleaned.end(), 0);
    m_route.clear();
    m_leg.clear();
    m_plan = 0;
    m_robot = m_charger;
    m_route.push_back(m_robot);
    see();
}

// The path leaves out the start and includes the target. It is empty when the target is blocked,
// cannot be reached or is where the robot already stands, and callers cannot tell these apart.
std::vector<DeviceSimRobotFloor::Point> DeviceSimRobotFloor::pathTo(Point from, Point to) const
{
    // Breadth-first over free cells; the target's nearest free cell when it is a wall.
    if (isBlocked(to.x, to.y))
        return {};
    std::vector<int> previous(m_truth.size(), -1);
    std::deque<int> queue { from.y * m_width + from.x };
    // The start is its own predecessor. That marks it visited and ends the walk back from the
    // goal.
    previous[std::size_t(queue.front())] = queue.front();
    int goal = to.y * m_width + to.x;
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        if (at == goal)
            break;
        int x = at % m_width, y = at / m_width;
        const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
        for (const auto& s : steps) {
            int nx = x + s[0], ny = y + s[1];
            if (isBlocked(nx, ny))
                continue;
            int next = ny * m_width + nx;
            if (previous[std::size_t(next)] != -1)
                continue;
            previous[std::size_t(next)] = at;
            queue.push_back(next);
        }
    }
    if (previous[std::size_t(goal)] == -1)
        return {};
    std::vector<Point> path;
    for (int at = goal; at != previous[std::size_t(at)]; at = previous[std::size_t(at)])
        path.push_back({ at % m_width, at / m_width });
    std::reverse(path.begin(), path.end());
    return path;
}

void DeviceSimRobotFloor::moveTo(Point next)
{
    if (next.x > m_robot.x)
        m_heading = 0;
    else if (next.x < m_robot.x)
        m_heading = 180;
    else if (next.y > m_robot.y)
        m_heading = 90;
    else if (next.y < m_robot.y)
        m_heading = 270;
    m_robot = next;
    m_route.push_back(next);
    see();
}

// Sight is a square of 7 by 7 cells that walls do not obstruct, clipped at the grid's edge.
void DeviceSimRobotFloor::see()
{
    for (int dy = -kSight; dy <= kSight; ++dy)
        for (int dx = -kSight; dx <= kSight; ++dx) {
            int x = m_robot.x + dx, y = m_robot.y + dy;
            if (x < 0 || y < 0 || x >= m_width || y >= m_height)
                continue;
            m_known[std::size_t(y * m_width + x)] = 1;
        }
}

bool DeviceSimRobotFloor::step()
{
    // Repeats until there is a leg to drive, so skipped targets use up no step. Legs are kept
    // reversed, which lets the next cell be popped from the back.
    while (m_leg.empty()) {
        if (m_plan >= m_target.size()) {
            // The rows missed cells along walls and doors: each is visited.
            auto left = leftInZone();
            // Outside a zone's run there is never a cell left, so the run ends with its last
            // target.
            if (!left)
                return false;
            m_leg = pathTo(m_robot, *left);
            std::reverse(m_leg.begin(), m_leg.end());
            // Without this mark the same cell would be found again forever. Each pass therefore
            // yields a leg or rules out one cell.
            if (m_leg.empty())
                m_unreachable[std::size_t(left->y * m_width + left->x)] = 1;
            continue;
        }
        m_leg = pathTo(m_robot, m_target[m_plan++]);
        std::reverse(m_leg.begin(), m_leg.end());
    }
    Point next = m_leg.back();
    m_leg.pop_back();
    moveTo(next);
    // On the way to a spot or a zone the robot cleans nothing.
    if (m_travelling) {
        // The flag falls on the last cell of the leg, so cleaning begins with the cell of arrival.
        m_travelling = !m_leg.empty();
        if (m_travelling)
            return true;
    }
    // Cleans a square of 3 by 3 cells around the robot, without blocked cells, doorways and cells
    // outside the run's zone.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!isBlocked(next.x + dx, next.y + dy) && roomOf(next.x + dx, next.y + dy) > 0
                && inRunZone(next.x + dx, next.y + dy))
                m_cleaned[std::size_t((next.y + dy) * m_width + next.x + dx)] = 1;
    return true;
}

bool DeviceSimRobotFloor::stepHome()
{
    if (m_robot == m_charger)
        return false;
    // The way is searched afresh for each cell, so new no-go zones count at once. With no way back
    // the robot stays put and the result is false, just as on the charger.
    auto path = pathTo(m_robot, m_charger);
    if (path.empty())
        return false;
    moveTo(path.front());
    // The leg began at a position the robot has now left. If the run goes on, step() plans from
    // the new position to the next target.
    m_leg.clear();
    return true;
}

double DeviceSimRobotFloor::cleanedArea() const
{
    // A cell is 0.1 m wide, so 250 cleaned cells make 2.5 m².
    double cell = kCellMillimetres / 1000.0;
    return double(std::count(m_cleaned.begin(), m_cleaned.end(), 1)) * cell * cell;
}

std::vector<int> DeviceSimRobotFloor::roomCoverage() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        int free = 0, clean = 0;
        const Room& r = m_rooms[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                if (!isWall(x, y)) {
                    ++free;
                    clean += m_cleaned[std::size_t(y * m_width + x)];
                }
        out.push_back(free ? clean * 100 / free : 0);
    }
    return out;
}

std::string DeviceSimRobotFloor::currentRoom() const
{
    int room = roomOf(m_robot.x, m_robot.y);
    return room ? m_rooms[std::size_t(room - 1)].name : std::string();
}

Bytes DeviceSimRobotFloor::knownCells() const
{
    Bytes cells(m_truth.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!m_known[i])
            continue;
        int x = int(i) % m_width, y = int(i) / m_width;
        // No-go cells are not shown: they appear as plain floor.
        std::uint8_t state = m_truth[i] == Wall ? Wall : m_cleaned[i] ? Cleaned : Floor;
        // A cleaned cell of room 2 becomes 2 * 16 + 3 = 35, and a seen doorway just 2. Unseen
        // cells stay 0, without even their room number.
        cells[i] = std::uint8_t(roomOf(x, y) << 4 | state);
    }
    return cells;
}

Bytes DeviceSimRobotFloor::layoutFile() const
{
    Bytes raw = knownCells();
    Bytes block = lz4Block(raw);
    std::vector<int> coverage = roomCoverage();
    // The room count fits one byte because cutRoom() stops at 15. With the seven values below, the
    // fixed part is 20 bytes long.
    Bytes out = { 'K', 'V', 'L', 'M', 1, std::uint8_t(m_rooms.size()) };
    putU16(out, unsigned(m_width));
    putU16(out, unsigned(m_height));
    putU16(out, kCellMillimetres);
    putU16(out, unsigned(m_charger.x));
    putU16(out, unsigned(m_charger.y));
    putU16(out, unsigned(m_robot.x));
    putU16(out, unsigned(m_robot.y));
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        const std::string& name = m_rooms[i].name;
        // The number used in the cells' high nibble, which ties a name to its cells. An entry is
        // three bytes plus the name, so "Kitchen" takes 10.
        out.push_back(std::uint8_t(i + 1));
        out.push_back(std::uint8_t(coverage[i]));
        out.push_back(std::uint8_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    // A raw LZ4 block does not record its unpacked size, so a reader needs this to size its
    // buffer: 1536 for a grid of 48 by 32.
    putU32(out, std::uint32_t(raw.size()));
    putU32(out, std::uint32_t(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Each cell driven takes four bytes, so the raw size is four times the point count. Repeated cells
// stay in, in driving order, including those of the way home.
Bytes DeviceSimRobotFloor::routeFile() const
{
    Bytes raw;
    for (const Point& p : m_route) {
        putU16(raw, unsigned(p.x));
        putU16(raw, unsigned(p.y));
    }
    Bytes block = lz4Block(raw);
    Bytes out = { 'K', 'V', 'R', 'T', 1, 0, 0, 0 };
    putU32(out, std::uint32_t(m_route.size()));
    putU32(out, std::uint32_t(raw.size()));
    putU32(out, std::uint32_t(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}
