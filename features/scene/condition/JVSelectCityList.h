#pragma once
// JVSelectCityList: how the city picker orders, groups and searches the
// cloud's weather cities: sorted by their pinyin, grouped by its first
// letter upper-cased ("#" for a city without one, which comes first), and
// searched by name, else by pinyin, without regard to case.
//
//   auto sorted = JVSelectCityList::sorted(cities);
//   for (const auto& group : JVSelectCityList::groups(sorted)) ...   // {"B", [Beijing]}
//   auto found = JVSelectCityList::search(sorted, "bei");
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSelectCityList {

struct Group {
    std::string key;
    std::vector<JarvoSmartCityModel> cities;
};

// By pinyin, plain text order; equal ones keep their order.
std::vector<JarvoSmartCityModel> sorted(std::vector<JarvoSmartCityModel> cities);
// The groups of sorted cities, by key in plain text order, each in list order.
std::vector<Group> groups(const std::vector<JarvoSmartCityModel>& sortedCities);
// The cities whose name holds the text; when none does, those whose pinyin
// does. An empty text finds every city.
std::vector<JarvoSmartCityModel> search(const std::vector<JarvoSmartCityModel>& cities, const std::string& text);

} // namespace JVSelectCityList
