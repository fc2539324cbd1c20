#include "features/camera/fisheye/JVFisheyeOverlays.h"

#include <algorithm>

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

const std::shared_ptr<UIView>& JVFisheyeCellularTip::mobileNetWorkTipView(double height)
{
    if (m_strip)
        return m_strip;
    double width = UIScreen::mainScreen()->bounds().size.width;
    m_strip = std::make_shared<UIView>(CGRect { 0, 0, width, height });
    m_strip->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    m_strip->setHidden(true);
    m_strip->setAccessibilityIdentifier("jarvo_ipc_cellular_tip");
    auto label = std::make_shared<UILabel>(CGRect { 10, 0, std::max(0.0, width - 10 - 64), height });
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(13));
    label->setNumberOfLines(1);
    label->setText(jv_localized("ipc_play_mobileplay_tips"));
    auto close = std::make_shared<UIButton>(CGRect { width - 12 - 44, (height - 44) / 2, 44, 44 });
    close->setImage(jv_ipc_panel_imageNamed("jv_camera_networkTip_close"), UIControlStateNormal);
    close->setAccessibilityIdentifier("jarvo_ipc_cellular_tip_close");
    std::weak_ptr<JVFisheyeCellularTip> weak = weak_from_this();
    close->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->closeTipBtnClicked();
        },
        UIControlEventTouchUpInside);
    m_strip->addSubview(label);
    m_strip->addSubview(close);
    return m_strip;
}

void JVFisheyeCellularTip::handleMobileNetWorkTipView()
{
    if (m_decided)
        return;
    m_decided = true;
    bool cellular = JV_NetworkWWANReachable();
    if (m_strip)
        m_strip->setHidden(!cellular);
    if (!cellular)
        return;
    // Held until it has run, as the tip's own timer.
    auto self = shared_from_this();
    DispatchQueue::main()->after(kShownFor, [self] { self->closeTipBtnClicked(); });
}

void JVFisheyeCellularTip::closeTipBtnClicked()
{
    if (m_strip)
        m_strip->setHidden(true);
}
