// Every camera text the app ships in English has its Chinese entry, with
// the same placeholders, so a Chinese user never meets an English line (the
// loader falls back to English without a word) or a value formatted into
// the wrong place; and the texts built from a camera's values and errors
// are words, never a key the table lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/StringsFile.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "tests/support/AppResources.h"
#include "tests/support/TextKeyCoverage.h"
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

// Whatever family a key is of: the camera pages, the alarm media viewer,
// the camera kit and the camera views.
TEST(CameraTextsTranslated, EveryKeyTheCameraCodeNamesIsInBothTables)
{
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        std::string missing;
        for (const char* folder : { "features/camera", "sdk/camera", "uikit/camera" })
            for (const auto& key : testsupport::keysMissingFrom(language, folder))
                missing += key + " ";
        EXPECT_EQ(missing, "");
    }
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

TEST(CameraTextsTranslated, ValueTextsAndCameraErrorsReadAsWordsInBothLanguages)
{
    using L = JarvoSmartCameraLocalizable;
    auto looksLikeKey = [](const std::string& text) {
        return text.empty() || text.starts_with("ipc_") || text.starts_with("pps_");
    };
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        testsupport::ScopedAppResources resources;
        std::vector<std::string> texts = L::textsForCameraFlipModeArray(
            { "flip_none", "flip_horizontal_mirror", "flip_vertical_mirror", "flip_rotate_180" });
        for (const auto& list : { L::textsForPirModeRange({ "0", "1", "2", "3", "4" }), L::textsForAntiFlickerRange({ "0", "1", "2" }),
                 L::textsForRecordModeRange({ "1", "2" }), L::textsForVideoLayoutModeArray({ "0", "1", "2" }),
                 L::textsForCameraWorkModeArray({ "0", "1" }) })
            texts.insert(texts.end(), list.begin(), list.end());
        using S = JarvoSmartCameraErrorStep;
        for (S step : { S::Connect, S::ConnectCheck, S::Preview, S::Playback, S::PausePlayback, S::ResumePlayback, S::Mute,
                 S::Talk, S::Record, S::SetDefinition, S::RecordDays, S::TimeSlices })
            texts.push_back(JarvoSmartCamera::errorOfStep(step, -1).message());
        for (const auto& text : texts)
            EXPECT_FALSE(looksLikeKey(text)) << text;
        EXPECT_NE(L::textForCameraFlipMode("flip_horizontal_mirror"), L::textForCameraFlipMode("flip_vertical_mirror"));
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}
