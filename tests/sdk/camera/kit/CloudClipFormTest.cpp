// The clip form a message's clip travels in: camsim's sound-only clip
// opens as sound alone, and a clip whose header and records disagree is
// refused whole.

#include <gtest/gtest.h>

#include "sdk/camera/framework/JVCloudClip.h"
#include "tools/camsim/CamSimClip.h"

namespace {

constexpr std::uint64_t kStart = 1797796800000;

Bytes soundClip() { return CamSimClip::record({ .name = "Porch", .startMs = kStart, .endMs = kStart + 1000 }); }

} // namespace

TEST(CloudClipForm, CamsimsSoundClipOpensAsFiftyPacketsAndNoPicture)
{
    auto clip = JVCloudClip::parse(soundClip());
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->hasVideo());
    EXPECT_EQ(clip->width, 0);
    EXPECT_EQ(clip->fps, 0);
    ASSERT_EQ(clip->units.size(), 50u);
    for (std::size_t i = 0; i < clip->units.size(); ++i) {
        EXPECT_TRUE(clip->units[i].audio);
        EXPECT_FALSE(clip->units[i].keyFrame);
        EXPECT_EQ(clip->units[i].timeMs, kStart + 20 * i);
    }
}

TEST(CloudClipForm, AHeaderThatDisagreesWithItsRecordsIsRefused)
{
    Bytes picture = CamSimClip::film({ .name = "Porch", .startMs = kStart, .endMs = kStart + 1000 });
    ASSERT_TRUE(JVCloudClip::parse(picture) && JVCloudClip::parse(picture)->hasVideo());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes sized = soundClip();
    sized[6] = 1, sized[8] = 1, sized[9] = 5; // 256 x 256 at 5 fps, yet sound alone
    Bytes unsized = picture;
    std::fill(unsized.begin() + 5, unsized.begin() + 10, 0); // pictures without a size
    Bytes soundFirst = soundClip();
    soundFirst[10 + 8] = 0; // a picture record among the sound
    Bytes cut = soundClip();
    cut.pop_back();
    for (const auto& c : { Case { "sized sound", sized }, Case { "unsized pictures", unsized },
             Case { "a picture in a sound clip", soundFirst }, Case { "cut", cut } })
        EXPECT_FALSE(JVCloudClip::parse(c.bytes)) << c.what;
}
