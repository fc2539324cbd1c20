/*
 * Lays out a bottom panel from top to bottom: title, wheel, then two buttons side by side. The
 * constructor runs the four add methods, each of which computes fixed frames from the panel's own
 * frame and keeps its part in a member for the owner to fill.
 */
#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "uikit/core/UIButtonJVHelpers.h"
#include "uikit/core/UILabelJVHelpers.h"

JV_REGISTER_CLASS(JarvoSmartCameraAlertPickerView);

JarvoSmartCameraAlertPickerView::JarvoSmartCameraAlertPickerView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
    addTitleView();
    addPickerView();
    addCancelButton();
    addConfirmButton();
}

void JarvoSmartCameraAlertPickerView::addTitleView()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    // The title takes 0 to 48 and the wheel 49 to 213. The buttons hang from the bottom edge, so
    // in a panel 265 high they start at 217.
    CGRect barFrame = CGRect::make(0, 0, frame().size.width, 48);
    auto bar = std::make_shared<UIView>(barFrame);
    bar->setBackgroundColor(config->contentColor());
    // The bar sits at the origin, so its frame also serves as the label's frame inside it.
    m_title = jv_labelWithText_font_textColor_frame("", UIFont::systemFontOfSize(16), config->textColor(), barFrame);
    m_title->setTextAlignment(NSTextAlignment::Center);
    bar->addSubview(m_title);
    addSubview(bar);
}

void JarvoSmartCameraAlertPickerView::addPickerView()
{
    double W = frame().size.width;
    auto wheelArea = std::make_shared<UIView>(CGRect::make(0, 49, W, 164));
    wheelArea->setBackgroundColor(UIColor::whiteColor());
    m_picker = std::make_shared<UIPickerView>(CGRect::make(10, 0, W - 20, 164));
    m_picker->setBackgroundColor(UIColor::whiteColor());
    wheelArea->addSubview(m_picker);
    addSubview(wheelArea);
}

namespace {

// Each button is half the panel wide; x alone decides the side. A width of 375 gives two buttons
// of 187.5.
std::shared_ptr<UIButton> panelButton(double x, const CGSize& panel)
{
    auto button = jv_buttonWithFont_textColor_backgroundColor_frame(UIFont::systemFontOfSize(20),
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor(), nullptr,
        CGRect::make(x, panel.height - 48, panel.width / 2, 48));
    button->setClipsToBounds(true);
    return button;
}

} // namespace

void JarvoSmartCameraAlertPickerView::addCancelButton()
{
    m_cancel = panelButton(0, frame().size);
    addSubview(m_cancel);
}

void JarvoSmartCameraAlertPickerView::addConfirmButton()
{
    m_confirm = panelButton(frame().size.width / 2, frame().size);
    addSubview(m_confirm);
}
