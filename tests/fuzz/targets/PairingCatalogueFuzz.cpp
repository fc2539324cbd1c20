// The cloud's pairing catalogue as the add-device pages read it (level-1
// answers, group lists, search pages): any bytes that parse as JSON give
// records, never a crash, and the cached form of what was read reads back
// to the same records.

#include <string_view>

#include "features/pairing/model/JVPairingModels.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

bool sameProducts(const std::vector<JVDeviceCategoryModel>& a, const std::vector<JVDeviceCategoryModel>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].pid != b[i].pid || a[i].name != b[i].name || a[i].sale != b[i].sale
            || a[i].capability != b[i].capability || a[i].linkModes.size() != b[i].linkModes.size())
            return false;
    return true;
}

} // namespace

int pairingCatalogue(const std::uint8_t* data, std::size_t size)
{
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    auto model = JVACategoryModel::fromJSON(*parsed);
    // The pages cache the lists and read them back before the cloud answers.
    auto level1 = JVACategoryLevel1ListFromJSON(JVACategoryLevel1ListToJSON(model.level1List));
    JV_FUZZ_CHECK(level1.size() == model.level1List.size());
    for (std::size_t i = 0; i < level1.size(); ++i)
        JV_FUZZ_CHECK(level1[i].level1Code == model.level1List[i].level1Code && level1[i].name == model.level1List[i].name);
    auto groups = JVACategoryLevel2ListFromJSON(JVACategoryLevel2ListToJSON(model.defaultLevel2List));
    JV_FUZZ_CHECK(groups.size() == model.defaultLevel2List.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        JV_FUZZ_CHECK(sameProducts(groups[i].level3Items, model.defaultLevel2List[i].level3Items));
    // A sub-list answer is an array of groups.
    auto subList = JVACategoryLevel2ListFromJSON(*parsed);
    JV_FUZZ_CHECK(!parsed->isArray() || subList.size() <= parsed->count());
    for (const auto& group : subList)
        for (const auto& product : group.level3Items)
            (void)NSStringFromJVLinkMode(product.linkModes.empty() ? 0 : product.linkModes.front().linkMode);
    return 0;
}

} // namespace jvfuzz
