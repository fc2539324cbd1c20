#include "features/camera/cloud/views/JVCameraNetworkTipView.h"

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JVCameraNetworkTipView::JVCameraNetworkTipView(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    setBackgroundColor(JV_HexAlphaColor(0x000000, 0.8));
    setHidden(true);
    auto label = std::make_shared<UILabel>(CGRect { 10, 0, w - 10 - 64, h });
    label->setText(jv_localized("ipc_play_mobileplay_tips"));
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(13));
    label->setNumberOfLines(1);
    addSubview(label);
    auto close = UIButton::buttonWithType(UIButtonType::Custom);
    close->setFrame({ w - 12 - 44, (h - 44) / 2, 44, 44 });
    close->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_networkTip_close"), UIControlStateNormal);
    close->setAccessibilityIdentifier("jarvo_ipc_network_tip_close");
    close->addTarget([this](UIControl&) { closeTipBtnClicked(); }, UIControlEventTouchUpInside);
    addSubview(close);
}

void JVCameraNetworkTipView::showOnceIfCellular()
{
    if (m_hasDisplayed)
        return;
    m_hasDisplayed = true;
    if (!JV_NetworkWWANReachable())
        return;
    setHidden(false);
    if (auto parent = superview())
        parent->bringSubviewToFront(this);
    std::weak_ptr<JVCameraNetworkTipView> weak = weakFromThis<JVCameraNetworkTipView>();
    DispatchQueue::main()->after(kSeconds, [weak] {
        if (auto tip = weak.lock())
            tip->closeTipBtnClicked();
    });
}
