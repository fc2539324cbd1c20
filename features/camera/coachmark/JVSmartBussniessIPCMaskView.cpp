#include "features/camera/coachmark/JVSmartBussniessIPCMaskView.h"

#include <algorithm>

#include "features/camera/coachmark/UIImageJVMask.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVVoiceProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartBussniessIPCMaskView);

JVSmartBussniessIPCMaskView::JVSmartBussniessIPCMaskView()
    : UIView(UIScreen::mainScreen()->bounds())
{
    setBackgroundColor(JV_HexAlphaColor(0x000000, 0.7));
    setAccessibilityIdentifier("jarvo_home_ipc_mask");
    m_icon = std::make_shared<UIImageView>(UIImage_jvmask_imageNamed("jv_home_ipc_icon"));
    m_line = std::make_shared<UIImageView>(UIImage_jvmask_imageNamed("jv_home_ipc_line"));
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("sl_homepage_ipc_preview"));
    m_title->setFont(UIFont::boldSystemFontOfSize(20));
    m_title->setTextColor(UIColor::whiteColor());
    m_tip = std::make_shared<UILabel>();
    m_tip->setText(jv_localized("sl_homepage_ipc_preview_tip"));
    m_tip->setFont(UIFont::systemFontOfSize(15));
    m_tip->setTextColor(UIColor::whiteColor());
    // A long tip wraps within the screen instead of running off both edges.
    m_tip->setNumberOfLines(0);
    m_tip->setTextAlignment(NSTextAlignment::Center);
    m_title->setNumberOfLines(0);
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setTitle(jv_localized("ota_I_know"), UIControlStateNormal);
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    if (auto theme = JVTheme::theme())
        m_button->setBackgroundColor(theme->primary_button_bg_color());
    m_button->layer()->setCornerRadius(21);
    m_button->setAccessibilityIdentifier("jarvo_home_ipc_mask_know");
    m_button->addTarget([this](UIControl&) { knowAction(); }, UIControlEventTouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_line, m_title, m_tip, m_button })
        addSubview(v);
}

double JVSmartBussniessIPCMaskView::iconInset()
{
    bool voice = false;
    if (auto service = JVModule::serviceOfProtocol<JVVoiceProtocol>()) {
        auto config = JVCustomConfig::sharedInstance();
        voice = service->enabled(config && config->iflyAppKey() ? *config->iflyAppKey() : std::string(),
            config && config->ggAppKey() ? *config->ggAppKey() : std::string());
    }
    return voice ? 105 : 60;
}

void JVSmartBussniessIPCMaskView::layoutSubviews()
{
    CGRect b = bounds();
    double o = JV_IsNotchScreen() ? 24 : 0;
    double iconX = b.size.width - iconInset() - 38;
    m_icon->setFrame({ iconX, o + 23, 38, 38 });
    double lineCenter = iconX + 19 - 10;
    m_line->setFrame({ lineCenter - 18, o + 70, 36, 55 });
    double textWidth = std::max(0.0, b.size.width - 2 * kTextMargin);
    CGSize title = m_title->sizeThatFits({ textWidth, 1000 });
    title.width = std::min(title.width, textWidth);
    m_title->setFrame({ (b.size.width - title.width) / 2, o + 127, title.width, title.height });
    CGSize tip = m_tip->sizeThatFits({ textWidth, 1000 });
    tip.width = std::min(tip.width, textWidth);
    double tipTop = std::max(o + 163, m_title->frame().maxY() + 8);
    m_tip->setFrame({ (b.size.width - tip.width) / 2, tipTop, tip.width, tip.height });
    // The button keeps its place under a one-line tip and moves down under a longer one.
    m_button->setFrame({ (b.size.width - 98) / 2, std::max(o + 217, m_tip->frame().maxY() + 18), 98, 42 });
}

void JVSmartBussniessIPCMaskView::knowAction()
{
    if (dismissAction)
        dismissAction();
    removeFromSuperview();
}
