#pragma once
// What the cloud and SD playback pages share of full screen: the portrait
// video frame, the full-screen button at the video's lower right, the
// cellular tip along the video's foot (in landscape along the picture's
// foot just above the time bar's strip), the zoomable video's tap and its
// picture following the presenter, the
// landscape controls (made at the rotated screen's size, hidden, with a
// tap on the video sliding them in landscape), and the time bar as a
// bottom strip in landscape that slides with the controls. The fisheye
// pages place their cellular tip by the same rule.
//
//   auto views = jv_playback_makeFullScreen(sharedFromThis<Page>(), *m_zoom, "jarvo_ipc_full", 46);
//   jv_playback_layoutTimeBarForLandscape(*m_timeLine, W, H);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/cloud/views/JVCameraNetworkTipView.h"
#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/cloud/views/JVPlaybackVideoArea.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"

// The portrait video area: from the status bar down, the bar's 44 pt, the
// screen's width at 16:9 and the 46-pt strip of sound and full screen under
// the picture. Its foot is the top of what the page shows below the video.
CGRect jv_playback_portraitVideoFrame();
// Where a portrait playback page centres its video's toasts: half way down
// the status bar and the zoomable video (16:9 with the bar and the strip).
CGPoint jv_playback_portraitToastPoint();
// A 46 pt button at the lower right of `video` that calls `action`.
std::shared_ptr<UIButton> jv_playback_fullScreenButton(const CGRect& video, const std::string& identifier,
    std::function<void()> action);
// The controls in `page`, hidden, at the turned screen's size; they slide
// only when the page asks.
std::shared_ptr<JVCameraPlaybackControlMaskView> jv_playback_makeControls(UIView& page,
    std::weak_ptr<JVCameraControlViewDelegate> delegate);
// The controls in `page`, hidden; a single tap on the video slides them while `landscape()`.
std::shared_ptr<JVCameraPlaybackControlMaskView> jv_playback_makeControls(UIView& page, JVPlaybackVideoArea& video,
    std::weak_ptr<JVCameraControlViewDelegate> delegate, std::function<bool()> landscape);
struct JVPlaybackFullScreenSetup {
    std::string buttonIdentifier;
    double tipHeight { 46 };
    // The full-screen button's tap.
    std::function<void()> toggle;
    // The zoomed view's size changed: the presenter's picture follows it.
    std::function<void(const std::shared_ptr<UIView>& gestureView)> videoMoved;
    std::weak_ptr<JVCameraControlViewDelegate> delegate;
    std::function<bool()> landscape;
};

struct JVPlaybackFullScreenViews {
    std::shared_ptr<UIButton> button;
    std::shared_ptr<JVCameraNetworkTipView> tip;
    std::shared_ptr<JVCameraPlaybackControlMaskView> controls;
};

// The button and the tip in `page` at the portrait video, the presenter
// following `video`, then the controls (jv_playback_makeControls).
JVPlaybackFullScreenViews jv_playback_makeFullScreen(UIView& page, JVPlaybackVideoArea& video, JVPlaybackFullScreenSetup setup);
// The same for a playback page: its full-screen action on the button, its
// presenter following the zoomed video, itself as the controls' delegate,
// its orientation for the controls' slide.
template<class Page>
JVPlaybackFullScreenViews jv_playback_makeFullScreen(const std::shared_ptr<Page>& page, JVPlaybackVideoArea& video,
    std::string buttonIdentifier, double tipHeight)
{
    std::weak_ptr<Page> weak = page;
    return jv_playback_makeFullScreen(*page->view(), video,
        { std::move(buttonIdentifier), tipHeight,
            [weak] {
                if (auto p = weak.lock())
                    p->fullscreenAction();
            },
            [weak](const std::shared_ptr<UIView>& gestureView) {
                if (auto p = weak.lock())
                    p->presenter()->updateVideoViewFrameWithView(gestureView);
            },
            std::weak_ptr<JVCameraControlViewDelegate>(page),
            [weak] {
                auto p = weak.lock();
                return p && !p->isPortrait();
            } });
}
// The landscape controls' taps on the page's own actions.
template<class Page>
void jv_playback_controlAction(Page& page, long control)
{
    switch (control) {
    case JVCameraControlTypeSound: page.soundAction(); break;
    case JVCameraControlTypeRecord: page.recordAction(); break;
    case JVCameraControlTypeSnapshot:
        // The pages name their snapshot either way.
        if constexpr (requires { page.snapAction(); })
            page.snapAction();
        else
            page.snapShootAction();
        break;
    case JVCameraControlTypePause: page.pauseAction(); break;
    case JVCameraControlTypeBack: page.fullscreenAction(); break;
    default: break;
    }
}
// The landscape time bar's strip along the screen's bottom.
inline constexpr double kJVPlaybackLandscapeStrip = 46;
// The cellular tip, at its own height: upright at the foot of the portrait
// video (of `video`, for a page whose video lies elsewhere); in landscape
// (`width` × `height`) with its foot `above` points over the screen's
// bottom, just above the time bar's strip unless a page without one says
// 0, in front of the landscape controls so that its close button takes its
// taps: full width, or, given the controls, only between those reaching
// into its band. Whether it shows is the tip's own; turning neither shows
// nor hides it.
void jv_playback_layoutTipForPortrait(JVCameraNetworkTipView& tip);
void jv_playback_layoutTipForPortrait(JVCameraNetworkTipView& tip, const CGRect& video);
void jv_playback_layoutTipForLandscape(JVCameraNetworkTipView& tip, double width, double height,
    double above = kJVPlaybackLandscapeStrip);
// As above, between the landscape controls that reach into the tip's
// band (those left of the middle and those right of it), so that the tip
// covers none of them and a tap on one never lands on the tip.
void jv_playback_layoutTipForLandscape(JVCameraNetworkTipView& tip, double width, double height, const UIView& controls,
    double above = kJVPlaybackLandscapeStrip);
// The landscape bar: a 46 pt strip along the bottom without its long bar.
void jv_playback_layoutTimeBarForLandscape(JVCameraTimeLineScrollView& bar, double width, double height);
// The bar (and the strip above it, when given) below the page's bottom
// `height` while the controls hide, back when they show.
void jv_playback_slideTimeBar(JVCameraTimeLineScrollView& bar, UIView* strip, bool hidden, bool animated, double height);
