/*
 * Pure functions turn the joined record list into what the two pages draw. split deals each record
 * to one page, sections then sorts one page's records into own, collected and recommended, and
 * Sections::entry maps a drawn section and row back to a record. The rest derives card sizes,
 * counts, colour and the icon strip from plain values, with no state kept between calls.
 */
#include "features/scene/list/JVSceneLists.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

bool isDeviceExecutor(const std::string& executor)
{
    static constexpr std::string_view kDevice[] = { "deviceGroupDpIssue", "dpIssue", "irIssue", "irIssueVii" };
    return std::find(std::begin(kDevice), std::end(kDevice), executor) != std::end(kDevice);
}

bool isDeviceCondition(std::int64_t entityType)
{
    return entityType == 1 || entityType == 7 || entityType == 9 || entityType == 11 || entityType == 13;
}

// The single-precision ratios the cards were drawn with.
constexpr float kSceneRatio = 167.0f / 110.0f;
constexpr float kAutoRatio = 343.0f / 124.0f;

} // namespace

bool JVSceneLists::belongsToScenePage(const JarvoSmartSceneModel& scene)
{
    // The recommended mark is read before the collected one, and isManualScene only when both are
    // 0. A template marked 2 therefore goes to automations even when its own conditions would make
    // it tap-to-run.
    if (scene.recommendType != 0)
        return scene.recommendType == 1;
    if (scene.collectionType != 0)
        return scene.collectionType == 1;
    return scene.isManualScene();
}

JVSceneLists::Pages JVSceneLists::split(const SceneList& all)
{
    Pages pages;
    for (const auto& scene : all) {
        if (!scene)
            continue;
        (belongsToScenePage(*scene) ? pages.scenes : pages.automations).push_back(scene);
    }
    return pages;
}

std::shared_ptr<JarvoSmartSceneModel> JVSceneLists::Sections::entry(std::size_t section, std::size_t row) const
{
    // Section numbers close up when collected is empty: section 1 is then recommended and section
    // 2 is nothing. This must stay in step with sectionCount.
    const SceneList* list = nullptr;
    if (section == 0)
        list = &own;
    else if (section == 1)
        list = collected.empty() ? &recommended : &collected;
    else if (section == 2 && !collected.empty())
        list = &recommended;
    if (!list || row >= list->size())
        return nullptr;
    return (*list)[row];
}

JVSceneLists::Sections JVSceneLists::sections(const SceneList& pageItems, bool scenePage)
{
    std::uint64_t mark = scenePage ? 1 : 2;
    Sections out;
    for (const auto& scene : pageItems) {
        if (!scene)
            continue;
        // The same precedence as in belongsToScenePage: a record with both marks lands in
        // recommended once, never in two sections.
        if (scene->recommendType == mark)
            out.recommended.push_back(scene);
        else if (scene->collectionType == mark)
            out.collected.push_back(scene);
        else if (scene->recommendType == 0 && scene->collectionType == 0)
            out.own.push_back(scene);
    }
    return out;
}

JVSceneLists::Size JVSceneLists::sceneCardSize(double screenWidth)
{
    // At width 375, (375 - 42) / 2 = 166.5 gives 166 x 109. At 320 the width is 139 and the height
    // 91.5 + 25, floored to 116. The height uses the unfloored width.
    double a = (screenWidth - 32 - 10) / 2;
    double extra = screenWidth < 375 ? 25 : 0;
    return { std::floor(a), std::floor(a / double(kSceneRatio) + extra) };
}

JVSceneLists::Size JVSceneLists::autoCardSize(double screenWidth)
{
    // The single-precision ratio lies just under 343/124, so at 375 the height comes out just over
    // 124 and floors to 124.
    double w = screenWidth - 32;
    double extra = screenWidth < 375 ? 25 : 0;
    return { std::floor(w), std::floor(w / double(kAutoRatio) + extra) };
}

std::int64_t JVSceneLists::sceneDeviceCount(const JarvoSmartSceneModel& scene)
{
    return std::count_if(scene.actions.begin(), scene.actions.end(),
        [](const auto& a) { return a && isDeviceExecutor(a->actionExecutor); });
}

std::int64_t JVSceneLists::autoDeviceCount(const JarvoSmartSceneModel& scene)
{
    return sceneDeviceCount(scene)
        + std::count_if(scene.conditions.begin(), scene.conditions.end(),
            [](const auto& c) { return c && isDeviceCondition(c->entityType); });
}

std::string JVSceneLists::cardColor(const JarvoSmartSceneModel& scene)
{
    return scene.displayColor.empty() ? "63A993" : scene.displayColor;
}

std::vector<JVSceneLists::SlotEntry> JVSceneLists::logicStrip(std::size_t conditions, std::size_t actions)
{
    constexpr std::size_t kSlots = 4;
    // One condition and two actions give condition 0, arrow, action 0, action 1. Four or more
    // conditions fill the strip and leave no arrow.
    std::size_t c = std::min(conditions, kSlots);
    std::size_t f = std::min(actions, kSlots);
    std::vector<SlotEntry> slots;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (i < c)
            slots.push_back({ Slot::Condition, i });
        else if (i == c)
            slots.push_back({ Slot::Arrow, 0 });
        else if (i <= c + f)
            slots.push_back({ Slot::Action, i - c - 1 });
        else
            slots.push_back({ Slot::Empty, 0 });
    }
    return slots;
}
