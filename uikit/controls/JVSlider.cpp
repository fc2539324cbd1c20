/*
 * Extends the slider with images for its track, steps, tap-to-set and a delegate. Setters for the
 * value and its limits crop the minimum image to the current progress and then put the thumb view
 * back in place. Touch, value and tap handlers are attached the first time the slider moves to a
 * superview; value changes, touch ends and taps meet in sendSliderEvent, which snaps the value
 * before the delegate hears of it. The thumb view exists only while a track image view does.
 */
#include "uikit/controls/JVSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVSlider);

JVSlider::JVSlider() = default;

JVSlider::JVSlider(const CGRect& frame) : UISlider(frame) {}

void JVSlider::didMoveToSuperview()
{
    UISlider::didMoveToSuperview();
    initial();
}

void JVSlider::initial()
{
    // Targets hold the slider weakly, so they are wired once it is shared.
    if (m_wired)
        return;
    // The flag outlives removal from the superview, so adding the slider again does not attach the
    // handlers twice.
    m_wired = true;
    auto self = sharedFromThis<JVSlider>();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [](JVSlider& s, UIGestureRecognizer& g) { s.sliderTap(g); });
    addGestureRecognizer(tap);
    addTarget(self, [](JVSlider& s, UIControl&) { s.sliderTouchStart(); }, UIControlEventTouchDown);
    addTarget(self, [](JVSlider& s, UIControl&) { s.sliderTouchEnd(); },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    addTarget(self, [](JVSlider& s, UIControl&) { s.sliderValueChanged(); }, UIControlEventValueChanged);
}

void JVSlider::setValue(float value)
{
    // The base class stores the value first, because the progress is computed from value(). The
    // two limit setters rely on the same order.
    UISlider::setValue(value);
    setMinimumTrackProcess();
}

void JVSlider::setMinimumValue(float v)
{
    UISlider::setMinimumValue(v);
    setMinimumTrackProcess();
}

void JVSlider::setMaximumValue(float v)
{
    UISlider::setMaximumValue(v);
    setMinimumTrackProcess();
}

std::shared_ptr<UIImageView> JVSlider::minimumTrackImageView()
{
    if (!m_minimumTrackImageView) {
        m_minimumTrackImageView = std::make_shared<UIImageView>();
        // Clipping together with left alignment makes a narrower frame cut the picture off at the
        // right instead of squeezing it, which is how progress is shown.
        m_minimumTrackImageView->setClipsToBounds(true);
        m_minimumTrackImageView->setContentMode(UIViewContentMode::Left);
        m_minimumTrackImageView->setUserInteractionEnabled(false);
    }
    return m_minimumTrackImageView;
}

std::shared_ptr<UIImageView> JVSlider::maximumTrackImageView()
{
    if (!m_maximumTrackImageView) {
        m_maximumTrackImageView = std::make_shared<UIImageView>();
        m_maximumTrackImageView->setUserInteractionEnabled(false);
    }
    return m_maximumTrackImageView;
}

void JVSlider::centre(UIImageView& view, const UIImagePtr& image)
{
    // No image gives an empty frame in the middle of the slider.
    const CGSize s = image ? image->size() : CGSize {};
    view.setFrame(CGRectMake((bounds().size.width - s.width) * 0.5, (bounds().size.height - s.height) * 0.5, s.width, s.height));
}

void JVSlider::setMinimumTrackImage(UIImagePtr image)
{
    if (!image) {
        // Passing null undoes the image: the tint is reset, the view is dropped, and
        // placeThumbView removes the thumb view if no other track image view remains.
        setMinimumTrackTintColor(nullptr);
        if (m_minimumTrackImageView)
            m_minimumTrackImageView->removeFromSuperview();
        m_minimumTrackImageView = nullptr;
        m_minimumTrackImage = nullptr;
        placeThumbView();
        return;
    }
    m_minimumTrackImage = image;
    // A clear tint hides the track the base slider draws, so only the image shows.
    setMinimumTrackTintColor(UIColor::clearColor());
    auto view = minimumTrackImageView();
    view->setImage(image);
    // Sets the full image frame; setMinimumTrackProcess below alters only the width, so it has to
    // come after.
    centre(*view, image);
    // The minimum image must lie over the maximum one, or the progress would be covered.
    if (m_maximumTrackImageView && m_maximumTrackImageView->superviewPointer() == this)
        insertSubview_aboveSubview(view, m_maximumTrackImageView.get());
    else
        insertSubviewAtIndex(view, 0);
    setMinimumTrackProcess();
}

void JVSlider::setMaximumTrackImage(UIImagePtr image)
{
    if (!image) {
        setMaximumTrackTintColor(UIColor::colorWithWhite(0.85));
        if (m_maximumTrackImageView)
            m_maximumTrackImageView->removeFromSuperview();
        m_maximumTrackImageView = nullptr;
        m_maximumTrackImage = nullptr;
        placeThumbView();
        return;
    }
    m_maximumTrackImage = image;
    setMaximumTrackTintColor(UIColor::clearColor());
    auto view = maximumTrackImageView();
    view->setImage(image);
    centre(*view, image);
    // Index 0 puts this view under the minimum image whichever of the two was set first.
    insertSubviewAtIndex(view, 0);
    placeThumbView();
}

void JVSlider::removeAllTrackImage()
{
    setMinimumTrackImage(nullptr);
    setMaximumTrackImage(nullptr);
}

void JVSlider::resizeTrackImageView()
{
    if (m_minimumTrackImageView) {
        // Centring restores the full width, so the crop to the current progress has to be applied
        // again.
        centre(*m_minimumTrackImageView, m_minimumTrackImage);
        setMinimumTrackProcess();
    }
    if (m_maximumTrackImageView)
        centre(*m_maximumTrackImageView, m_maximumTrackImage);
    placeThumbView();
}

void JVSlider::setMinimumTrackProcess()
{
    if (!m_minimumTrackImage || !m_minimumTrackImageView)
        return;
    const float lo = minimumValue(), hi = maximumValue();
    // For a range of 0 to 10, a value of 2.5 and an image 200 wide, the width is 0.25 * 200 = 50.
    // An empty or reversed range gives 0 and avoids dividing by zero.
    const double width = hi > lo ? double(value() - lo) / double(hi - lo) * m_minimumTrackImage->size().width : 0;
    CGRect f = m_minimumTrackImageView->frame();
    f.size.width = width;
    m_minimumTrackImageView->setFrame(f);
    placeThumbView();
}

void JVSlider::placeThumbView()
{
    // The slider draws its thumb under its subviews, so over track image
    // views the thumb image is a view of its own, kept on top.
    // Without a thumb image the view is the plain round thumb.
    const bool tracks = m_minimumTrackImageView || m_maximumTrackImageView;
    if (!tracks) {
        if (m_thumbView)
            m_thumbView->removeFromSuperview();
        m_thumbView = nullptr;
        return;
    }
    if (!m_thumbView) {
        m_thumbView = std::make_shared<UIImageView>();
        m_thumbView->setUserInteractionEnabled(false);
    }
    // The base slider's thumb rectangle stays the reference; an image keeps its own size and is
    // centred on it.
    const CGRect thumb = thumbRect();
    if (auto image = thumbImage()) {
        const CGSize size = image->size();
        m_thumbView->setImage(image);
        // The same view serves both looks, so whatever the plain thumb set is cleared here, and
        // the other branch clears the image.
        m_thumbView->setBackgroundColor(nullptr);
        m_thumbView->layer()->setBorderWidth(0);
        m_thumbView->layer()->setCornerRadius(0);
        m_thumbView->setFrame(CGRectMake(thumb.midX() - size.width / 2, thumb.midY() - size.height / 2, size.width, size.height));
    } else {
        const CGRect round = thumb.insetBy(0.5, 0.5);
        m_thumbView->setImage(nullptr);
        m_thumbView->setBackgroundColor(UIColor::whiteColor());
        m_thumbView->layer()->setBorderWidth(1);
        m_thumbView->layer()->setBorderColor(UIColor::colorWithWhite(0.8));
        m_thumbView->layer()->setCornerRadius(round.size.width / 2);
        m_thumbView->setFrame(round);
    }
    // Adding a view that is already a subview moves it to the front, so the thumb stays over track
    // views inserted earlier.
    addSubview(m_thumbView);
}

CGRect JVSlider::trackRectForBounds(const CGRect& b) const
{
    CGRect r = UISlider::trackRectForBounds(b);
    // Zero or less keeps the base slider's height.
    if (m_trackHeight > 0)
        r.size.height = m_trackHeight;
    return r;
}

void JVSlider::sendSliderEvent(bool continuous)
{
    const float lo = minimumValue(), hi = maximumValue();
    // Steps count from the minimum, and a step larger than the range turns snapping off. With 0 to
    // 10 and step 4, a value of 10 gives 2.5, rounds to 3 and lands on 12, which the clamp brings
    // back to 10.
    if (m_step > 0 && m_step <= hi - lo) {
        // std::round rounds halves away from zero.
        float snapped = lo + m_step * std::round((value() - lo) / m_step);
        setValue(std::clamp(snapped, lo, hi));
    } else {
        setMinimumTrackProcess();
    }
    // Locking keeps the delegate alive during the call. It runs after snapping, so it reads the
    // final value.
    auto d = m_delegate.lock();
    if (!d)
        return;
    if (continuous)
        d->onSliderValueChanged(*this);
    else
        d->onSlidingComplete(*this);
}

void JVSlider::sliderTouchStart()
{
    m_sliding = true;
}

void JVSlider::sliderValueChanged()
{
    sendSliderEvent(true);
}

void JVSlider::sliderTouchEnd()
{
    // m_sliding is still set while the delegate is told, and is cleared only afterwards.
    sendSliderEvent(false);
    m_sliding = false;
}

void JVSlider::sliderTap(UIGestureRecognizer& tap)
{
    // A tap recognised during a touch is ignored, as sliderTouchEnd reports that touch.
    if (m_sliding || !isEnabled())
        return;
    const double x = tap.locationInView(this).x;
    const double w = bounds().size.width;
    if (w <= 0)
        return;
    // The position is taken over the full width: x = 50 of 200 in a range of 0 to 100 gives 25.
    // With a step of 10, sendSliderEvent then moves it to 30. A tap reports completion only, with
    // no continuous event.
    setValue(float(x / w * double(maximumValue() - minimumValue()) + minimumValue()));
    sendSliderEvent(false);
}
