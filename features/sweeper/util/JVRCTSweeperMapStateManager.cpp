#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"

JVRCTSweeperMapStateManager& JVRCTSweeperMapStateManager::sharedManager()
{
    static JVRCTSweeperMapStateManager& manager = *new JVRCTSweeperMapStateManager();
    return manager;
}

void JVRCTSweeperMapStateManager::attempDealloc()
{
    m_debug = false;
    m_hasTypeMap = false;
    m_mapState = 0;
    m_contentViews.clear();
    m_contentViewMap.clear();
}

std::vector<JVRCTSweeperMapStateManager::View> JVRCTSweeperMapStateManager::liveViews() const
{
    std::vector<View> out;
    for (const auto& weak : m_contentViews)
        if (auto view = weak.lock())
            out.push_back(view);
    return out;
}

JVRCTSweeperMapStateManager::View JVRCTSweeperMapStateManager::getContentView()
{
    auto& self = sharedManager();
    auto views = self.liveViews();
    if (views.empty())
        return nullptr;
    View view = views.back();
    if (!self.m_hasTypeMap)
        view->setMapState(self.m_mapState);
    return view;
}

void JVRCTSweeperMapStateManager::setSweeperContentView(const View& view)
{
    auto& self = sharedManager();
    if (!view || self.m_hasTypeMap)
        return;
    view->setMainMap(self.liveViews().empty());
    self.m_contentViews.push_back(view);
    view->setMapState(self.m_mapState);
    if (self.m_mapState == 0)
        view->updateMapStateAndEditInfo();
}

void JVRCTSweeperMapStateManager::removeCurrentContentView()
{
    auto& self = sharedManager();
    std::erase_if(self.m_contentViews, [](const auto& weak) { return weak.expired(); });
    // Typed maps live in the table alone: one going must not reset the
    // registry under the others.
    bool typedMapAlive = std::ranges::any_of(self.m_contentViewMap, [](const auto& entry) {
        return !entry.second.expired();
    });
    if (self.m_contentViews.empty() && !typedMapAlive)
        self.attempDealloc();
}

bool JVRCTSweeperMapStateManager::setSweeperMapState(std::uint64_t state)
{
    auto& self = sharedManager();
    auto view = getContentView();
    if (!view)
        return false;
    self.m_mapState = state;
    if (!self.m_hasTypeMap) {
        view->setMapState(state);
        view->setSweeperViewEnabled();
    }
    return true;
}

bool JVRCTSweeperMapStateManager::refreshSweeperStateView()
{
    auto& self = sharedManager();
    auto view = getContentView();
    if (view && !self.m_hasTypeMap) {
        view->setMapState(self.m_mapState);
        view->updateMapStateAndEditInfo();
    }
    return view != nullptr;
}

bool JVRCTSweeperMapStateManager::setSweeperMapRectType(std::uint64_t type)
{
    auto& self = sharedManager();
    auto view = getContentView();
    if (view && view->editMap() && self.liveViews().size() < 2 && !self.m_hasTypeMap)
        view->setContentViewRectType(type);
    return view != nullptr;
}

bool JVRCTSweeperMapStateManager::isHistory() { return sharedManager().liveViews().size() > 1; }

JVRCTSweeperMapStateManager::View JVRCTSweeperMapStateManager::contentViewWithMapId(const std::string& mapId)
{
    auto& self = sharedManager();
    if (mapId.empty())
        return nullptr;
    auto it = self.m_contentViewMap.find(mapId);
    return it == self.m_contentViewMap.end() ? nullptr : it->second.lock();
}

void JVRCTSweeperMapStateManager::saveContentViewWithView(const View& view)
{
    auto& self = sharedManager();
    if (!view || view->mapId().empty())
        return;
    std::erase_if(self.m_contentViewMap, [](const auto& entry) { return entry.second.expired(); });
    view->setMainMap(self.m_contentViewMap.empty());
    self.m_contentViewMap[view->mapId()] = view;
    view->setMapState(self.m_mapState);
    if (self.m_mapState == 0)
        view->updateMapStateAndEditInfo();
}

void JVRCTSweeperMapStateManager::removeContentViewWithMapId(const std::string& mapId)
{
    auto& self = sharedManager();
    if (mapId.empty())
        return;
    self.m_contentViewMap.erase(mapId);
    if (self.m_contentViewMap.empty())
        self.attempDealloc();
}

bool JVRCTSweeperMapStateManager::setMapState_edit_mapId(std::uint64_t state, bool edit, const std::string& mapId)
{
    auto& self = sharedManager();
    auto view = contentViewWithMapId(mapId);
    if (!view)
        return false;
    self.m_mapState = state;
    if (self.m_hasTypeMap) {
        view->setEditMap(edit);
        view->setMapState(state);
        view->setSweeperViewEnabled();
    }
    return true;
}

bool JVRCTSweeperMapStateManager::refreshStateViewWithMapId(const std::string& mapId)
{
    auto& self = sharedManager();
    auto view = contentViewWithMapId(mapId);
    if (view && self.m_hasTypeMap) {
        view->setMapState(self.m_mapState);
        view->updateMapStateAndEditInfo();
    }
    return view != nullptr;
}

std::int64_t JVRCTSweeperMapStateManager::mapCreationTicks(std::int64_t ticksPerSecond)
{
    auto& self = sharedManager();
    auto now = static_cast<std::int64_t>(std::floor(Clock::current().wallNow() * double(ticksPerSecond)));
    auto [last, fresh] = self.m_lastCreationTicks.try_emplace(ticksPerSecond, now);
    if (!fresh)
        last->second = std::max(now, last->second + 1);
    return last->second;
}
