// The camera kit's helpers: digests, the clean-up that takes only the
// framework's recordings from a folder, the local wall-clock reading of an
// instant in the app's zone (across a clock change) and the byte helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AVAudioSession.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "tests/support/TestSupport.h"

TEST(CameraUtil, DigestsAreLowerCaseHexOfTheBytes)
{
    EXPECT_EQ(JVCameraUtil::md5WithData({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(JVCameraUtil::md5WithString(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(JVCameraUtil::md5WithData({ 'a', 'b', 'c' }), JVCameraUtil::md5WithString("abc"));
    EXPECT_EQ(JVCameraUtil::md5WithString("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CameraUtil, TheCleanUpTakesOnlyTheFrameworksRecordings)
{
    testsupport::TempDir folder;
    namespace fs = std::filesystem;
    for (const char* name : { "jarvo_Record_1.mp4", "cam_tutk_Record.mp4", "snapshot.png", "Record.mp4", "jarvo_record.mp4" })
        testsupport::writeFile(folder.path() / name, "x");
    fs::create_directory(folder.path() / "tutk_Record_parts");
    testsupport::writeFile(folder.path() / "tutk_Record_parts" / "a", "x");
    JVCameraUtil::removeAllItemsInDirectory(folder.path().string());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "Record.mp4", "jarvo_record.mp4", "snapshot.png" }));
    JVCameraUtil::removeAllItemsInDirectory((folder.path() / "missing").string()); // nothing to do, no error
    EXPECT_EQ(JVCameraUtil::getAtCachePath("panel"), JVCameraUtil::libCachePath() + "/panel");
}

TEST(CameraUtil, AnInstantReadsAsTheWallClockOfTheAppsZoneOnEitherSideOfAClockChange)
{
    auto zone = NSTimeZone::timeZoneWithName("America/New_York");
    ASSERT_TRUE(zone);
    NSTimeZone::setDefaultTimeZone(*zone);
    struct Case {
        std::int64_t instant;
        double offset;
    } cases[] = {
        { 1704067200, -5 * 3600 }, // 2024-01-01 00:00 UTC: winter
        { 1719792000, -4 * 3600 }, // 2024-07-01 00:00 UTC: summer
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JVCameraUtil::localDateWithUnixTimeStamp(c.instant), double(c.instant) + c.offset) << c.instant;
        Value slice = JVCameraUtil::timeSlice(c.instant, c.instant + 60);
        EXPECT_EQ(slice["start"].doubleValue(), double(c.instant) + c.offset);
        EXPECT_EQ(slice["endTime"].intValue(), c.instant + 60);
    }
    EXPECT_EQ(JVCameraUtil::sharedTimeZone().name(), "America/New_York");
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}

TEST(CameraUtil, BytesTurnIntoHexAndBackAndReverse)
{
    const Bytes bytes { 0x00, 0x0f, 0xa5, 0xff };
    EXPECT_EQ(JVCameraUtil::dataChangeToString(bytes), "000fa5ff");
    EXPECT_EQ(JVCameraUtil::dataChangeToString({}), "");
    struct Case {
        const char* hex;
        Bytes bytes;
    } cases[] = {
        { "000fa5ff", bytes },
        { "00 0F A5 FF", bytes },
        { "abc", { 0xab } },
        { "zz01", { 0x00, 0x01 } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraUtil::HexStringToData(c.hex), c.bytes) << c.hex;
    EXPECT_EQ(JVCameraUtil::dataTransfromBigOrSmall(bytes), (Bytes { 0xff, 0xa5, 0x0f, 0x00 }));
}

TEST(CameraUtil, ATalksAudioSessionPlaysAndRecordsOutOfTheSpeakerAndItsEndLetsOthersPlayOn)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto& session = AVAudioSession::sharedInstance();
    session.reset();
    struct Restore {
        ~Restore() { AVAudioSession::sharedInstance().reset(); }
    } restore;
    auto owner = std::make_shared<int>(0);
    std::vector<std::int64_t> types;
    NSNotificationCenter::defaultCenter().addObserver(owner, kJVAudioSessionInterruptionNotificationName,
        [&](const NSNotification& note) { types.push_back(jv_audioInterruptionType(note.userInfo).value_or(-1)); });

    // From any earlier category, twice in a row.
    for (auto before : { AVAudioSessionCategory::SoloAmbient, AVAudioSessionCategory::Playback }) {
        ASSERT_TRUE(session.setCategory_withOptions(before));
        JVCameraUtil::activeAudioSession();
        EXPECT_EQ(session.category(), AVAudioSessionCategory::PlayAndRecord);
        EXPECT_EQ(session.categoryOptions(),
            AVAudioSessionCategoryOptionAllowBluetooth | AVAudioSessionCategoryOptionDefaultToSpeaker);
        EXPECT_EQ(session.outputPortOverride(), AVAudioSessionPortOverride::Speaker) << "out of the speaker";
        EXPECT_TRUE(session.isActive());
    }
    JVCameraUtil::unactiveAudioSession();
    EXPECT_FALSE(session.isActive());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(types, (std::vector<std::int64_t> { kJVAudioSessionInterruptionTypeEnded })) << "the others may play on";
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}
