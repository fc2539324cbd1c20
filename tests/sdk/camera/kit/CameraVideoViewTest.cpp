// The camera object's video view: it keeps one renderer at its own bounds,
// gives it its fill mode and passes the renderer's operations on.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/camera/JarvoSmartVideoView.h"

namespace {

class FakeRenderer : public UIView, public JarvoSmartVideoViewType {
public:
    float scaled { 1 };
    CGPoint offset { 0, 0 };
    int clears { 0 };
    bool fill { false };
    UIImagePtr picture;
    void jarvo_setScaled(float s) override { scaled = s; }
    void jarvo_setOffset(CGPoint o) override { offset = o; }
    void jarvo_clear() override { ++clears; }
    UIImagePtr screenshot() override { return picture; }
    bool scaleToFill() const override { return fill; }
    void setScaleToFill(bool f) override { fill = f; }
};

std::shared_ptr<JarvoSmartVideoView> container(CGRect frame)
{
    auto view = std::make_shared<JarvoSmartVideoView>();
    view->setFrame(frame);
    return view;
}

TEST(CameraVideoView, TheRendererJoinsOnTheMainQueueAtTheContainersSizeAndFollowsIt)
{
    auto view = container({ 0, 0, 320, 180 });
    auto renderer = std::make_shared<FakeRenderer>();
    view->setRenderView(renderer);
    EXPECT_EQ(view->renderView(), renderer);
    EXPECT_TRUE(view->subviews().empty()) << "it joins on the main queue's next turn";
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(renderer->frame().size.width, 320);
    EXPECT_EQ(renderer->frame().size.height, 180);

    view->setFrame({ 0, 0, 640, 480 });
    view->layoutSubviews();
    EXPECT_EQ(renderer->frame().size.width, 640);
    EXPECT_EQ(renderer->frame().size.height, 480);
}

TEST(CameraVideoView, AReplacedRendererLeavesAndOneReplacedBeforeItsTurnNeverJoins)
{
    auto view = container({ 0, 0, 320, 180 });
    auto first = std::make_shared<FakeRenderer>();
    view->setRenderView(first);
    NSRunLoop::runUntilIdle();
    auto second = std::make_shared<FakeRenderer>();
    auto third = std::make_shared<FakeRenderer>();
    view->setRenderView(second);
    view->setRenderView(third);
    EXPECT_FALSE(first->superview()) << "the old implementation's picture leaves at once";
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->subviews()[0], third);
    EXPECT_FALSE(second->superview());

    view->setRenderView(nullptr);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_FALSE(view->screenshot()) << "no renderer, no picture";
    view->jarvo_clear(); // nothing to pass it to: no crash
}

TEST(CameraVideoView, TheFillModeIsKeptForTheNextRendererAndOperationsPassOn)
{
    auto view = container({ 0, 0, 320, 180 });
    view->setScaleToFill(true);
    auto renderer = std::make_shared<FakeRenderer>();
    view->setRenderView(renderer);
    EXPECT_TRUE(renderer->fill) << "a renderer set later takes the container's mode";
    view->setScaleToFill(false);
    EXPECT_FALSE(renderer->fill);
    EXPECT_FALSE(view->scaleToFill());

    view->jarvo_setScaled(2.5f);
    view->jarvo_setOffset({ 12, -7 });
    view->jarvo_clear();
    renderer->picture = UIImage::imageWithPixels(2, 2, std::vector<std::uint32_t>(4, 0xffff0000));
    EXPECT_EQ(renderer->scaled, 2.5f);
    EXPECT_EQ(renderer->offset.x, 12);
    EXPECT_EQ(renderer->offset.y, -7);
    EXPECT_EQ(renderer->clears, 1);
    EXPECT_EQ(view->screenshot(), renderer->picture);
}

} // namespace
