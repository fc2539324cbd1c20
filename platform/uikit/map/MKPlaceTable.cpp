/*
 * Builds a list of named places from JSON and answers text and nearest-place queries by walking it
 * from start to end. File contents go through Value::fromJSON and then fromJSON(), which drops
 * unusable entries. One table is shared by the process: it is loaded under a lock on first use and
 * kept until setShared() swaps it. Queries only read the table, so they run without that lock.
 */
#include "platform/uikit/map/MKPlaceTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"

namespace {

std::string folded(const std::string& text)
{
    std::string out = text;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

std::shared_ptr<MKPlaceTable> MKPlaceTable::fromJSON(const Value& list)
{
    auto table = std::make_shared<MKPlaceTable>();
    for (const auto& entry : list.arrayValue()) {
        double lat = entry["latitude"].doubleValue(), lon = entry["longitude"].doubleValue();
        // The type is tested as well as the range, so a position given as text is skipped rather
        // than placed wherever doubleValue() would put it.
        if (entry["name"].stringValue().empty() || !entry["latitude"].isNumber() || !entry["longitude"].isNumber()
            || std::abs(lat) > 90 || std::abs(lon) > 180)
            continue;
        table->m_places.push_back({ entry["name"].stringValue(), entry["address"].stringValue(), { lat, lon } });
    }
    return table;
}

namespace {

std::mutex g_lock;
std::shared_ptr<MKPlaceTable>& g_shared()
{
    // Allocated once and never freed, so the table can still be reached while static objects are
    // destroyed at exit.
    static auto& held = *new std::shared_ptr<MKPlaceTable>();
    return held;
}

} // namespace

std::shared_ptr<MKPlaceTable> MKPlaceTable::fromFile(const std::string& path)
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    if (!bytes)
        return std::make_shared<MKPlaceTable>();
    auto list = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return fromJSON(list ? *list : Value());
}

std::shared_ptr<MKPlaceTable> MKPlaceTable::shared()
{
    // Held through the file load, so two first callers cannot both load. An empty table is kept
    // too: a bundle without the file is not searched again at the next call.
    std::lock_guard guard(g_lock);
    if (!g_shared()) {
        auto bundle = NSBundle::mainBundle();
        auto path = bundle ? bundle->pathForResource("places", "json") : std::nullopt;
        g_shared() = path ? fromFile(*path) : std::make_shared<MKPlaceTable>();
    }
    return g_shared();
}

void MKPlaceTable::setShared(std::shared_ptr<MKPlaceTable> table)
{
    std::lock_guard guard(g_lock);
    g_shared() = std::move(table);
}

std::vector<MKPlace> MKPlaceTable::search(const std::string& text) const
{
    std::string key = folded(text);
    // For blank text find_first_not_of gives npos and the whole key is erased. The empty key must
    // then return early, since it would be a prefix of any name. Trailing spaces stay part of the
    // key.
    key.erase(0, key.find_first_not_of(' '));
    if (key.empty())
        return {};
    std::vector<MKPlace> starts, holds;
    for (const auto& place : m_places) {
        std::string name = folded(place.name);
        if (name.starts_with(key))
            starts.push_back(place);
        else if (name.find(key) != std::string::npos || folded(place.address).find(key) != std::string::npos)
            holds.push_back(place);
    }
    // Joined before the cut, so name prefixes win the room: with 15 prefix hits and 10 others, the
    // result is the 15 and the first 5 others, in table order within both groups.
    starts.insert(starts.end(), holds.begin(), holds.end());
    if (starts.size() > kMaxResults)
        starts.resize(kMaxResults);
    return starts;
}

std::optional<MKPlace> MKPlaceTable::nameNear(CLLocationCoordinate2D coordinate) const
{
    std::optional<MKPlace> best;
    double bestMetres = kNameRadius;
    CLLocation here(coordinate.latitude, coordinate.longitude);
    for (const auto& place : m_places) {
        double metres = here.distanceFromLocation(CLLocation(place.coordinate.latitude, place.coordinate.longitude));
        // Starts at the radius and shrinks with each hit, so places at 1500, 900 and 1200 m leave
        // the one at 900. A place at exactly 2000 m counts, and of two equally near the later one
        // wins.
        if (metres <= bestMetres) {
            bestMetres = metres;
            best = place;
        }
    }
    return best;
}
