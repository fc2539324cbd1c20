// Every camera text the app ships in English has its Chinese entry, with
// the same placeholders, so a Chinese user never meets an English line (the
// loader falls back to English without a word) or a value formatted into
// the wrong place.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "platform/foundation/StringsFile.h"
#include "tests/support/TestSupport.h"

namespace {

StringsTable appTable(const std::string& language)
{
    auto path = testsupport::sourceDir() / "app" / "bundle" / (language + ".lproj") / "Localizable.strings";
    auto table = parseStringsFile(bytesFromString(testsupport::readFile(path)));
    EXPECT_TRUE(table) << path;
    return table.value_or(StringsTable {});
}

std::vector<std::string> placeholders(const std::string& text)
{
    static const std::regex format { R"(%(\d+\$)?[@dsulf])" };
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), format); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

bool isCameraKey(const std::string& key)
{
    return key.starts_with("ipc_") || key.starts_with("pps_");
}

} // namespace

TEST(CameraTextsTranslated, EveryCameraTextHasAChineseEntryWithTheSamePlaceholders)
{
    const auto english = appTable("en");
    const auto chinese = appTable("zh-Hans");
    std::size_t cameraKeys = 0;
    for (const auto& [key, text] : english) {
        if (!isCameraKey(key))
            continue;
        ++cameraKeys;
        auto it = chinese.find(key);
        if (it == chinese.end()) {
            ADD_FAILURE() << key << " (\"" << text << "\") has no Chinese entry";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << key;
        EXPECT_EQ(placeholders(it->second), placeholders(text)) << key;
    }
    EXPECT_GT(cameraKeys, 100u) << "the English table was not read";
}

TEST(CameraTextsTranslated, SharedTextsTheCameraScreensShowHaveAChineseEntry)
{
    const auto chinese = appTable("zh-Hans");
    // Named by the settings, playback and face screens, outside the camera's own key family.
    for (const char* key : { "jv_loading", "jv_ez_select_all", "jv_keep_power_working", "room_setting",
             "device_position", "room_title", "speech_add_to_desktop", "confirm_delete", "scene_start_time",
             "scene_end_time", "open", "close" })
        EXPECT_TRUE(chinese.contains(key)) << key;
}
