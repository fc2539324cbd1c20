/*
 * Creates the tip strip on demand and forwards to it; before the strip exists, the start and close
 * calls do nothing.
 */
#include "features/camera/fisheye/JVFisheyeOverlays.h"

#include "platform/uikit/view/UIScreen.h"

const std::shared_ptr<JVCameraNetworkTipView>& JVFisheyeCellularTip::mobileNetWorkTipView(double height)
{
    // The first call fixes the size: a later call with another height gets the same strip back
    // unchanged.
    if (m_strip)
        return m_strip;
    double width = UIScreen::mainScreen()->bounds().size.width;
    m_strip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, 0, width, height });
    m_strip->setAccessibilityIdentifier("jarvo_ipc_cellular_tip");
    m_strip->closeButton()->setAccessibilityIdentifier("jarvo_ipc_cellular_tip_close");
    return m_strip;
}

void JVFisheyeCellularTip::handleMobileNetWorkTipView()
{
    if (m_strip)
        m_strip->showOnceIfCellular();
}

void JVFisheyeCellularTip::closeTipBtnClicked()
{
    if (m_strip)
        m_strip->closeTipBtnClicked();
}
