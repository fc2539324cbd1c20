/*
 * Lets the user set a numeric data point by dragging a slider or tapping minus and plus, and shows
 * the value in a bubble that fades by itself. The slider holds the current value once build() has
 * run, and both dpValue() and valueText() read it from there. Every change passes through
 * updateValueLabel(); a tap or a finished drag then also calls publishDps(), while a drag in
 * progress does not. build() has to come before the other actions, since they use the slider and
 * the label without checking them.
 */
#include "features/home/actions/JVQuickOpValueSliderView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr double kFadeDuration = 0.3;
// The bubble's resting alpha. The label is the bubble's sibling, not its child, so the text still
// reaches full alpha over the translucent black.
constexpr double kBubbleAlpha = 0.8;

} // namespace


JVQuickOpValueSliderView::JVQuickOpValueSliderView(std::shared_ptr<JarvoSmartDeviceModel> device,
    JarvoSmartSchemaModel schema, long k)
    : JVQuickOpContentView(std::move(device), std::move(schema))
    , m_k(k)
{
}

void JVQuickOpValueSliderView::build()
{
    double w = JVAlertView::suggestWidthWithStyle(JVAlertViewStyle::Alert), h = 80;
    setFrame(CGRect::make(frame().origin.x, frame().origin.y, w, h));
    // The bubble sits at y = -10, above this view's top edge, and clipping would cut it off.
    setClipsToBounds(false);
    // This needs the view to be owned by a shared_ptr already, so the work is done here and not in
    // the constructor.
    auto self = sharedFromThis<JVQuickOpValueSliderView>();
    m_subButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_subButton->setFrame(CGRect::make(20, h / 2 - 15, 30, 30));
    m_subButton->setImage(UIImage::imageNamed("indexList.bundle/jv_quickop_sub"), UIControlStateNormal);
    m_subButton->addTarget(self, [](JVQuickOpValueSliderView& v, UIControl&) { v.subAction(); }, UIControlEventTouchUpInside);
    m_addButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_addButton->setFrame(CGRect::make(w - 50, h / 2 - 15, 30, 30));
    m_addButton->setImage(UIImage::imageNamed("indexList.bundle/jv_quickop_add"), UIControlStateNormal);
    m_addButton->addTarget(self, [](JVQuickOpValueSliderView& v, UIControl&) { v.addAction(); }, UIControlEventTouchUpInside);
    // The buttons end at x = 50 and begin again at w - 50, so a slider from 56 to w - 56 leaves 6
    // points on each side.
    m_slider = std::make_shared<JVSlider>(CGRect::make(56, h / 2 - 20, w - 112, 40));
    m_slider->setDelegate(std::static_pointer_cast<JVSliderDelegate>(self));
    // Keeps 10 points at the left and right ends of the track images unstretched.
    auto insets = UIEdgeInsets { 0, 10, 0, 10 };
    if (auto minImage = UIImage::imageNamed("indexList.bundle/jv_quickop_track_min"))
        m_slider->setMinimumTrackImage(minImage->resizableImageWithCapInsets(insets));
    if (auto maxImage = UIImage::imageNamed("indexList.bundle/jv_quickop_track_max"))
        m_slider->setMaximumTrackImage(maxImage->resizableImageWithCapInsets(insets));
    m_slider->setMinimumValue(float(m_schema.property.min));
    m_slider->setMaximumValue(float(m_schema.property.max));
    m_slider->setValue(float(jvsdk_toDouble(m_dpValue)));
    m_contentView = std::make_shared<UIView>();
    m_contentView->setBackgroundColor(UIColor::blackColor());
    m_contentView->setAlpha(kBubbleAlpha);
    m_contentView->layer()->setCornerRadius(15);
    m_valueLabel = std::make_shared<UILabel>();
    m_valueLabel->setTextColor(UIColor::whiteColor());
    m_valueLabel->setTextAlignment(NSTextAlignment::Center);
    m_valueLabel->layer()->setCornerRadius(15);
    m_valueLabel->setClipsToBounds(true);
    m_valueLabel->setHidden(true);
    m_contentView->setHidden(true);
    // Later subviews are drawn on top: the bubble comes after the slider, and the label after the
    // bubble, or its text would be covered.
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_subButton, m_addButton, m_slider, m_contentView, m_valueLabel })
        addSubview(v);
    // Both views are still hidden here, so this call also fades the bubble in once when the
    // control is built.
    updateValueLabel();
}

Value JVQuickOpValueSliderView::dpValue() const
{
    // Cuts towards zero, so 21.7 gives 21 and -3.6 gives -3. Before build() there is no slider and
    // the stored value is used.
    return Value(std::int64_t(m_slider ? std::trunc(m_slider->value()) : jvsdk_toDouble(m_dpValue)));
}

void JVQuickOpValueSliderView::subAction()
{
    // Steps by one raw unit, whatever the scale: with scale 1 a tap turns "21.5" into "21.4". At
    // the minimum the value stays, yet it is still published.
    m_slider->setValue(std::max(m_slider->minimumValue(), m_slider->value() - 1));
    updateValueLabel();
    publishDps();
}

void JVQuickOpValueSliderView::addAction()
{
    m_slider->setValue(std::min(m_slider->maximumValue(), m_slider->value() + 1));
    updateValueLabel();
    publishDps();
}

void JVQuickOpValueSliderView::onSliderValueChanged(JVSlider&) { updateValueLabel(); }

void JVQuickOpValueSliderView::onSlidingComplete(JVSlider&)
{
    updateValueLabel();
    publishDps();
}

// With k = -1 the text is the value itself, otherwise a per-cent that starts at k. For k = 1 and a
// range of 10 to 1000, the value 505 has the share 495 / 990 = 0.5, and 0.5 * 99 + 1 = 50.5 is
// rounded to "51%".
std::string JVQuickOpValueSliderView::valueText() const
{
    char text[64];
    auto whole = std::int64_t(std::trunc(m_slider->value()));
    std::int64_t scale = m_schema.property.scale;
    // A scale of zero or less prints the plain integer; scale 1 turns 215 into "21.5".
    if (m_k == -1 && scale < 1)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
    else if (m_k == -1)
        std::snprintf(text, sizeof text, "%.*f", int(scale), double(whole) / std::pow(10.0, double(scale)));
    else {
        float span = m_slider->maximumValue() - m_slider->minimumValue();
        // An empty range would divide by zero; it counts as share 0 and shows k per cent.
        float share = span == 0 ? 0 : (float(whole) - m_slider->minimumValue()) / span;
        std::snprintf(text, sizeof text, "%.0f%%", std::round(share * float(100 - m_k) + float(m_k)));
    }
    return text;
}

void JVQuickOpValueSliderView::updateValueLabel()
{
    m_valueLabel->setText(valueText());
    // The label must be fitted to the new text before its width is read for the bubble.
    m_valueLabel->sizeToFit();
    double labelW = m_valueLabel->frame().size.width;
    CGRect s = m_slider->frame();
    float span = m_slider->maximumValue() - m_slider->minimumValue();
    // Uses the uncut slider value, unlike valueText(), so the bubble glides with the thumb between
    // whole numbers.
    double share = span == 0 ? 0 : (m_slider->value() - m_slider->minimumValue()) / span;
    // The centre runs from 15 points inside the slider's left end to 15 inside its right. For a
    // slider at x = 56, 200 wide, share 0.5 and a label of 20, x is 56 + 15 + 85 - 25 = 131 and
    // the width 50, centred on 156.
    CGRect above = CGRect::make(s.origin.x + 15 + (s.size.width - 30) * share - (labelW + 30) / 2, -10, labelW + 30, 30);
    m_contentView->setFrame(above);
    m_valueLabel->setFrame(above);
    double now = Clock::current().wallNow();
    // Marks the latest change; the delayed blocks below compare their own copy with it to learn
    // whether they are outdated.
    m_currentTime = now;
    auto label = m_valueLabel;
    auto bubble = m_contentView;
    // Hidden, or fading out after an earlier change: it fades in again.
    if (label->isHidden() || label->alpha() < 1) {
        // Only a hidden pair starts from zero; one that is fading out is not reset first, which
        // would make it blink.
        if (label->isHidden()) {
            label->setAlpha(0);
            bubble->setAlpha(0);
        }
        label->setHidden(false);
        bubble->setHidden(false);
        UIView::animateWithDuration_animations(kFadeDuration, [label, bubble] {
            label->setAlpha(1);
            bubble->setAlpha(kBubbleAlpha);
        });
    }
    // Each change queues its own block and only the last one acts. After changes at 10.0 and 10.3,
    // the block at 10.5 finds 10.3 and returns, and the one at 10.8 starts the fade. The weak
    // pointer keeps a waiting block from holding the view alive.
    DispatchQueue::main()->after(0.5, [weak = weakFromThis<JVQuickOpValueSliderView>(), now] {
        auto self = weak.lock();
        if (!self || self->m_currentTime != now)
            return;
        auto label = self->m_valueLabel;
        auto bubble = self->m_contentView;
        UIView::animateWithDuration_animations_completion(kFadeDuration, [label, bubble] {
            label->setAlpha(0);
            bubble->setAlpha(0);
        }, [weak, now](bool) {
            // A change while it faded keeps it shown.
            auto self = weak.lock();
            if (!self || self->m_currentTime != now)
                return;
            // Hiding them makes the next change start its fade-in from alpha zero.
            self->m_valueLabel->setHidden(true);
            self->m_contentView->setHidden(true);
        });
    });
}
