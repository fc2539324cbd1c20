#include "uikit/avatar/JVSquareCropViewController.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVSquareCropViewController);

std::shared_ptr<JVSquareCropViewController> JVSquareCropViewController::initWithCroppingStyle_image(
    JVCropViewCroppingStyle style, UIImagePtr image)
{
    (void)style;
    auto cropper = std::make_shared<JVSquareCropViewController>();
    cropper->m_image = std::move(image);
    if (cropper->m_image) {
        CGSize s = cropper->m_image->size();
        double side = std::min(s.width, s.height);
        cropper->m_cropRect = CGRect::make((s.width - side) / 2, (s.height - side) / 2, side, side);
    }
    return cropper;
}

void JVSquareCropViewController::setCropRect(CGRect rect)
{
    if (!m_image)
        return;
    CGSize s = m_image->size();
    double side = std::clamp(std::min(rect.size.width, rect.size.height), 1.0, std::min(s.width, s.height));
    double x = std::clamp(rect.origin.x, 0.0, s.width - side);
    double y = std::clamp(rect.origin.y, 0.0, s.height - side);
    m_cropRect = CGRect::make(x, y, side, side);
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void JVSquareCropViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setImage(m_image);
    root->addSubview(m_imageView);
    m_box = std::make_shared<UIView>();
    m_box->setBackgroundColor(UIColor::clearColor());
    m_box->layer()->setBorderColor(UIColor::whiteColor());
    m_box->layer()->setBorderWidth(1);
    m_box->setAccessibilityIdentifier("crop_box");
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    std::weak_ptr<JVSquareCropViewController> weak = sharedFromThis<JVSquareCropViewController>();
    pan->addTarget([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self)
            return;
        auto& p = static_cast<UIPanGestureRecognizer&>(g);
        self->moveBy(p.translationInView(self->view().get()));
        p.setTranslation({ 0, 0 }, self->view().get());
    });
    m_box->addGestureRecognizer(pan);
    root->addSubview(m_box);
    auto button = [&](const std::string& title, const char* id, double x, void (JVSquareCropViewController::*action)()) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setTitle(title, UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        b->setAccessibilityIdentifier(id);
        b->setFrame(CGRect::make(x, root->bounds().height() - 60, 100, 44));
        b->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
        b->addTarget(sharedFromThis<JVSquareCropViewController>(),
            [action](JVSquareCropViewController& c, UIControl&) { (c.*action)(); }, UIControlEventTouchUpInside);
        root->addSubview(b);
    };
    button(jv_localized("jv_cancel"), "crop_cancel", 10, &JVSquareCropViewController::cancel);
    button(jv_localized("done"), "crop_done", root->bounds().width() - 110, &JVSquareCropViewController::done);
}

CGRect JVSquareCropViewController::imageFrameInView() const
{
    if (!m_image || !isViewLoaded())
        return {};
    CGRect b = viewIfLoaded()->bounds();
    CGRect area = CGRect::make(0, 0, b.width(), b.height() - 80);
    CGSize s = m_image->size();
    double scale = std::min(area.width() / s.width, area.height() / s.height);
    double w = s.width * scale, h = s.height * scale;
    return CGRect::make((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

void JVSquareCropViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (!m_image)
        return;
    CGRect frame = imageFrameInView();
    m_imageView->setFrame(frame);
    double scale = frame.width() / m_image->size().width;
    m_box->setFrame(CGRect::make(frame.minX() + m_cropRect.minX() * scale, frame.minY() + m_cropRect.minY() * scale,
        m_cropRect.width() * scale, m_cropRect.height() * scale));
}

void JVSquareCropViewController::moveBy(CGPoint viewDelta)
{
    CGRect frame = imageFrameInView();
    if (!m_image || frame.width() <= 0)
        return;
    double scale = frame.width() / m_image->size().width;
    setCropRect(CGRect::make(m_cropRect.minX() + viewDelta.x / scale, m_cropRect.minY() + viewDelta.y / scale,
        m_cropRect.width(), m_cropRect.height()));
}

void JVSquareCropViewController::done()
{
    if (m_finished || !m_image)
        return;
    m_finished = true;
    auto keep = sharedFromThis<JVSquareCropViewController>();
    auto cropped = jv_imageApplyingCropRect(*m_image, m_cropRect);
    if (auto d = delegate())
        d->cropViewController_didCropToImage_withRect_angle(*this, cropped, m_cropRect, 0);
}

void JVSquareCropViewController::cancel()
{
    auto keep = sharedFromThis<JVSquareCropViewController>();
    if (auto d = delegate(); d && d->respondsToDidFinishCancelled()) {
        d->cropViewController_didFinishCancelled(*this, true);
        return;
    }
    dismissViewControllerAnimated(false);
}
