/*
 * Edits the ordered component list. Both adding methods turn away null items, which is why the
 * searches by identifier can dereference every element unchecked.
 */
#include "features/home/skeleton/JVTSViewConfig.h"

#include <algorithm>

void JVTSViewConfig::addNextConfigItem(const JVTSViewConfigItem::Self& item)
{
    if (!item || item->viewClass.empty())
        return;
    m_cfgs.push_back(item);
}

void JVTSViewConfig::addConfigItem_afterViewByIndentify(const JVTSViewConfigItem::Self& item, const std::string& identifier)
{
    if (!item || item->viewClass.empty())
        return;
    // The first match counts: adding x after b in [a, b, c] gives [a, b, x, c]. With no match the
    // item is dropped, not appended.
    auto it = std::find_if(m_cfgs.begin(), m_cfgs.end(), [&](const auto& c) { return c->viewIndentify == identifier; });
    if (it != m_cfgs.end())
        m_cfgs.insert(it + 1, item);
}

void JVTSViewConfig::removeConfigByViewIndentify(const std::string& identifier)
{
    auto it = std::find_if(m_cfgs.begin(), m_cfgs.end(), [&](const auto& c) { return c->viewIndentify == identifier; });
    if (it != m_cfgs.end())
        m_cfgs.erase(it);
}

JVTSViewConfigItem::Self JVTSViewConfig::getConfigItemAtIndex(std::int64_t index) const
{
    if (index < 0 || std::size_t(index) >= m_cfgs.size())
        return nullptr;
    return m_cfgs[std::size_t(index)];
}
