// The playing pages' lifecycle observers: the background and foreground,
// and the audio session's interruptions by their type (began as the
// background, ended as the foreground, anything else nothing); none heard
// once stopped.

#include <gtest/gtest.h>

#include <thread>

#include "features/camera/panel/JVCameraPageHelpers.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/uikit/app/UIApplication.h"

TEST(CameraAppLifecycle, TheBackgroundForegroundAndInterruptionsReachThePage)
{
    // Work for the main queue is run by this thread later in the test, so it has to be the main
    // one before anything is observed.
    NSRunLoop::adoptCurrentThreadAsMain();
    auto owner = std::make_shared<NSObject>();
    std::vector<std::string> heard;
    JVCameraAppLifecycle lifecycle;
    // The callbacks write to `heard` by reference; it is declared before `lifecycle` and therefore
    // outlives it.
    lifecycle.observe(owner, [&] { heard.push_back("background"); }, [&] { heard.push_back("foreground"); });
    auto interruption = [](Value info) {
        NSNotificationCenter::defaultCenter().post(kJVAudioSessionInterruptionNotificationName, nullptr, info);
    };
    // Type 1 is heard as the background and 0 as the foreground. The text "1" is not read as the
    // number, and it, an unknown type and a missing one are all ignored.
    struct Case {
        std::function<void()> post;
        std::vector<std::string> expected;
    } cases[] = {
        { [] { NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification); }, { "background" } },
        { [] { NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification); }, { "foreground" } },
        { [&] { interruption(Value::dict({ { kJVAudioSessionInterruptionTypeKey, 1 } })); }, { "background" } },
        { [&] { interruption(Value::dict({ { kJVAudioSessionInterruptionTypeKey, 0 } })); }, { "foreground" } },
        { [&] { interruption(Value::dict({ { kJVAudioSessionInterruptionTypeKey, 2 } })); }, {} },
        { [&] { interruption(Value::dict({ { kJVAudioSessionInterruptionTypeKey, "1" } })); }, {} },
        { [&] { interruption(Value::dict()); }, {} },
    };
    int i = 0;
    for (const auto& c : cases) {
        heard.clear();
        c.post();
        EXPECT_EQ(heard, c.expected) << "case " << i++;
    }
    // Posted from another thread, the notice arrives on the main queue.
    heard.clear();
    // The join makes sure the notice has been posted before the check, so an empty list means it
    // is waiting for the main queue and not that the thread was late.
    std::thread([] { JVPostAudioSessionInterruption(kJVAudioSessionInterruptionTypeBegan); }).join();
    EXPECT_TRUE(heard.empty());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string> { "background" }));

    // Posts from this thread were heard at once in the cases above, so nothing heard after
    // stopping needs no further run of the loop to be certain.
    lifecycle.stop();
    heard.clear();
    interruption(Value::dict({ { kJVAudioSessionInterruptionTypeKey, 1 } }));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(heard.empty());
}
