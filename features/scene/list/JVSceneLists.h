#pragma once
// The scene tab's two pages as data: which records go to the tap-to-run
// page and which to the automation page, the sections each page shows,
// the card sizes and what a card counts. One rule splits the pages and
// also picks the page a new rule lands on: a rule without conditions, or
// with the tap-to-run condition, is a tap-to-run scene
// (JarvoSmartSceneModel::isManualScene); templates go to their page by
// their mark (1 tap-to-run, 2 automation).
//
//   auto pages = JVSceneLists::split(scenes);
//   auto plan = JVSceneLists::sections(pages.scenes, true);
//   auto size = JVSceneLists::sceneCardSize(375);     // 166 x 109
//
// Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneLists {

using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;

struct Pages {
    SceneList scenes;
    SceneList automations;
};
Pages split(const SceneList& all);
bool belongsToScenePage(const JarvoSmartSceneModel& scene);

// What one page shows: its own rules (or one empty-state cell), then the
// collected templates, then the recommended ones, each section only when
// it has rows.
struct Sections {
    SceneList own;
    SceneList collected;
    SceneList recommended;
    std::size_t sectionCount() const { return 1 + (collected.empty() ? 0 : 1) + (recommended.empty() ? 0 : 1); }
    bool showsEmptyCell() const { return own.empty(); }
    // The rule or template at a section's row as the page draws it; none
    // past the rows (the own section's empty-state cell included).
    std::shared_ptr<JarvoSmartSceneModel> entry(std::size_t section, std::size_t row) const;
};
// `scenePage`: the tap-to-run page (templates marked 1), else the
// automation page (templates marked 2).
Sections sections(const SceneList& pageItems, bool scenePage);

struct Size {
    double width { 0 }, height { 0 };
};
Size sceneCardSize(double screenWidth);
Size autoCardSize(double screenWidth);
inline constexpr double kEmptyCellHeight = 317;

// Devices a card counts: device actions (and, for an automation, device
// conditions).
std::int64_t sceneDeviceCount(const JarvoSmartSceneModel& scene);
std::int64_t autoDeviceCount(const JarvoSmartSceneModel& scene);
// The card colour: the record's, or "63A993".
std::string cardColor(const JarvoSmartSceneModel& scene);

// The icon strip of an automation card: four slots.
enum class Slot { Condition, Arrow, Action, Empty };
struct SlotEntry {
    Slot kind { Slot::Empty };
    // The condition's or action's index.
    std::size_t index { 0 };
};
std::vector<SlotEntry> logicStrip(std::size_t conditions, std::size_t actions);

} // namespace JVSceneLists
