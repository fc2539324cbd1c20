#include "features/scene/condition/JVSelectCityList.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// ASCII case folded; other characters (a Chinese name) are matched as they are.
std::string cityFolded(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string cityGroupKey(const JarvoSmartCityModel& city)
{
    if (city.pinyin.empty())
        return "#";
    return std::string(1, char(std::toupper(static_cast<unsigned char>(city.pinyin[0]))));
}

} // namespace

namespace JVSelectCityList {

std::vector<JarvoSmartCityModel> sorted(std::vector<JarvoSmartCityModel> cities)
{
    std::stable_sort(cities.begin(), cities.end(),
        [](const JarvoSmartCityModel& a, const JarvoSmartCityModel& b) { return a.pinyin < b.pinyin; });
    return cities;
}

std::vector<Group> groups(const std::vector<JarvoSmartCityModel>& sortedCities)
{
    std::map<std::string, std::vector<JarvoSmartCityModel>> byKey;
    for (const auto& city : sortedCities)
        byKey[cityGroupKey(city)].push_back(city);
    std::vector<Group> out;
    for (auto& [key, cities] : byKey)
        out.push_back({ key, std::move(cities) });
    return out;
}

std::vector<JarvoSmartCityModel> search(const std::vector<JarvoSmartCityModel>& cities, const std::string& text)
{
    if (text.empty())
        return cities;
    std::string wanted = cityFolded(text);
    auto matching = [&](auto field) {
        std::vector<JarvoSmartCityModel> out;
        for (const auto& city : cities)
            if (cityFolded(field(city)).find(wanted) != std::string::npos)
                out.push_back(city);
        return out;
    };
    auto byName = matching([](const JarvoSmartCityModel& c) { return c.city; });
    return !byName.empty() ? byName : matching([](const JarvoSmartCityModel& c) { return c.pinyin; });
}

} // namespace JVSelectCityList
