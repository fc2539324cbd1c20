// The album player's progress row: the elapsed and total times beside the
// slider never run over it, however long the clip's time reads; a tap on
// the track away from the thumb seeks to where it landed.

#include <gtest/gtest.h>

#include "features/camera/album/preview/JVCameraVideoProgress.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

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

TEST(CameraVideoProgress, ATapOnTheTrackSeeksToWhereItLanded)
{
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto row = std::make_shared<JVCameraVideoProgress>();
    row->setFrame({ 20, 500, 335, 40 });
    row->setLeftString("00:00");
    row->setRightString("01:15");
    window->addSubview(row);
    window->layoutIfNeeded();
    std::vector<float> sought;
    row->valueChanged = [&](float value) { sought.push_back(value); };
    CGRect track = row->slider()->frame();
    for (double at : { 0.75, 0.25, 1.0 }) {
        sought.clear();
        CGPoint local { track.minX() + track.size.width * std::min(at, 0.999), track.midY() };
        ASSERT_TRUE(UITestDriver::tapView(*row, local)) << at;
        NSRunLoop::runUntilIdle();
        ASSERT_FALSE(sought.empty()) << at << ": the tap seeks";
        // The thumb's centre lands under the finger: off by at most its half width.
        EXPECT_NEAR(sought.back(), at, 0.05) << at;
        EXPECT_EQ(row->value(), sought.back()) << at;
    }
    row->removeFromSuperview();
    window.reset();
    NSRunLoop::runUntilIdle();
}
