// How the city picker orders, groups and searches cities: by pinyin, under
// its first letter ("#" first for a city without one), by name before pinyin.

#include <gtest/gtest.h>

#include "features/scene/condition/JVSelectCityList.h"

namespace {

JarvoSmartCityModel cityOf(std::int64_t id, const char* name, const char* pinyin)
{
    JarvoSmartCityModel c;
    c.cityId = id;
    c.city = name;
    c.pinyin = pinyin;
    return c;
}

std::vector<std::int64_t> idsOf(const std::vector<JarvoSmartCityModel>& cities)
{
    std::vector<std::int64_t> ids;
    for (const auto& c : cities)
        ids.push_back(c.cityId);
    return ids;
}

} // namespace

TEST(JVSelectCityList, CitiesAreSortedByPinyinAndGroupedByItsFirstLetter)
{
    auto sorted = JVSelectCityList::sorted({ cityOf(1, "上海", "shanghai"), cityOf(2, "北京", "beijing"), cityOf(3, "Atlantis", ""),
        cityOf(4, "深圳", "shenzhen"), cityOf(5, "杭州", "hangzhou"), cityOf(6, "Basel", "Basel") });
    // Plain text order: upper-case before lower-case, an empty pinyin first.
    EXPECT_EQ(idsOf(sorted), (std::vector<std::int64_t> { 3, 6, 2, 5, 1, 4 }));
    auto groups = JVSelectCityList::groups(sorted);
    std::vector<std::string> keys;
    for (const auto& g : groups)
        keys.push_back(g.key);
    EXPECT_EQ(keys, (std::vector<std::string> { "#", "B", "H", "S" }));
    EXPECT_EQ(idsOf(groups[1].cities), (std::vector<std::int64_t> { 6, 2 })) << "each group keeps the sorted order";
    EXPECT_EQ(idsOf(groups[3].cities), (std::vector<std::int64_t> { 1, 4 }));
    EXPECT_TRUE(JVSelectCityList::groups({}).empty());
}

TEST(JVSelectCityList, ASearchMatchesNamesThenPinyinWhateverTheCase)
{
    std::vector<JarvoSmartCityModel> cities { cityOf(1, "Shanghai", "shanghai"), cityOf(2, "Tromsø", "tromso"),
        cityOf(3, "上海浦东", "shanghaipudong"), cityOf(4, "Hangzhou", "hangzhou") };
    struct Case {
        const char* text;
        std::vector<std::int64_t> found;
    } cases[] = {
        { "HAI", { 1 } },
        { "上海", { 3 } },
        // No name holds it: the pinyin does.
        { "tromso", { 2 } },
        { "pudong", { 3 } },
        { "zhou", { 4 } },
        { "xyz", {} },
        { "", { 1, 2, 3, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(JVSelectCityList::search(cities, c.text)), c.found) << c.text;
}
