#include "uikit/camera/stepper/JVSelectBellTimeView.h"

#include <cstdio>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectBellTimeView);

namespace {

// A picture that takes no touches, vertically centred at an edge.
std::shared_ptr<UIImageView> edgePicture(const char* name, double x, double height, bool right)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(name));
    CGSize size = view->image() ? view->image()->size() : CGSize { 24, 24 };
    view->setFrame(CGRect::make(right ? x - size.width : x, (height - size.height) / 2, size.width, size.height));
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

JVSelectBellTimeView::JVSelectBellTimeView(const CGRect& frame) : UIView(frame)
{
    const double w = frame.size.width;
    m_minus = UIButton::buttonWithType(UIButtonType::Custom);
    m_minus->setFrame(CGRect::make(0, 0, w / 2, 40));
    m_minus->setBackgroundColor(UIColor::clearColor());
    m_minus->setAccessibilityIdentifier("jarvo_ipc_chime_minus");
    m_minus->addSubview(edgePicture("JVCameraUIKit.bundle/jv_camera_min", 0, 40, false));
    addSubview(m_minus);
    m_label = std::make_shared<UILabel>(CGRect::make(0, 0, w, 40));
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextColor(JV_HexColor(0x030303));
    m_label->setTextAlignment(NSTextAlignment::Center);
    m_label->setUserInteractionEnabled(false);
    addSubview(m_label);
    m_plus = UIButton::buttonWithType(UIButtonType::Custom);
    m_plus->setFrame(CGRect::make(w / 2, 0, w / 2, 40));
    m_plus->setBackgroundColor(UIColor::clearColor());
    m_plus->setAccessibilityIdentifier("jarvo_ipc_chime_plus");
    m_plus->addSubview(edgePicture("JVCameraUIKit.bundle/jv_camera_plus", w / 2, 40, true));
    addSubview(m_plus);
    showValue();
}

void JVSelectBellTimeView::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    auto self = sharedFromThis<JVSelectBellTimeView>();
    m_minus->addTarget(self, [](JVSelectBellTimeView& v, UIControl&) { v.minusAction(); }, UIControlEventTouchUpInside);
    m_plus->addTarget(self, [](JVSelectBellTimeView& v, UIControl&) { v.plusAction(); }, UIControlEventTouchUpInside);
}

void JVSelectBellTimeView::setDelegate(std::weak_ptr<JVSelectBellTimeViewDelegate> d)
{
    m_delegate = std::move(d);
    attach();
}

void JVSelectBellTimeView::showValue()
{
    char text[32];
    std::snprintf(text, sizeof text, "%lu s", m_second);
    m_label->setText(text);
}

void JVSelectBellTimeView::setTime(unsigned long seconds)
{
    m_second = seconds;
    showValue();
}

void JVSelectBellTimeView::minusAction()
{
    if (m_second <= kMinimum)
        return;
    --m_second;
    showValue();
    if (auto d = delegate())
        d->didSelectTime(m_second);
}

void JVSelectBellTimeView::plusAction()
{
    if (m_second >= kMaximum)
        return;
    ++m_second;
    showValue();
    if (auto d = delegate())
        d->didSelectTime(m_second);
}
