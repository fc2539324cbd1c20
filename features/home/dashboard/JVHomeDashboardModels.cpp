/*
 * Reads a JSON array into readings in their given order, skipping entries that fromJSON() rejects;
 * anything but an array gives an empty list.
 */
#include "features/home/dashboard/JVHomeDashboardModels.h"

std::vector<JarvoSmartWeatherModel> JVHomeDashboardReadings(const Value& array)
{
    std::vector<JarvoSmartWeatherModel> out;
    if (array.isArray())
        for (const auto& item : array.arrayValue())
            if (auto reading = JarvoSmartWeatherModel::fromJSON(item))
                out.push_back(std::move(*reading));
    return out;
}
