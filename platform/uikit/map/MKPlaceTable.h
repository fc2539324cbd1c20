#pragma once
// MKPlaceTable: geocoding without a network: the places the app ships
// ("places.json" in the main bundle: [{"name", "latitude", "longitude",
// "address"}]). Search finds places whose name or address holds the text
// (names that start with it first); the name of a position is the nearest
// place within 2 km.
//
//   auto table = MKPlaceTable::shared();
//   auto hits = table->search("bund");            // [{"The Bund", ...}]
//   auto name = table->nameNear({ 31.24, 121.49 });
//
// Thread-safety: a table is immutable; shared() and setShared() are safe
// from any thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/CLLocation.h"
#include "platform/foundation/Value.h"

struct MKPlace {
    std::string name;
    std::string address;
    CLLocationCoordinate2D coordinate;
};

class MKPlaceTable {
public:
    static constexpr double kNameRadius = 2000;
    static constexpr std::size_t kMaxResults = 20;

    // The main bundle's table (empty when it ships none), loaded on first use.
    static std::shared_ptr<MKPlaceTable> shared();
    // Replaces it (tests: the app's table from the source tree); nullptr
    // loads the main bundle's again on next use.
    static void setShared(std::shared_ptr<MKPlaceTable> table);
    // A table of a JSON file; empty when it cannot be read.
    static std::shared_ptr<MKPlaceTable> fromFile(const std::string& path);
    // A table of the JSON list; entries without a name or position are skipped.
    static std::shared_ptr<MKPlaceTable> fromJSON(const Value& list);

    const std::vector<MKPlace>& places() const { return m_places; }
    std::vector<MKPlace> search(const std::string& text) const;
    std::optional<MKPlace> nameNear(CLLocationCoordinate2D coordinate) const;

private:
    std::vector<MKPlace> m_places;
};
