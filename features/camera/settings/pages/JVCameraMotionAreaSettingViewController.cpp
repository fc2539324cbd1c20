/*
 * Shows a still picture in landscape with an adjustable crop area and turns that area into the
 * region stored at kRegionDp. Loading the page turns the device first, then builds the views from
 * the turned screen's size, then queues the placing of the stored region on the crop view. Save
 * reads the crop frame back and writes it, and the page closes from the write's callback. Cancel
 * closes without writing. Both ways out go through close(), which restores portrait.
 */
#include "features/camera/settings/pages/JVCameraMotionAreaSettingViewController.h"

#include "features/camera/settings/crop/TKImageView.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraMotionAreaSettingViewController);

namespace {
using AreaPage = JVCameraMotionAreaSettingViewController;
// Held as a double, which keeps 0xFF3B30 exact, and cast back to 32 bits where the colour is
// built.
constexpr double kRed = 0xFF3B30;

void forceOrientation(long orientation)
{
    // Passing through 0 first makes the second set a real change even when the device already
    // reports the wanted orientation.
    UIDevice::currentDevice()->setOrientation(0);
    UIDevice::currentDevice()->setOrientation(orientation);
}
} // namespace

void AreaPage::landscapAction()
{
    forceOrientation(long(UIInterfaceOrientation::LandscapeRight));
}

void AreaPage::portraitAction()
{
    forceOrientation(long(UIInterfaceOrientation::Portrait));
}

std::shared_ptr<AreaPage> AreaPage::initWithImage(UIImagePtr image)
{
    // The image is only kept here; it reaches the crop view once the view loads.
    auto page = std::make_shared<AreaPage>();
    page->m_image = std::move(image);
    return page;
}

void AreaPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    tableView()->setHidden(true);
    view()->setBackgroundColor(JV_HexColor(0x20222A));
    setJv_topBarHidden(*this, true);
    setJv_topBarStatusBarHidden(*this, true);
    // Must come before setUpUI, which reads the screen width and height once and fixes every frame
    // from them.
    landscapAction();
    setUpUI();
}

void AreaPage::setUpUI()
{
    double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    auto tips = std::make_shared<UILabel>();
    tips->setText(jv_localized("ipc_alarm_region_settings_tips"));
    tips->setTextColor(UIColor::whiteColor());
    tips->setFont(UIFont::systemFontOfSize(14));
    tips->setTextAlignment(NSTextAlignment::Center);
    tips->setFrame(CGRect::make(0, 15, W, 20));
    view()->addSubview(tips);
    // Captures by reference are enough, as the helper is called only inside this method. The
    // action is copied into the tap handler, which outlives the call.
    auto button = [&](const char* key, UIColorPtr color, double x, void (AreaPage::*action)()) {
        auto b = std::make_shared<UIButton>();
        b->setTitle(jv_localized(key), UIControlStateNormal);
        b->setTitleColor(std::move(color), UIControlStateNormal);
        b->setFrame(CGRect::make(x, H - 10 - 23, 70, 23));
        b->addTarget(weakFromThis<AreaPage>().lock(), [action](AreaPage& p, UIControl&) { (p.*action)(); },
            UIControlEventTouchUpInside);
        view()->addSubview(b);
    };
    button("ipc_confirm_cancel", UIColor::grayColor(), W / 3 - 20, &AreaPage::cancelBtnClicked);
    // Mirrors the cancel button: on a screen 810 wide, cancel starts at 250 and save at 490,
    // leaving 250 free on either side.
    button("ipc_confirm_save", UIColor::whiteColor(), W - (W / 3 - 20) - 70, &AreaPage::confirmBtnClicked);
    setUpTKImageView();
}

void AreaPage::setUpTKImageView()
{
    m_crop = TKImageView::make();
    double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    // Leaves 49 above for the tips and 48 below for the buttons, then widens to 16:9. A height of
    // 375 gives 278 by about 494.
    double height = H - 49 - 48, width = height * 16 / 9;
    m_crop->setFrame(CGRect::make((W - width) / 2, 49, width, height));
    view()->addSubview(m_crop);
    m_crop->setToCropImage(m_image);
    UIColorPtr red = JV_HexColor(std::uint32_t(kRed));
    m_crop->setCropAreaCornerLineColor(red);
    m_crop->setCropAreaBorderLineColor(red);
    m_crop->setCropAreaMidLineColor(red);
    m_crop->setNeedScaleCrop(true);
    m_crop->setShowInsideCropButton(false);
    m_crop->setBtnCropWH(100);
    m_crop->setCropAreaCornerWidth(44);
    m_crop->setCropAreaCornerHeight(44);
    m_crop->layoutIfNeeded();
    handleCropViewFrame();
}

JarvoSmartCameraMotionRegion AreaPage::getMotionArea()
{
    return JarvoSmartCameraMotionRegion::parse(jv_string(dpManager()->valueForDP(kRegionDp)).value_or(""));
}

void AreaPage::handleCropViewFrame()
{
    // Read before the hop to the main queue and captured by value, so the block places the region
    // as it was at this call.
    auto region = getMotionArea();
    // After the crop view's own layout has settled.
    DispatchQueue::main()->async([weak = weakFromThis<AreaPage>(), region] {
        auto self = weak.lock();
        if (!self || !self->m_crop)
            return;
        CGSize c = self->m_crop->bounds().size;
        // Percentages become points of the crop view: in a view 400 by 200, the region 25, 10, 50,
        // 40 becomes 100, 20, 200, 80.
        CGRect area = CGRect::make(double(region.x) * c.width / 100, double(region.y) * c.height / 100,
            double(region.xlen) * c.width / 100, double(region.ylen) * c.height / 100);
        // A zero region stands for nothing stored, so the whole picture is marked.
        if (region.isZero())
            area = CGRect::make(0, 0, c.width, c.height);
        self->m_crop->resetCropViewFrame(area);
        self->m_crop->resetCornersOnCropAreaFrameChanged();
    });
}

void AreaPage::close()
{
    portraitAction();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(false);
}

void AreaPage::confirmBtnClicked()
{
    CGRect frame = m_crop->currentCropFrame();
    // The casts cut off fractions: 33.9 is stored as 33.
    JarvoSmartCameraMotionRegion region { std::int64_t(frame.origin.x), std::int64_t(frame.origin.y),
        std::int64_t(frame.size.width), std::int64_t(frame.size.height) };
    // Nothing is written and the page stays open, since a zero region would be read back as the
    // whole picture.
    if (region.isZero())
        return;
    JarvoSmartCameraPageWrite::write<AreaPage>(*this, Value(region.text()), kRegionDp, [](AreaPage& self, const Value&) { self.close(); });
}

void AreaPage::cancelBtnClicked() { close(); }
