// The picture-flip setting's values read as words in English and in
// Chinese, never as their lookup keys.

#include <gtest/gtest.h>

#include <map>

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "platform/foundation/NSLocale.h"
#include "tests/support/AppResources.h"

// Reads each flip mode's text under English and then Simplified Chinese, and checks that no text
// contains an "ipc_" lookup key and that the two languages differ. The English texts go into a map
// during the first pass and are compared in the second, so "en" has to stay first in the language
// list.
TEST(CameraFlipTexts, EachFlipModeReadsAsWordsInBothLanguages)
{
    std::map<std::string, std::string> english;
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        testsupport::ScopedAppResources resources;
        for (const char* mode : { "flip_horizontal_mirror", "flip_vertical_mirror", "flip_rotate_180" }) {
            std::string text = JarvoSmartCameraLocalizable::textForCameraFlipMode(mode);
            EXPECT_EQ(text.find("ipc_"), std::string::npos) << mode << ": " << text;
            if (std::string(language) == "en")
                english[mode] = text;
            else
                EXPECT_NE(text, english[mode]) << mode << " has no Chinese text";
        }
    }
    // The preferred languages are static state, so the override is cleared for tests that run
    // later in the same process.
    NSLocale::setPreferredLanguages(std::nullopt);
}
