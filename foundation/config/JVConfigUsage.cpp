#include "foundation/config/JVConfigUsage.h"

#include <algorithm>

#include "foundation/helpers/JVBundleInfo.h"

// Bounds of the section, defined by the linker when any object file has it.
extern "C" {
extern const char* const __start_JVConfigUsage[] __attribute__((weak));
extern const char* const __stop_JVConfigUsage[] __attribute__((weak));
}

std::vector<std::string> JVConfigUsage::sectionEntries()
{
    std::vector<std::string> out;
    if (!__start_JVConfigUsage || !__stop_JVConfigUsage)
        return out;
    for (const char* const* p = __start_JVConfigUsage; p < __stop_JVConfigUsage; ++p)
        if (*p)
            out.emplace_back(*p);
    return out;
}

std::vector<JVConfigMetaData> JVConfigUsage::recordsFromEntries(const std::vector<std::string>& entries)
{
    std::vector<std::string> seen;
    std::vector<JVConfigMetaData> records;
    for (const auto& text : entries) {
        if (std::find(seen.begin(), seen.end(), text) != seen.end())
            continue;
        seen.push_back(text);
        std::size_t colon = text.find(':');
        if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
            continue;
        if (auto r = JVConfigMetaData::createMetaDataWithGroup(text.substr(0, colon), text.substr(colon + 1), 0,
                std::nullopt, JV_AppVersion()))
            records.push_back(*r);
    }
    return records;
}

const std::vector<JVConfigMetaData>& JVConfigUsage::userConfigUsage()
{
    static const std::vector<JVConfigMetaData> records = recordsFromEntries(sectionEntries());
    return records;
}
