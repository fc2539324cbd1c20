// What a camera failure says to the user: for every step of the camera
// object, a sentence of the app's tables in English and in Chinese, never
// the lookup key; the same for the answers no camera gave (a request
// replaced, stopped, cut off by a lost link, ...) and the cloud player's.

#include <gtest/gtest.h>

#include "platform/foundation/NSLocale.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudVideoPlayer.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"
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

TEST(CameraErrorText, EveryReasonNoCameraGaveReadsInTheUsersLanguageUnderItsOwnCode)
{
    using P = JarvoSmartCameraPending;
    struct Case {
        long code;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        { P::kSuperseded, "A newer request took its place", "已被新的请求取代" },
        { P::kStopped, "The request was stopped", "请求已停止" },
        { P::kDisconnected, "The camera is disconnected", "摄像机已断开连接" },
        { P::kUnsupported, "This camera does not support it", "该摄像机不支持此功能" },
        { P::kNotInThisMode, "This is not available in the current view", "当前画面下无法使用此功能" },
        { P::kIncompleteSlice, "The recording has no start or no end", "该录像缺少开始或结束时间" },
        { P::kNotPaused, "The playback is not paused", "回放未暂停" },
        { P::kOtherRecording, "Another recording is already running", "已有另一段录制正在进行" },
    };
    for (const bool chinese : { false, true }) {
        NSLocale::setPreferredLanguages(std::vector<std::string> { chinese ? "zh-Hans" : "en" });
        testsupport::ScopedAppResources resources;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.code << (chinese ? " zh-Hans" : " en"));
            const NSError error = P::reasonError(c.code);
            EXPECT_EQ(error.domain(), JarvoSmartCameraErrorDomain);
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.localizedDescription(), chinese ? c.chinese : c.english);
        }
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}

TEST(CameraErrorText, TheCloudPlayersSoundSwitchFailsInTheUsersLanguageOnceItIsDestroyed)
{
    auto player = JarvoSmartCloudVideoPlayer::initWithDeviceId("text_cam");
    player->destroy();
    for (const bool chinese : { false, true }) {
        SCOPED_TRACE(chinese ? "zh-Hans" : "en");
        NSLocale::setPreferredLanguages(std::vector<std::string> { chinese ? "zh-Hans" : "en" });
        testsupport::ScopedAppResources resources;
        std::optional<NSError> error;
        player->enableMute(true, [] { ADD_FAILURE() << "no camera to mute"; }, [&](const NSError& e) { error = e; });
        ASSERT_TRUE(error.has_value()) << "answered at once";
        EXPECT_EQ(error->domain(), JarvoSmartCameraErrorDomain);
        EXPECT_EQ(error->code(), -1);
        EXPECT_EQ(error->localizedDescription(), chinese ? "声音切换失败" : "failed");
    }
    NSLocale::setPreferredLanguages(std::nullopt);
}
