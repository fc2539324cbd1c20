/*
 * A slider from 0 to 1 with a text at either end. The owner sets the texts and receives the
 * slider's moves through valueChanged; setting a text asks for a new layout, because the widths of
 * the texts decide how much room the slider gets.
 */
#include "features/camera/album/preview/JVCameraVideoProgress.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVCameraVideoProgress);

JVCameraVideoProgress::JVCameraVideoProgress()
{
    m_slider = std::make_shared<UISlider>();
    m_slider->setMinimumValue(0);
    m_slider->setMaximumValue(1);
    m_slider->setMinimumTrackTintColor(UIColor::whiteColor());
    m_slider->setMaximumTrackTintColor(UIColor::colorWithRed(229 / 255.0, 229 / 255.0, 229 / 255.0, 0.3));
    m_slider->setAccessibilityIdentifier("jarvo_album_video_progress");
    m_slider->addTarget([this](UIControl&) {
        // Read at each move, so the block can be set after construction, and moves before that are
        // ignored.
        if (valueChanged)
            valueChanged(m_slider->value());
    }, UIControlEventValueChanged);
    addSubview(m_slider);
    auto label = [this](const char* identifier) {
        auto l = std::make_shared<UILabel>();
        l->setFont(UIFont::systemFontOfSize(12));
        l->setTextColor(UIColor::whiteColor());
        l->setTextAlignment(NSTextAlignment::Center);
        l->setAccessibilityIdentifier(identifier);
        addSubview(l);
        return l;
    };
    m_leftLabel = label("jarvo_album_video_elapsed");
    m_rightLabel = label("jarvo_album_video_length");
}

void JVCameraVideoProgress::setLeftString(const std::string& text)
{
    m_left = text;
    m_leftLabel->setText(text);
    // A longer text needs a wider slot, so the slider has to be fitted again.
    setNeedsLayout();
}

void JVCameraVideoProgress::setRightString(const std::string& text)
{
    m_right = text;
    m_rightLabel->setText(text);
    setNeedsLayout();
}

void JVCameraVideoProgress::layoutSubviews()
{
    CGRect b = bounds();
    // Each time as wide as its text (an hour-long clip's too), the slider
    // between them: the times never run over the track.
    auto slot = [&](const UILabel& label) {
        // kLabelSlot is the least width, so short times do not make the track's ends shift; a
        // longer text gets its measured width plus padding.
        return std::max(kLabelSlot, label.sizeThatFits({ 1000, b.size.height }).width + kLabelPadding);
    };
    double left = slot(*m_leftLabel), right = slot(*m_rightLabel);
    m_leftLabel->setFrame({ 0, 0, left, b.size.height });
    m_rightLabel->setFrame({ b.size.width - right, 0, right, b.size.height });
    // The slider takes what is left, at least 0: with slots of 60 and 60 in a width of 100, the
    // remainder of -20 becomes 0.
    m_slider->setFrame({ left, 0, std::max(0.0, b.size.width - left - right), b.size.height });
}
