#pragma once
// What the cloud and SD playback pages share of full screen: the portrait
// video frame, the full-screen button at the video's lower right, the
// landscape controls (made at the rotated screen's size, hidden, with a
// tap on the video sliding them in landscape), and the time bar as a
// bottom strip in landscape that slides with the controls.
//
//   m_fsControl = jv_playback_makeControls(*view(), *m_zoom, weakSelf, [weak] { return !page->isPortrait(); });
//   jv_playback_layoutTimeBarForLandscape(*m_timeLine, W, H);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/cloud/views/JVPlaybackVideoZoom.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"

// Under the navigation bar, the screen's width at 16:9.
CGRect jv_playback_portraitVideoFrame();
// A 46 pt button at the lower right of `video` that calls `action`.
std::shared_ptr<UIButton> jv_playback_fullScreenButton(const CGRect& video, const std::string& identifier,
    std::function<void()> action);
// The controls in `page`, hidden; a single tap on the video slides them while `landscape()`.
std::shared_ptr<JVCameraPlaybackControlMaskView> jv_playback_makeControls(UIView& page, JVPlaybackVideoZoom& video,
    std::weak_ptr<JVCameraControlViewDelegate> delegate, std::function<bool()> landscape);
// The landscape bar: a 46 pt strip along the bottom without its long bar.
void jv_playback_layoutTimeBarForLandscape(JVCameraTimeLineScrollView& bar, double width, double height);
// The bar (and the strip above it, when given) below the page's bottom
// `height` while the controls hide, back when they show.
void jv_playback_slideTimeBar(JVCameraTimeLineScrollView& bar, UIView* strip, bool hidden, bool animated, double height);
