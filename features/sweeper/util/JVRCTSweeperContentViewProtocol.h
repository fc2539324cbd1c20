#pragma once
// JVRCTSweeperContentViewProtocol: what a robot map's content view offers
// the map-state registry and the map modules: its map id and state, its
// edit and main-map flags, and the calls that rebuild or enable its
// editing shapes. The area operations are optional (laser maps answer them).
//
// Thread-safety: main queue.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JVRCTSweeperContentViewProtocol {
public:
    virtual ~JVRCTSweeperContentViewProtocol() = default;

    virtual std::string mapId() const = 0;
    virtual void setMapId(const std::string& mapId) = 0;
    virtual std::uint64_t mapState() const = 0;
    virtual void setMapState(std::uint64_t state) = 0;
    virtual bool editMap() const = 0;
    virtual void setEditMap(bool edit) = 0;
    virtual bool mainMap() const = 0;
    virtual void setMainMap(bool main) = 0;
    // {"type": state, "data": the edited shapes in map coordinates}.
    virtual Value userInfo() const = 0;
    virtual void updateMapStateAndEditInfo() = 0;
    virtual void setSweeperViewEnabled() = 0;
    virtual void setContentViewRectType(std::uint64_t type) = 0;

    // The area records (laser maps): each takes the parsed JSON and
    // answers whether it changed anything.
    virtual bool answersAreaOperations() const { return false; }
    virtual bool addAreaWithJSON(const Value& area) { (void)area; return false; }
    virtual bool addAreaListWithJSON(const Value& list) { (void)list; return false; }
    virtual bool updateAreaInfoWithJSON(const Value& changes) { (void)changes; return false; }
    virtual bool removeAreaListWithJSON(const Value& ids) { (void)ids; return false; }
    // {"type": state, "data": the areas of that state}; nil when the view has none.
    virtual Value getMapPointsInfo() const { return Value(); }
};
