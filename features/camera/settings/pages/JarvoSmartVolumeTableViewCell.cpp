/*
 * Draws a settings row with two titles on top and a slider below, with an optional picture at each
 * end. The constructor builds the subviews with the end pictures hidden; setEndImages shows or
 * hides them, and layoutSubviews sizes the slider from those hidden flags. The slider's handlers
 * are remembered as tokens, so configuring the cell again can take the earlier handler off before
 * adding the next.
 */
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartVolumeTableViewCell);

JarvoSmartVolumeTableViewCell::JarvoSmartVolumeTableViewCell()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    setBackgroundColor(config->contentColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto label = [&] {
        auto l = std::make_shared<UILabel>();
        l->setFont(config->rightTextFont());
        l->setTextColor(config->textColor());
        contentView()->addSubview(l);
        return l;
    };
    m_title = label();
    m_rightTitle = label();
    m_rightTitle->setTextAlignment(NSTextAlignment::Right);
    // This frame is only a starting value; layoutSubviews replaces it once the cell has its width.
    m_slider = std::make_shared<UISlider>(CGRect::make(48, 0, JV_ScreenWidth() - 96, 50));
    contentView()->addSubview(m_slider);
    for (auto* end : { &m_minimumImageView, &m_maximumImageView }) {
        *end = std::make_shared<UIImageView>();
        (*end)->setContentMode(UIViewContentMode::ScaleAspectFit);
        (*end)->setHidden(true);
        contentView()->addSubview(*end);
    }
}

void JarvoSmartVolumeTableViewCell::setEndImages(const std::string& minimumName, const std::string& maximumName)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    // Grey ink reads on the dark theme; the light theme inks them as its text.
    bool light = config->theme() == JarvoSmartCameraSettingThemeLight;
    auto show = [&](const std::shared_ptr<UIImageView>& view, const std::string& name) {
        // An empty name and a name that yields no picture end the same way: the image is null and
        // the view is hidden.
        UIImagePtr image = name.empty() ? nullptr : ipc_setting_imageNamed(name);
        // As a template the picture keeps only its shape and takes the tint colour set below.
        if (image && light)
            image = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
        view->setImage(image);
        view->setTintColor(config->textColor());
        view->setHidden(!image);
    };
    show(m_minimumImageView, minimumName);
    show(m_maximumImageView, maximumName);
    // Showing or hiding a picture changes the slider's room, so the frames must be worked out
    // again.
    setNeedsLayout();
}

void JarvoSmartVolumeTableViewCell::setValue_action(double value, std::function<void(UISlider&)> released)
{
    m_slider->setValue(float(value));
    // Without this removal a reused cell would collect handlers, and one release would run the
    // actions of rows it showed before.
    if (m_released)
        m_slider->removeTarget(*m_released);
    m_released.reset();
    // A null action leaves the slider showing its value with no release handler.
    if (!released)
        return;
    // Both touch-up events are needed, because a finger often leaves the slider's bounds before it
    // lifts.
    m_released = m_slider->addTarget(
        [released](UIControl& c) {
            if (auto s = dynamic_cast<UISlider*>(&c))
                released(*s);
        },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
}

void JarvoSmartVolumeTableViewCell::setValue_action(double value, std::function<void(UISlider&)> released,
    std::function<void(UISlider&)> changing)
{
    // The value and the release handler go through the shorter overload; only the handler for
    // movement is managed here, under its own token.
    setValue_action(value, std::move(released));
    if (m_changing)
        m_slider->removeTarget(*m_changing);
    m_changing.reset();
    if (!changing)
        return;
    m_changing = m_slider->addTarget(
        [changing](UIControl& c) {
            if (auto s = dynamic_cast<UISlider*>(&c))
                changing(*s);
        },
        UIControlEventValueChanged);
}

void JarvoSmartVolumeTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double W = contentView()->bounds().size.width;
    m_title->setFrame(CGRect::make(16, 10, W / 2 - 16, 20));
    m_rightTitle->setFrame(CGRect::make(W / 2, 10, W / 2 - 16, 20));
    // An end picture takes 20 points and 8 of room beside the slider.
    double left = m_minimumImageView->isHidden() ? 16 : 16 + 20 + 8;
    double right = m_maximumImageView->isHidden() ? 16 : 16 + 20 + 8;
    // With W = 375 and no pictures the slider starts at 16 and is 343 wide; with both pictures it
    // starts at 44 and is 287 wide. The clamp keeps the width from going negative while the cell
    // is still very narrow.
    m_slider->setFrame(CGRect::make(left, 40, std::max(0.0, W - left - right), 24));
    // The picture's middle, 42 + 10, matches the slider's, 40 + 12, so both sit on the line at 52.
    m_minimumImageView->setFrame(CGRect::make(16, 42, 20, 20));
    m_maximumImageView->setFrame(CGRect::make(W - 16 - 20, 42, 20, 20));
}
