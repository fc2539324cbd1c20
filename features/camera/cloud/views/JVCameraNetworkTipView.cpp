#include "features/camera/cloud/views/JVCameraNetworkTipView.h"

#include <algorithm>

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JVCameraNetworkTipView::JVCameraNetworkTipView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(JV_HexAlphaColor(0x000000, 0.8));
    setHidden(true);
    m_label = std::make_shared<UILabel>();
    m_label->setText(jv_localized("ipc_play_mobileplay_tips"));
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setFont(UIFont::systemFontOfSize(13));
    m_label->setNumberOfLines(1);
    addSubview(m_label);
    m_close = UIButton::buttonWithType(UIButtonType::Custom);
    m_close->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_networkTip_close"), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("jarvo_ipc_network_tip_close");
    m_close->addTarget([this](UIControl&) { closeTipBtnClicked(); }, UIControlEventTouchUpInside);
    addSubview(m_close);
    placeParts();
}

void JVCameraNetworkTipView::layoutSubviews() { placeParts(); }

// Text from the left, the close button at the right end, both centred on
// the bar, however wide the page has made it.
void JVCameraNetworkTipView::placeParts()
{
    CGSize size = bounds().size;
    m_label->setFrame({ 10, 0, std::max(0.0, size.width - 10 - 64), size.height });
    m_close->setFrame({ size.width - 12 - 44, (size.height - 44) / 2, 44, 44 });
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
