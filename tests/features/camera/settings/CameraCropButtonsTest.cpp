// The crop view's own OK and cancel buttons: off by default, made and
// placed once switched on, and their taps reaching the delegate, OK with
// the area cut out of the picture.

#include <gtest/gtest.h>

#include <cmath>

#include "features/camera/settings/crop/TKImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "tests/support/AppResources.h"

namespace {

class CropListener : public TKImageViewDelegate {
public:
    void TKImageViewFinish(const UIImagePtr& cropped) override { finished.push_back(cropped); }
    void TKImageViewCancel() override { ++cancelled; }
    std::vector<UIImagePtr> finished;
    int cancelled { 0 };
};

} // namespace

TEST(TKImageViewButtons, TheButtonsComeWhenAskedForAndTellTheDelegate)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto crop = TKImageView::make();
    crop->setFrame(CGRect::make(0, 0, 320, 180));
    // A 160 x 90 still at scale 1: the picture shows at twice its size.
    crop->setToCropImage(UIImage::imageWithColor(UIColor::redColor(), { 160, 90 }));
    crop->layoutSubviews();
    EXPECT_FALSE(crop->btnOK()) << "off by default";
    auto listener = std::make_shared<CropListener>();
    crop->setDelegate(listener);
    crop->setBtnCropWH(30);
    crop->setShowInsideCropButton(true);
    ASSERT_TRUE(crop->btnOK());
    ASSERT_TRUE(crop->btnCancel());
    EXPECT_TRUE(crop->btnOK()->backgroundImageForState(UIControlStateNormal)) << "the tick picture";
    EXPECT_EQ(crop->btnCancel()->frame(), crop->geometry().cancelButtonFrame(30));
    EXPECT_EQ(crop->btnOK()->frame(), crop->geometry().okButtonFrame(30));
    EXPECT_EQ(crop->btnOK()->superview().get(), static_cast<UIView*>(crop->imageView().get()));

    crop->btnCancel()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(listener->cancelled, 1);
    EXPECT_TRUE(listener->finished.empty());
    crop->btnOK()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(listener->finished.size(), 1u);
    ASSERT_TRUE(listener->finished[0]);
    // The area inside its 2-point border, in the still's own pixels (half the shown size).
    const CGRect& area = crop->geometry().area;
    EXPECT_EQ(listener->finished[0]->pixelWidth(), int(std::lround((area.size.width - 4) / 2)));
    EXPECT_EQ(listener->finished[0]->pixelHeight(), int(std::lround((area.size.height - 4) / 2)));

    // A view without a delegate ignores the taps.
    listener.reset();
    crop->btnOK()->sendActionsForControlEvents(UIControlEventTouchUpInside);
}
