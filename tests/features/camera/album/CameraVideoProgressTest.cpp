// The album player's progress row: the elapsed and total times beside the
// slider never run over it, however long the clip's time reads.

#include <gtest/gtest.h>

#include "features/camera/album/preview/JVCameraVideoProgress.h"
#include "platform/uikit/view/UIScreen.h"

TEST(CameraVideoProgress, TheTimesSitBesideTheSliderWholeAtAnyLength)
{
    UIScreen::mainScreen()->setScale(1);
    const std::pair<const char*, const char*> cases[] = {
        { "00:00", "00:04" },
        { "12:34", "59:59" },
        { "0:59:59", "1:02:03" },
        { "00:00", "12:03:04" },
    };
    for (const auto& [elapsed, length] : cases) {
        SCOPED_TRACE(std::string(elapsed) + " / " + length);
        auto row = std::make_shared<JVCameraVideoProgress>();
        row->setFrame({ 0, 0, 300, 30 });
        row->setLeftString(elapsed);
        row->setRightString(length);
        row->layoutIfNeeded();
        for (const auto& label : { row->leftLabel(), row->rightLabel() })
            EXPECT_GE(label->frame().size.width, label->sizeThatFits({ 1000, 30 }).width) << label->text();
        EXPECT_LE(row->leftLabel()->frame().maxX(), row->slider()->frame().minX());
        EXPECT_LE(row->slider()->frame().maxX(), row->rightLabel()->frame().minX());
        EXPECT_DOUBLE_EQ(row->rightLabel()->frame().maxX(), 300);
        EXPECT_GT(row->slider()->frame().size.width, 150) << "the track keeps most of the row";
    }
}
