// What a camera failure says to the user: for every step of the camera
// object, a sentence of the app's tables in English and in Chinese, never
// the lookup key.

#include <gtest/gtest.h>

#include "platform/foundation/NSLocale.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "tests/support/AppResources.h"

TEST(CameraErrorText, EveryStepsFailureReadsAsASentenceInBothLanguages)
{
    std::map<int, std::string> english;
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        testsupport::ScopedAppResources resources;
        for (int step = 1; step <= 15; ++step) {
            NSError error = JarvoSmartCamera::errorOfStep(JarvoSmartCameraErrorStep(step), -3);
            const std::string text = error.localizedDescription();
            EXPECT_FALSE(text.empty()) << step;
            EXPECT_EQ(text.find("ipc_"), std::string::npos) << step << ": " << text;
            EXPECT_EQ(error.code(), -3);
            if (std::string(language) == "en")
                english[step] = text;
            else
                EXPECT_NE(text, english[step]) << step << " has no Chinese text";
        }
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}
