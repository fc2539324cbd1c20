/*
 * Sizes, shows and removes one shared toast. The static calls all go through present, which
 * measures the text, sets icon and label, and hands over to showInView or showInView_inPoint. Size
 * comes before placement, because the toast is placed by its centre. m_hideTimer carries the state
 * between showing and hiding: while it is set, a fade-out that finishes leaves the toast in place.
 */
#include "uikit/camera/overlay/JVCameraToastView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/TextLayout.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

// The icon's top of 20 plus its height of 36; measuring and layout both build on it, so it must
// follow any change to the icon's frame.
constexpr double kIconBottom = 56;

} // namespace

JVCameraToastView::JVCameraToastView() : UIView(CGRect::make(0, 0, 98, 98))
{
    setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    layer()->setCornerRadius(4);
    setUserInteractionEnabled(false);
    m_imageView = std::make_shared<UIImageView>(CGRect::make(0, 20, 36, 36));
    addSubview(m_imageView);
    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setFont(UIFont::systemFontOfSize(13));
    m_textLabel->setTextColor(UIColor::whiteColor());
    m_textLabel->setTextAlignment(NSTextAlignment::Center);
    m_textLabel->setNumberOfLines(0);
    addSubview(m_textLabel);
}

std::shared_ptr<JVCameraToastView> JVCameraToastView::sharedToastView()
{
    // The pointer is allocated once and never deleted, so the toast is not destroyed during static
    // teardown at exit.
    static const auto& shared = *new auto(std::make_shared<JVCameraToastView>());
    return shared;
}

void JVCameraToastView::updateFrameWithText(const std::string& text)
{
    // Font and maximum width must match the label's font and the upper clamp below, or the text
    // wraps differently from what was measured.
    auto font = UIFont::systemFontOfSize(13);
    TextLayout layout(NSAttributedString(text, { .font = font }), { .maxWidth = 108, .font = font });
    // Whole points up: the label lays its lines out on the pixel grid, and
    // a box a fraction short drops the last line.
    CGSize measured = layout.size();
    // Text 40.3 wide and 15.5 high gives 41, raised to 86, plus 12 = 98 wide, and 16 + 56 + 12 +
    // 14 = 98 high.
    double width = std::clamp(std::ceil(measured.width), 86.0, 108.0) + 12;
    double height = std::ceil(measured.height) + kIconBottom + 12 + 14;
    CGRect f = frame();
    setFrame(CGRect::make(f.origin.x, f.origin.y, width, height));
    setNeedsLayout();
}

void JVCameraToastView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    m_imageView->setFrame(CGRect::make((size.width - 36) / 2, 20, 36, 36));
    // Takes back the margins added in updateFrameWithText: a 98 × 98 toast leaves the label 86 ×
    // 16, the rounded text height.
    m_textLabel->setFrame(CGRect::make(6, kIconBottom + 12, size.width - 12, size.height - kIconBottom - 26));
}

void JVCameraToastView::showInView(const std::shared_ptr<UIView>& view)
{
    if (view)
        showInView_inPoint(view, { view->bounds().midX(), view->bounds().midY() });
}

void JVCameraToastView::showInView_inPoint(const std::shared_ptr<UIView>& view, CGPoint point)
{
    if (!view)
        return;
    // Without this, the previous toast's timer would hide the new one before its own 2 s are over.
    if (m_hideTimer) {
        m_hideTimer->invalidate();
        m_hideTimer.reset();
    }
    removeFromSuperview();
    setAlpha(0);
    view->addSubview(sharedFromThis<UIView>());
    setCenter(point);
    UIView::animateWithDuration_animations(0.1, [weak = weakFromThis<JVCameraToastView>()] {
        if (auto self = weak.lock())
            self->setAlpha(1);
    });
    m_hideTimer = NSTimer::scheduledTimer(2, false, [weak = weakFromThis<JVCameraToastView>()] {
        if (auto self = weak.lock()) {
            // Cleared before hide, whose completion removes the view only when no timer is set.
            self->m_hideTimer.reset();
            self->hide();
        }
    });
}

void JVCameraToastView::hide()
{
    UIView::animateWithDuration_animations_completion(0.1, [weak = weakFromThis<JVCameraToastView>()] {
        if (auto self = weak.lock())
            self->setAlpha(0);
    }, [weak = weakFromThis<JVCameraToastView>()](bool) {
        // A toast shown again meanwhile stays.
        if (auto self = weak.lock(); self && !self->m_hideTimer)
            self->removeFromSuperview();
    });
}

// A null point means the middle of the view. With a null view the icon and text still change, but
// the toast is neither moved nor timed again.
void JVCameraToastView::present(const char* icon, const std::string& text, const std::shared_ptr<UIView>& view, const CGPoint* point)
{
    auto toast = sharedToastView();
    toast->updateFrameWithText(text);
    toast->m_imageView->setImage(UIImage_jv_ipc_panel_imageNamed(icon));
    toast->m_textLabel->setText(text);
    if (point)
        toast->showInView_inPoint(view, *point);
    else
        toast->showInView(view);
}

void JVCameraToastView::showWarning_inView(const std::string& text, const std::shared_ptr<UIView>& view) { present("jv_camera_warning", text, view, nullptr); }
void JVCameraToastView::showError_inView(const std::string& text, const std::shared_ptr<UIView>& view) { present("jv_camera_error", text, view, nullptr); }
void JVCameraToastView::showSuccess_inView(const std::string& text, const std::shared_ptr<UIView>& view) { present("jv_camera_success", text, view, nullptr); }
void JVCameraToastView::showError_inView_inPoint(const std::string& text, const std::shared_ptr<UIView>& view, CGPoint point)
{
    present("jv_camera_error", text, view, &point);
}
void JVCameraToastView::showSuccess_inView_inPoint(const std::string& text, const std::shared_ptr<UIView>& view, CGPoint point)
{
    present("jv_camera_success", text, view, &point);
}
