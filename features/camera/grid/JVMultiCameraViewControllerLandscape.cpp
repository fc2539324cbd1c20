// The grid's landscape controls: the live page's control mask over the
// tiles, acting on the selected camera as the bottom bar does, with its
// direction guide and zoom buttons only in single view.

#include "features/camera/grid/JVMultiCameraViewController.h"
#include "platform/uikit/view/UIScreen.h"

void JVMultiCameraViewController::addLandscapeControls()
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The screen's sides are swapped, so bounds of 390 by 844 give a mask 844 wide and 390 high.
    // This holds only while the bounds are read in portrait.
    m_fsControlView = std::make_shared<JVCameraPreviewControlMaskView>(CGRect { 0, 0, screen.height, screen.width },
        sharedFromThis<JVMultiCameraViewController>());
    m_fsControlView->setHidden(true);
    // Held to talk, as the bottom bar's microphone; every tile plays SD.
    m_fsControlView->updateMicActionWithTalkWay_isTalking(true, false);
    m_fsControlView->setIsHDBtnHidden(true);
    m_fsControlView->setHiddenForRoom(true);
    view()->addSubview(m_fsControlView);
}

// Does nothing until addLandscapeControls has made the mask, as do the other updates below.
void JVMultiCameraViewController::enableLandscapeTools(bool enabled)
{
    if (m_fsControlView)
        m_fsControlView->enableAllControl(enabled);
}

void JVMultiCameraViewController::updateLandscapePad(bool zoom, unsigned disabled)
{
    if (!m_fsControlView)
        return;
    bool single = m_pageSize == 1;
    auto guide = m_fsControlView->controlView();
    // The loop only takes directions away, so all are enabled first; otherwise one disabled by an
    // earlier call would stay so. With disabled at 5, bits 1 and 4 go and bits 2 and 8 stay
    // usable.
    guide->enableAllDirection();
    for (unsigned bit : { 1u, 2u, 4u, 8u })
        if (disabled & bit)
            guide->disableDirection(bit);
    m_fsControlView->updatePTZControlViewIfisSupportedPTZ(single);
    // Zoom buttons need both conditions: zoom true with a page size of 4 still hides them.
    m_fsControlView->setHiddenForRoom(!(zoom && single));
}

void JVMultiCameraViewController::controlView_didControlAction(JVCameraPreviewControlMaskView&, unsigned control)
{
    switch (control) {
    case JVCameraControlSound: soundAction(); break;
    case JVCameraControlRecord: recordAction(); break;
    case JVCameraControlSnapshot: snapShootAction(); break;
    // Talk spans two events: the press starts it and the release ends it, so both cases must stay
    // paired.
    case JVCameraControlMicPressStart: startTalk(); break;
    case JVCameraControlMicPressEnd: talkOverAction(); break;
    case JVCameraControlBack: fullscreenAction(); break;
    default: break;
    }
}

void JVMultiCameraViewController::startWithLandSpacePTZDirection(unsigned direction) { startPTZWithDirection(direction); }

void JVMultiCameraViewController::stopLandSpacePTZ() { stopPTZ(); }

void JVMultiCameraViewController::enableLandscapeTalkPeers(bool enabled)
{
    if (!m_fsControlView)
        return;
    // The microphone and back controls are left out, so they keep their state whichever value is
    // passed.
    for (unsigned control : { JVCameraControlSound, JVCameraControlRecord, JVCameraControlSnapshot })
        m_fsControlView->enableControl_isEnabled(control, enabled);
}

void JVMultiCameraViewController::stopLandscapeRecordLoading()
{
    if (m_fsControlView)
        m_fsControlView->stopLoadingControl(JVCameraControlRecord);
}
