/*
 * Shows the camera's or the cloud's video and turns touches into zoom, pan, camera movement and
 * tap events. setAction takes the video view from the shared context and puts zoom and offset back
 * to their start, and layoutSubviews keeps the video and the gesture layer at full size. The
 * gesture view reports back here: a swipe turns the camera only at normal scale, while pinch and
 * pan update the scale and offset and pass them to the drawing surface.
 */
#include "features/camera/script/panel/JVRCTCameraPlayerView.h"

#include <algorithm>

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPtz.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIColor.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"

namespace {

// The camera turns against the swipe: the picture follows the finger.
const char* ptzDirectionAgainst(unsigned swipe)
{
    switch (swipe) {
    case UISwipeGestureRecognizerDirectionRight: return JarvoSmartCameraPTZDirectionLeft;
    case UISwipeGestureRecognizerDirectionLeft: return JarvoSmartCameraPTZDirectionRight;
    case UISwipeGestureRecognizerDirectionUp: return JarvoSmartCameraPTZDirectionDown;
    default: return JarvoSmartCameraPTZDirectionUp;
    }
}

// One quick touch of one finger: the platform's tap, which also fails
// once the finger has stayed down longer than a tap lasts.
class ShortTapRecognizer : public UITapGestureRecognizer {
public:
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        // Only the first finger of a new touch sets the start time; a later finger must not
        // restart the clock. The check has to come before the base class handles the new touches.
        if (state() == UIGestureRecognizerState::Possible && m_touches.empty())
            m_downAt = event.timestamp();
        UITapGestureRecognizer::touchesBegan(touches, event);
    }
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        // The recognizer must fail before the base class sees the finger lift, or a long hold
        // would still count as a tap.
        if (state() == UIGestureRecognizerState::Possible && event.timestamp() - m_downAt > JVRCTCameraPlayerView::kLongestTap)
            setState(UIGestureRecognizerState::Failed);
        UITapGestureRecognizer::touchesEnded(touches, event);
    }

private:
    double m_downAt { 0 };
};

} // namespace

JVRCTCameraPlayerView::JVRCTCameraPlayerView()
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    m_gestureView = std::make_shared<JVCameraGestureView>(bounds());
    m_gestureView->setBackgroundColor(UIColor::clearColor());
    // The gesture view reports every touch that ends without a swipe (a
    // pinch, a pan, a hold); the bundle hears of taps alone.
    m_tap = std::make_shared<ShortTapRecognizer>();
    // The block holds a bare pointer to this view, which is why the destructor takes the
    // recognizer off the gesture view.
    m_tap->addTarget([this](UIGestureRecognizer&) { tapped(); });
    m_tap->setDelegate(m_together);
    m_gestureView->addGestureRecognizer(m_tap);
    addSubview(m_gestureView);
}

JVRCTCameraPlayerView::~JVRCTCameraPlayerView()
{
    // Its action points here, and the gesture view may be held elsewhere.
    m_gestureView->removeGestureRecognizer(m_tap.get());
}

// Runs in full even when the action is unchanged, so sending it again picks up a video view that
// was not in the context the first time.
void JVRCTCameraPlayerView::setAction(std::int32_t action)
{
    m_action = action;
    // A weak pointer to this view cannot be had in the constructor, so the delegate is set here
    // and again at each layout.
    m_gestureView->setDelegate(weakFromThis<JVRCTCameraPlayerView>());
    if (m_previewView)
        m_previewView->removeFromSuperview();
    m_previewView.reset();
    auto& context = JVRCTCameraPanelContext::sharedInstance();
    if (m_isPPCS) {
        if (auto cloud = context.cloudCamera())
            m_previewView = cloud->videoView();
    } else if (auto camera = context.camera()) {
        m_previewView = camera->videoView();
    }
    m_videoScaled = 1;
    m_videoOffset = {};
    if (m_previewView) {
        // The surface belongs to the camera or cloud manager and may still carry the last frame,
        // zoom and offset of an earlier player, so all three are reset along with the fields here.
        if (auto* surface = videoSurface()) {
            surface->jarvo_clear();
            surface->jarvo_setScaled(1);
            surface->jarvo_setOffset({});
        }
        // Index 0 puts the video below the gesture view, which must stay on top to receive the
        // touches.
        insertSubviewAtIndex(m_previewView, 0);
        m_previewView->setFrame(bounds());
    }
    // Sent last, when the video view is already in place if there is one. Other actions send
    // nothing.
    if (m_action == 2 && m_onChange)
        m_onChange(Value::dict({ { "key", "preview" } }));
}

void JVRCTCameraPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_gestureView->setDelegate(weakFromThis<JVRCTCameraPlayerView>());
    m_gestureView->setFrame(bounds());
    if (m_previewView)
        m_previewView->setFrame(bounds());
}

JarvoSmartEAGLView* JVRCTCameraPlayerView::videoSurface() const
{
    // The cloud player's view is the surface; a camera object's view holds it.
    if (auto* surface = dynamic_cast<JarvoSmartEAGLView*>(m_previewView.get()))
        return surface;
    if (m_previewView)
        for (const auto& child : m_previewView->subviews())
            if (auto* surface = dynamic_cast<JarvoSmartEAGLView*>(child.get()))
                return surface;
    return nullptr;
}

std::string JVRCTCameraPlayerView::cameraId() const
{
    auto camera = JVRCTCameraPanelContext::sharedInstance().camera();
    return camera ? camera->devId() : std::string();
}

// Cloud video has no live camera to turn, and action 1 rules it out as well; every other action
// allows it.
bool JVRCTCameraPlayerView::ptzAllowed() const
{
    return !m_isPPCS && m_action != 1;
}

void JVRCTCameraPlayerView::startPtz(unsigned swipeDirection)
{
    if (ptzAllowed())
        JVRCTCameraPtz::start(cameraId(), ptzDirectionAgainst(swipeDirection));
}

void JVRCTCameraPlayerView::stopPtz()
{
    if (ptzAllowed())
        JVRCTCameraPtz::stop(cameraId());
}

void JVRCTCameraPlayerView::gestureView_swipeStart(JVCameraGestureView&, unsigned direction)
{
    // The swipe is noted even when the picture is zoomed or turning is not allowed, so that its
    // end can be matched.
    m_swipeOn = true;
    // Comparing with exactly 1 works because the clamp in the pinch handler returns 1.0 itself at
    // the lower end.
    if (m_videoScaled == 1)
        startPtz(direction);
}

void JVRCTCameraPlayerView::gestureViewSwipeStop(JVCameraGestureView&)
{
    // An end without a noted start is ignored, so the camera is not sent a stop for a swipe that
    // never began.
    if (!m_swipeOn)
        return;
    m_swipeOn = false;
    if (m_videoScaled == 1)
        stopPtz();
}

void JVRCTCameraPlayerView::tapped()
{
    if (auto context = JVRCTPanelContext::currentPanelContext())
        context->eventDispatcher("didTapVideoView");
}

void JVRCTCameraPlayerView::gestureView_pinchWithScale(JVCameraGestureView&, double change)
{
    // The change multiplies the current scale and the result stays within 1 and 3: 2 times 1.8
    // gives 3.6 and is held at 3, while 1.2 times 0.5 gives 0.6 and returns to 1.
    m_videoScaled = std::clamp(m_videoScaled * change, 1.0, 3.0);
    if (auto* surface = videoSurface())
        surface->jarvo_setScaled(float(m_videoScaled));
}

void JVRCTCameraPlayerView::gestureView_panWithPoint(JVCameraGestureView&, CGPoint moved)
{
    CGSize size = m_previewView ? m_previewView->bounds().size : bounds().size;
    // The limit grows with the zoom: a 300-point wide view may shift 300 points either way at
    // scale 2 and 600 at scale 3. At scale 1 the limit is 0, so a pan brings the offset back to
    // the middle.
    double limitX = size.width * (m_videoScaled - 1), limitY = size.height * (m_videoScaled - 1);
    m_videoOffset.x = std::clamp(m_videoOffset.x + moved.x, -limitX, limitX);
    m_videoOffset.y = std::clamp(m_videoOffset.y + moved.y, -limitY, limitY);
    if (auto* surface = videoSurface())
        surface->jarvo_setOffset(m_videoOffset);
}
