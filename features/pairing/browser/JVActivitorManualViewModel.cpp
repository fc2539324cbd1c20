/*
 * Holds the category list, the groups loaded for each category code and the selected row. Both
 * reload and select show cached data first where there is some, then let the cloud's answer
 * replace it. reload reports through its completion, select through the change callback.
 */
#include "features/pairing/browser/JVActivitorManualViewModel.h"

#include <utility>

#include "uikit/core/JVProgressHUD.h"

JVActivitorManualViewModel::JVActivitorManualViewModel()
    : m_service(std::make_shared<JVPairingCatalogService>())
{
}

// The selection is kept by position, not by code: row 4 stays 4 in a list of six but falls back to
// 0 in a list of three.
void JVActivitorManualViewModel::setLevel1(Level1List list)
{
    m_dataArray = std::move(list);
    if (m_selected >= m_dataArray.size())
        m_selected = 0;
}

// Takes down a HUD still showing when the model goes in mid-request.
JVActivitorManualViewModel::~JVActivitorManualViewModel() { stopLoading(); }

void JVActivitorManualViewModel::stopLoading()
{
    // The exchange clears the flag as it reads it, so the HUD is hidden once per showing and only
    // if this model raised it.
    if (std::exchange(m_loading, false))
        JVProgressHUD::hideHUDForKeyWindow();
}

void JVActivitorManualViewModel::changed()
{
    if (m_onChange)
        m_onChange();
}

JVActivitorManualViewModel::Level2List JVActivitorManualViewModel::selectedGroups() const
{
    if (m_selected >= m_dataArray.size())
        return {};
    auto it = m_dataDict.find(m_dataArray[m_selected].level1Code);
    return it == m_dataDict.end() ? Level2List {} : it->second;
}

// The completion can run twice, for the cache and for the cloud, and an error may follow a cached
// result.
void JVActivitorManualViewModel::reload(std::function<void(const Level1List&)> completion,
    std::function<void(const NSError&)> error)
{
    auto cached = JVPairingCatalogService::cachedLevelOneList();
    if (!cached.empty()) {
        setLevel1(std::move(cached));
        auto groups = JVPairingCatalogService::cachedLevelTwoList(m_dataArray.front().level1Code);
        if (!groups.empty())
            m_dataDict[m_dataArray.front().level1Code] = std::move(groups);
        if (completion)
            completion(m_dataArray);
    }
    std::weak_ptr<int> alive = m_alive;
    m_service->getLevelOneList(
        [this, alive, completion](const JVACategoryModel& model) {
            // This test must precede any use of the raw this pointer.
            if (alive.expired())
                return;
            setLevel1(model.level1List);
            // The default groups belong to the first category, whichever row is selected.
            if (!model.defaultLevel2List.empty() && !model.level1List.empty())
                m_dataDict[model.level1List.front().level1Code] = model.defaultLevel2List;
            if (completion)
                completion(m_dataArray);
        },
        [alive, error](const NSError& e) {
            if (!alive.expired() && error)
                error(e);
        });
}

void JVActivitorManualViewModel::select(std::size_t row)
{
    if (row == m_selected || row >= m_dataArray.size())
        return;
    m_selected = row;
    changed();
    JVACategoryLevel1Model category = m_dataArray[row];
    // An empty entry doesn't count as loaded, so selecting that category again asks again.
    if (auto it = m_dataDict.find(category.level1Code); it != m_dataDict.end() && !it->second.empty())
        return;
    auto cached = JVPairingCatalogService::cachedLevelTwoList(category.level1Code);
    m_dataDict[category.level1Code] = cached;
    if (!cached.empty()) {
        changed();
    } else {
        // Nothing to show yet: the user waits for the answer under the HUD.
        m_loading = true;
        JVProgressHUD::showHUDToKeyWindow();
    }
    std::weak_ptr<int> alive = m_alive;
    m_service->getLevelOtherList(category.level1Code, category.type,
        [this, alive, code = category.level1Code](const Level2List& groups) {
            if (alive.expired())
                return;
            stopLoading();
            m_dataDict[code] = groups;
            changed();
        },
        [this, alive](const NSError&) {
            if (alive.expired())
                return;
            stopLoading();
            changed();
        });
}
