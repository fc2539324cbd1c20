/*
 * Shows a JVAlertView around a picture card that is built once and used again for later alerts.
 * The static call makes a tools object and shows through it; the member call can be repeated on
 * the same object once its alert has gone. Each show makes a new alert, while the card and its
 * labels stay the same.
 */
#include "uikit/permission/JVLocationAlertTools.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/permission/JVPermissionBundle.h"

std::shared_ptr<JVLocationAlertTools> JVLocationAlertTools::showAlertView(std::string title,
    std::vector<std::string> buttonTitles, std::string cancelButtonTitle, JVAlertView::ActionHandler actionHandler)
{
    auto tools = std::make_shared<JVLocationAlertTools>();
    tools->showAlertView_buttonTitles_cancelButtonTitle_actionHandler(std::move(title), std::move(buttonTitles),
        std::move(cancelButtonTitle), std::move(actionHandler));
    return tools;
}

// Builds the card on first use and returns the same view afterwards. leftLabel() and rightLabel()
// are null until this has run, which showing an alert also does.
std::shared_ptr<UIView> JVLocationAlertTools::innerView()
{
    if (m_innerView)
        return m_innerView;
    double u = JV_ScreenWidth() / 375;
    m_innerView = std::make_shared<UIView>(CGRect::make(0, 0, 315 * u, 114 * u));
    m_innerView->setBackgroundColor(jv_colorWithHexString(Value("#ffffff")));
    // The background is centred: 26.5 + 262 leaves 26.5 of the 315 on the right. Icon and arrow
    // share a middle line, 27 + 12 and 34.5 + 4.5 both giving 39.
    m_bgView = std::make_shared<UIImageView>(CGRect::make(26.5 * u, 0, 262 * u, 114 * u));
    m_bgView->setImage(UIImage::imageNamed(std::string(kPermissionBundle) + "jv_activator_locationAlert_bg"));
    m_iconView = std::make_shared<UIImageView>(CGRect::make(48 * u, 27 * u, 24 * u, 24 * u));
    m_iconView->setImage(UIImage::imageNamed(std::string(kPermissionBundle) + "jv_activator_locationAlert_icon"));
    m_arrowView = std::make_shared<UIImageView>(CGRect::make(254 * u, 34.5 * u, 9 * u, 9 * u));
    // Template mode draws the picture's shape in the tint colour set below; otherwise the tint
    // would have no effect. A picture that is not found leaves the arrow empty.
    if (auto arrow = UIImage::imageNamed(std::string(kPermissionBundle) + "jv_activator_small_arrowRight"))
        m_arrowView->setImage(arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    m_arrowView->setTintColor(jv_colorWithHexString(Value("#AAAAAA")));
    m_leftLabel = std::make_shared<UILabel>();
    m_leftLabel->setFont(UIFont::systemFontOfSize(15));
    m_leftLabel->setTextColor(jv_colorWithHexString(Value("#22242C")));
    m_leftLabel->setText(jv_localized("jv_activator_locationAlert_location"));
    // The label must have its size before it is placed, as centring depends on its height.
    m_leftLabel->sizeToFit();
    setJv_left(*m_leftLabel, jv_right(*m_iconView) + 8 * u);
    setJv_centerY(*m_leftLabel, jv_centerY(*m_iconView));
    m_rightLabel = std::make_shared<UILabel>();
    m_rightLabel->setFont(UIFont::systemFontOfSize(14));
    m_rightLabel->setTextColor(jv_colorWithHexString(Value("#AAAAAA")));
    m_rightLabel->setText(jv_localized("jv_activator_locationAlert_always"));
    m_rightLabel->sizeToFit();
    // Placed from the right, so a longer text grows to the left. On a 375-point screen it ends at
    // 254 - 8 = 246, and a text 60 wide starts at 186.
    setJv_left(*m_rightLabel, jv_left(*m_arrowView) - 8 * u - jv_width(*m_rightLabel));
    setJv_centerY(*m_rightLabel, jv_centerY(*m_iconView));
    // The background goes in first so that the others are drawn over it.
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_bgView, m_iconView, m_arrowView, m_leftLabel, m_rightLabel })
        m_innerView->addSubview(v);
    return m_innerView;
}

void JVLocationAlertTools::showAlertView_buttonTitles_cancelButtonTitle_actionHandler(std::string title,
    std::vector<std::string> buttonTitles, std::string cancelButtonTitle, JVAlertView::ActionHandler actionHandler)
{
    // While an alert is up the new request is dropped whole: its texts are not shown and its
    // handler is not kept.
    if (m_alertView && m_alertView->isShowing())
        return;
    m_alertView = JVAlertView::initWithViewAndTitle(std::move(title), {}, innerView(), JVAlertViewStyle::Alert,
        std::move(buttonTitles), std::move(cancelButtonTitle), std::move(actionHandler));
    m_alertView->setCancelOnTouch(false);
    m_alertView->show();
    // Colours and fonts belong to the alert just made, so they are set again on every show.
    m_alertView->setOtherBtnColor(jv_colorWithHexString(Value("#22242C")));
    m_alertView->setCancleBtnColor(jv_colorWithHexString(Value("#495054")));
    m_alertView->setCancleFont(UIFont::systemFontOfSize(16));
    m_alertView->setOtherFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
}
