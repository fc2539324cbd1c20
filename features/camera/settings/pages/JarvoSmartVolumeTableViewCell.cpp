#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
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
    m_slider = std::make_shared<UISlider>(CGRect::make(48, 0, JV_ScreenWidth() - 96, 50));
    contentView()->addSubview(m_slider);
}

void JarvoSmartVolumeTableViewCell::setValue_action(double value, std::function<void(UISlider&)> released)
{
    m_slider->setValue(float(value));
    if (m_released)
        m_slider->removeTarget(*m_released);
    m_released.reset();
    if (!released)
        return;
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
    m_slider->setFrame(CGRect::make(16, 40, W - 32, 24));
}
