#include "features/camera/album/preview/JVCameraVideoProgress.h"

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
}

void JVCameraVideoProgress::setRightString(const std::string& text)
{
    m_right = text;
    m_rightLabel->setText(text);
}

void JVCameraVideoProgress::layoutSubviews()
{
    CGRect b = bounds();
    m_leftLabel->setFrame({ 0, 0, kLabelSlot, b.size.height });
    m_rightLabel->setFrame({ b.size.width - kLabelSlot, 0, kLabelSlot, b.size.height });
    m_slider->setFrame({ kLabelSlot, 0, std::max(0.0, b.size.width - 2 * kLabelSlot), b.size.height });
}
