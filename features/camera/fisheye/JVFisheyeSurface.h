#pragma once
// JVFisheyeSurface: what the three fisheye pages (live, cloud, SD card)
// share around the fisheye renderer: making it from a lens template,
// putting its view into the page's video area with the four gestures
// once it is ready, the frame path (NV12 → I420 → renderer) on whatever
// thread delivers frames, turning pans, pinches and double taps into the
// renderer's touches and zoom steps, and saving a screenshot to the album.
//
//   m_surface = JVFisheyeSurface::make(JVFisheyeSurface::Page::Live,
//   m_glBGview, devId(), hooks); m_surface->create(templateText, fixType); //
//   on connect (live) or at load m_surface->handleFrame(sample); // the
//   presenter's frame thread m_surface->closeEpRenderer(); // at teardown
//
// The renderer sits in a locked owner: create() and closeEpRenderer()
// (main thread only) swap it under the lock, and a frame takes its own
// reference under the same lock, so a renderer closed meanwhile is never used afterwards
// (a closed renderer drops what still reaches it).
//
// A screenshot is saved only when both files (the PNG and its JPEG
// thumbnail) were written; otherwise nothing stays in the album and the
// page is told it failed.
//
// Thread-safety: handleFrame() from any thread; everything else on the main
// thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/PixelBuffer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/vision/EPSingleFishRendererSDK.h"

class JVFisheyeSurface : public EPRendererSDKDelegate, public std::enable_shared_from_this<JVFisheyeSurface> {
public:
    enum class Page { Live, Cloud, SDCard };
    static constexpr double kZoomMin = 0.5;
    static constexpr double kZoomMax = 4.0;
    static constexpr double kZoomStart = 1.0;
    static constexpr double kDoubleTapZoom = 2500.0;
    static constexpr double kPinchFactor = 2.0;

    struct Hooks {
        // A single tap that was not a double tap.
        std::function<void()> singleTap;
        // The screenshot is in the album (its picture), or it failed (null).
        std::function<void(const UIImagePtr& saved)> screenshotDone;
    };

    static std::shared_ptr<JVFisheyeSurface> make(
        Page page, std::shared_ptr<UIView> videoArea, std::string devId, Hooks hooks);
    ~JVFisheyeSurface() override;

    void create(const std::string& lensTemplate, int mount);
    void closeEpRenderer();
    void setMount(int mount);
    void snapshot();
    void handleFrame(const SampleBufferRef& sample);

    std::shared_ptr<EPSingleFishRendererSDK> epRenderer() const;
    const std::shared_ptr<UIView>& glview() const { return m_glview; }
    bool isReady() const { return m_glview != nullptr; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGR() const { return m_panGR; }
    const std::shared_ptr<UIPinchGestureRecognizer>& pinGR() const { return m_pinGR; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGR() const { return m_tapGR; }
    const std::shared_ptr<UITapGestureRecognizer>& doubleTapGR() const { return m_doubleTapGR; }
    // Where the last pan began, moved and ended; the moves also hold a
    // pinch's centre and a double tap's place. Points in the video area.
    CGPoint startLocation() const { return m_startLocation; }
    CGPoint movingLocation() const { return m_movingLocation; }
    CGPoint endLocation() const { return m_endLocation; }
    // The pinch's finger spread when it began, and now.
    double startDistance() const { return m_startDistance; }
    double movingDistance() const { return m_movingDistance; }
    // The next double tap zooms in; one flag for each kind of page, for the app's
    // life.
    static bool doubleTapZoomIn(Page page);
    static void setDoubleTapZoomIn(Page page, bool zoomIn);

    void handlePanGR(UIGestureRecognizer& recognizer);
    void handlePinGR(UIGestureRecognizer& recognizer);
    void handleTapGR(UIGestureRecognizer& recognizer);
    void handleDoubleTapGR(UIGestureRecognizer& recognizer);

    void epRendererReadyForPlay() override;
    void epRendererScreenshotCompleted_image(bool success, const UIImagePtr& image) override;

private:
    JVFisheyeSurface(Page page, std::shared_ptr<UIView> videoArea, std::string devId, Hooks hooks);
    void handler(const std::shared_ptr<EPSingleFishRendererSDK>& renderer);
    void initGestureRecognizer();
    bool saveScreenshot(const UIImagePtr& image);
    // The move that marks a pinch's centre or a double tap's place.
    void markPoint(EPSingleFishRendererSDK& renderer, CGPoint at);

    Page m_page;
    std::shared_ptr<UIView> m_glBGview;
    std::string m_devId;
    Hooks m_hooks;
    mutable std::mutex m_rendererMutex;
    std::shared_ptr<EPSingleFishRendererSDK> m_renderer;
    std::shared_ptr<UIView> m_glview;
    std::shared_ptr<UIPanGestureRecognizer> m_panGR;
    std::shared_ptr<UIPinchGestureRecognizer> m_pinGR;
    std::shared_ptr<UITapGestureRecognizer> m_tapGR;
    std::shared_ptr<UITapGestureRecognizer> m_doubleTapGR;
    CGPoint m_startLocation {};
    CGPoint m_movingLocation {};
    CGPoint m_endLocation {};
    double m_startDistance { 0 };
    double m_movingDistance { 0 };
    // A pan's touch down the renderer has not had lifted (a cancelled pan).
    bool m_fingerDown { false };
};
