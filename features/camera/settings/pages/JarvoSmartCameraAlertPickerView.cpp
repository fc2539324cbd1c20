#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"

JV_REGISTER_CLASS(JarvoSmartCameraAlertPickerView);

std::shared_ptr<JarvoSmartCameraAlertPickerView> JarvoSmartCameraAlertPickerView::make(const CGRect& frame)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto panel = std::make_shared<JarvoSmartCameraAlertPickerView>();
    panel->setFrame(frame);
    double W = frame.size.width, H = frame.size.height;
    panel->setBackgroundColor(config->contentColor());
    auto bar = std::make_shared<UIView>(CGRect::make(0, 0, W, 48));
    bar->setBackgroundColor(config->contentColor());
    panel->m_title = std::make_shared<UILabel>();
    panel->m_title->setFrame(CGRect::make(0, 0, W, 48));
    panel->m_title->setFont(UIFont::systemFontOfSize(16));
    panel->m_title->setTextColor(config->textColor());
    panel->m_title->setTextAlignment(NSTextAlignment::Center);
    bar->addSubview(panel->m_title);
    panel->addSubview(bar);
    auto wheelArea = std::make_shared<UIView>(CGRect::make(0, 49, W, 164));
    wheelArea->setBackgroundColor(UIColor::whiteColor());
    panel->m_picker = std::make_shared<UIPickerView>(CGRect::make(10, 0, W - 20, 164));
    panel->m_picker->setBackgroundColor(UIColor::whiteColor());
    wheelArea->addSubview(panel->m_picker);
    panel->addSubview(wheelArea);
    auto button = [&](double x) {
        auto b = std::make_shared<UIButton>();
        b->setFrame(CGRect::make(x, H - 48, W / 2, 48));
        b->titleLabel()->setFont(UIFont::systemFontOfSize(20));
        b->setTitleColor(config->textColor(), UIControlStateNormal);
        b->setClipsToBounds(true);
        panel->addSubview(b);
        return b;
    };
    panel->m_cancel = button(0);
    panel->m_confirm = button(W / 2);
    return panel;
}
