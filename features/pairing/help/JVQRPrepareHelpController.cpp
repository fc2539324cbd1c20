#include "features/pairing/help/JVQRPrepareHelpController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVQRPrepareHelpController);
JV_INSTANCE_VARIABLES(JVQRPrepareHelpController, m_title, m_tip)

void JVQRPrepareHelpController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("ipc_qrpair_help")));
    auto theme = JVTheme::theme();
    view()->setBackgroundColor(theme ? theme->app_bg_color() : JV_HexColor(0xF8F8F8));
    double width = JV_ScreenWidth();
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("ipc_qrpair_help_title"));
    m_title->setFont(UIFont::boldSystemFontOfSize(24));
    m_title->setTextColor(JV_RGBColor(51, 51, 51));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setFrame(CGRect::make(0, JV_NaviBarHeight() + 40, width, 33));
    m_tip = std::make_shared<UILabel>();
    m_tip->setText(jv_localized("ipc_qrpair_help_tip"));
    m_tip->setFont(UIFont::systemFontOfSize(15));
    m_tip->setTextColor(JV_RGBColor(51, 51, 51));
    m_tip->setNumberOfLines(0);
    m_tip->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    double tipWidth = width - 40;
    double tipHeight = m_tip->sizeThatFits(CGSizeMake(tipWidth, 1e6)).height + 30;
    m_tip->setFrame(CGRect::make(20, m_title->frame().origin.y + 33 + 20, tipWidth, tipHeight));
    m_tip->setAccessibilityIdentifier("qr_help_tip");
    view()->addSubview(m_title);
    view()->addSubview(m_tip);
}

void JVQRPrepareHelpController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    if (auto step = m_codePrepareView.lock()) {
        step->setScreenMaxBrightness();
        step->registNotification();
    }
}
