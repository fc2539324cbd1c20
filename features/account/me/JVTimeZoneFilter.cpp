/*
 * Finds zones by case-folded substring and answers their positions in the list given at
 * construction, so that list must keep its order.
 */
#include "features/account/me/JVTimeZoneFilter.h"

#include "foundation/helpers/NSStringJVCaseFold.h"

JVTimeZoneFilter::JVTimeZoneFilter(const std::vector<JVTimeZoneModel>& zones)
{
    m_folded.reserve(zones.size());
    for (const auto& zone : zones)
        m_folded.push_back(jv_caseFolded(zone.display));
}

std::vector<std::size_t> JVTimeZoneFilter::matches(std::string_view query) const
{
    std::vector<std::size_t> hits;
    if (query.empty())
        return hits;
    std::string folded = jv_caseFolded(query);
    for (std::size_t i = 0; i < m_folded.size(); ++i)
        if (!m_folded[i].empty() && m_folded[i].find(folded) != std::string::npos)
            hits.push_back(i);
    return hits;
}
