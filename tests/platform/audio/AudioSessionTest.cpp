// The process's audio session: categories take only their own options, the
// speaker override holds only for play-and-record and goes with a new
// category, and going inactive with "notify others" tells the process's
// other listeners, once, that they may play on.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AVAudioSession.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Dispatch.h"

namespace {

// The session is one object for the whole process, so it is reset before and after each test;
// otherwise a category, mode or active state would leak into the next one. Interruption notices
// are collected in heard, and tests drain the run loop before they look at it.
struct AudioSessionTest : ::testing::Test {
    AVAudioSession& session = AVAudioSession::sharedInstance();
    // A token for the observer's identity: registration takes the shared pointer, removal its raw
    // address. The number in it means nothing.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<Value> heard;

    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        session.reset();
        NSNotificationCenter::defaultCenter().addObserver(owner, kJVAudioSessionInterruptionNotificationName,
            [this](const NSNotification& note) { heard.push_back(note.userInfo); });
    }
    void TearDown() override
    {
        // The observer goes first because its block captures this fixture, which is about to be
        // destroyed. Draining the run loop then keeps work queued by this test from running during
        // the next.
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        NSRunLoop::runUntilIdle();
        session.reset();
    }
};

} // namespace

TEST_F(AudioSessionTest, ACategoryTakesOnlyTheOptionsThatBelongToIt)
{
    EXPECT_EQ(session.category(), AVAudioSessionCategory::SoloAmbient) << "as at launch";
    EXPECT_FALSE(session.isActive());
    // The rows pair an option with a category that takes it and one that refuses it:
    // DefaultToSpeaker passes with PlayAndRecord but not with Playback, AllowBluetooth with Record
    // but not with Playback, MixWithOthers with Playback but not with Record.
    struct Case {
        AVAudioSessionCategory category;
        AVAudioSessionCategoryOptions options;
        bool taken;
    } cases[] = {
        { AVAudioSessionCategory::PlayAndRecord,
            AVAudioSessionCategoryOptionAllowBluetooth | AVAudioSessionCategoryOptionDefaultToSpeaker, true },
        { AVAudioSessionCategory::Playback, AVAudioSessionCategoryOptionDefaultToSpeaker, false },
        { AVAudioSessionCategory::Record, AVAudioSessionCategoryOptionAllowBluetooth, true },
        { AVAudioSessionCategory::Playback, AVAudioSessionCategoryOptionAllowBluetooth, false },
        { AVAudioSessionCategory::Playback, AVAudioSessionCategoryOptionMixWithOthers | AVAudioSessionCategoryOptionDuckOthers, true },
        { AVAudioSessionCategory::Record, AVAudioSessionCategoryOptionMixWithOthers, false },
        { AVAudioSessionCategory::SoloAmbient, AVAudioSessionCategoryOptionDuckOthers, false },
        { AVAudioSessionCategory::Ambient, 0x400, false },
    };
    for (const auto& c : cases) {
        // Starting each row from SoloAmbient without options is what lets a refused row prove that
        // nothing changed: exactly those values must still be there.
        session.reset();
        auto done = session.setCategory_withOptions(c.category, c.options);
        EXPECT_EQ(done.has_value(), c.taken) << int(c.category) << " " << c.options;
        if (c.taken) {
            EXPECT_EQ(session.category(), c.category);
            EXPECT_EQ(session.categoryOptions(), c.options);
        } else {
            EXPECT_EQ(done.error().domain(), kAVAudioSessionErrorDomain);
            EXPECT_EQ(done.error().code(), kAVAudioSessionErrorCodeBadParam);
            EXPECT_EQ(session.category(), AVAudioSessionCategory::SoloAmbient) << "a refusal changes nothing";
            EXPECT_EQ(session.categoryOptions(), 0u);
        }
    }
    // The last row was refused, so the session is still SoloAmbient here; setting this mode does
    // not depend on a recording category.
    ASSERT_TRUE(session.setMode(AVAudioSessionMode::VoiceChat));
    EXPECT_EQ(session.mode(), AVAudioSessionMode::VoiceChat);
}

TEST_F(AudioSessionTest, TheSpeakerOverrideHoldsOnlyForPlayAndRecordAndGoesWithANewCategory)
{
    ASSERT_TRUE(session.setCategory_withOptions(AVAudioSessionCategory::Playback));
    // The result and the stored override are checked separately, since a refused call must not
    // leave Speaker behind.
    EXPECT_FALSE(session.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker));
    EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::None);

    ASSERT_TRUE(session.setCategory_withOptions(AVAudioSessionCategory::PlayAndRecord));
    ASSERT_TRUE(session.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker));
    EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::Speaker);
    ASSERT_TRUE(session.setCategory_withOptions(AVAudioSessionCategory::PlayAndRecord,
        AVAudioSessionCategoryOptionAllowBluetooth));
    EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::Speaker) << "new options, the same category";
    ASSERT_TRUE(session.setCategory_withOptions(AVAudioSessionCategory::Record));
    EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::None) << "a new category routes afresh";
    ASSERT_TRUE(session.setCategory_withOptions(AVAudioSessionCategory::PlayAndRecord));
    // The step through Record cleared the override, so Speaker has to be set again before None can
    // be shown to undo it.
    ASSERT_TRUE(session.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker));
    ASSERT_TRUE(session.overrideOutputAudioPort(AVAudioSessionPortOverride::None));
    EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::None);
}

TEST_F(AudioSessionTest, GoingInactiveWithNotifyOthersTellsTheOtherListenersTheyMayPlayOn)
{
    // A notice needs both conditions: the session was active, and the option was given. Either one
    // alone sends nothing. Deactivating a session that is already inactive still succeeds, as the
    // third row shows.
    struct Case {
        bool activeBefore;
        AVAudioSessionSetActiveOptions options;
        bool told;
    } cases[] = {
        { true, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation, true },
        { true, 0, false },
        { false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation, false },
    };
    for (const auto& c : cases) {
        // The list lives as long as the fixture, so it is emptied to make the count below belong
        // to one row.
        heard.clear();
        ASSERT_TRUE(session.setActive(c.activeBefore));
        // An empty list proves something only after the loop has run dry; before that, a notice
        // might merely not have arrived yet.
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(heard.empty()) << "becoming active interrupts no one here";
        ASSERT_TRUE(session.setActive(false, c.options));
        EXPECT_FALSE(session.isActive());
        NSRunLoop::runUntilIdle();
        // Expecting exactly one notice also rules out a second for the same deactivation. It has
        // to be an ASSERT, because heard[0] is read below.
        ASSERT_EQ(heard.size(), c.told ? 1u : 0u) << c.activeBefore << " " << c.options;
        if (c.told) {
            EXPECT_EQ(jv_audioInterruptionType(heard[0]), kJVAudioSessionInterruptionTypeEnded);
            // The type says only that the interruption is over; permission to play on travels in
            // this separate option of the same user info.
            EXPECT_EQ(heard[0][kJVAudioSessionInterruptionOptionKey].intValue(), kJVAudioSessionInterruptionOptionShouldResume);
        }
    }
}
