#pragma once
// JVRCTSweeperMapStateManager: the process-wide registry between the robot
// panels' native modules and the map content views on screen. It holds the
// views weakly (a view that goes drops out by itself), in registration
// order for the single map and by map id for typed maps, and the map state
// the panel set last (0 view, 1 spot, 2 sweep regions, 3 virtual areas,
// 4 virtual walls; larger values pass unchanged). When both containers are
// empty it resets itself.
//
//   JVRCTSweeperMapStateManager::setSweeperContentView(view);   // a view registers
//   JVRCTSweeperMapStateManager::setSweeperMapState(2);         // a module sets the state
//
// Thread-safety: main queue only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/sweeper/util/JVRCTSweeperContentViewProtocol.h"

class JVRCTSweeperMapStateManager {
public:
    using View = std::shared_ptr<JVRCTSweeperContentViewProtocol>;

    static JVRCTSweeperMapStateManager& sharedManager();

    static void setTypeMapEnabled(bool on) { sharedManager().m_hasTypeMap = on; }
    static void setIsDebug(bool on) { sharedManager().m_debug = on; }
    static View getContentView();
    static void setSweeperContentView(const View& view);
    static void removeCurrentContentView();
    static bool setSweeperMapState(std::uint64_t state);
    static bool refreshSweeperStateView();
    static bool setSweeperMapRectType(std::uint64_t type);
    static bool isHistory();
    static View contentViewWithMapId(const std::string& mapId);
    static void saveContentViewWithView(const View& view);
    static void removeContentViewWithMapId(const std::string& mapId);
    static bool setMapState_edit_mapId(std::uint64_t state, bool edit, const std::string& mapId);
    static bool refreshStateViewWithMapId(const std::string& mapId);
    // A new map content view's creation time in ticks of the clock's wall
    // time (1000 a second gives milliseconds), for its map id: later than
    // every one handed out before at that rate, so two maps made in one tick
    // still get ids of their own (the table would keep only one, and the
    // first to go would reset the registry under the other).
    static std::int64_t mapCreationTicks(std::int64_t ticksPerSecond);

    bool debug() const { return m_debug; }
    bool hasTypeMap() const { return m_hasTypeMap; }
    std::uint64_t mapState() const { return m_mapState; }
    // The reset: flags off, state 0, both containers dropped.
    void attempDealloc();

private:
    std::vector<View> liveViews() const;

    bool m_debug { false };
    bool m_hasTypeMap { false };
    std::uint64_t m_mapState { 0 };
    std::vector<std::weak_ptr<JVRCTSweeperContentViewProtocol>> m_contentViews;
    std::map<std::string, std::weak_ptr<JVRCTSweeperContentViewProtocol>> m_contentViewMap;
    // By tick rate; outlives the resets, as ids of views still alive may.
    std::map<std::int64_t, std::int64_t> m_lastCreationTicks;
};
