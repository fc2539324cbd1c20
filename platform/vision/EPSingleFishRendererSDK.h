#pragma once
// EPSingleFishRendererSDK: the fisheye renderer kit the fisheye camera
// pages draw through. A renderer is made from a lens template
// (FisheyeLensTemplate; an empty or unreadable one gives the plain frame,
// scaled), takes planar I420 frames on any thread, de-warps each into its
// drawing view (GLView) following touches and zoom steps, and hands out
// screenshots of what it shows.
//
//   auto renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString("", lensText);
//   renderer->setDelegate(page);                    // ready comes on the main queue
//   renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
//   renderer->epTranslateYUVData_width_height(i420, w, h);   // any thread
//   renderer->epTouchDown_pointY(x, y); ... renderer->epTouchUp();
//   renderer->epSaveScreen_wideScreen("", true);    // result on the main thread
//   renderer->uninitEpRenderer();                   // frames after it are dropped
//
// The picture reaches GLView on the main queue; the view's size (in
// pixels: points × the screen's scale) is the size frames are de-warped to.
//
// IMPORTANT: thread-safety: frames may come from any thread while the main
// thread touches, zooms or closes the renderer: the view state sits under
// a lock, and frames are de-warped one at a time. Everything else is for
// the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/vision/FisheyeDewarper.h"

class EPSingleFishRendererSDK;

class EPRendererSDKDelegate {
public:
    virtual ~EPRendererSDKDelegate() = default;
    virtual void epRendererReadyForPlay() { }
    virtual void epRendererScreenshotCompleted_image(bool success, const UIImagePtr& image)
    {
        (void)success, (void)image;
    }
    virtual void epRndererFirstFrameSuccessful() { }
};

// The drawing view: the latest de-warped picture, filling the view.
class EPFisheyeGLView : public UIImageView {
    JV_CLASS(EPFisheyeGLView, UIImageView)
public:
    void layoutSubviews() override;

private:
    friend class EPSingleFishRendererSDK;
    std::weak_ptr<EPSingleFishRendererSDK> m_renderer;
};

class EPSingleFishRendererSDK : public std::enable_shared_from_this<EPSingleFishRendererSDK> {
public:
    static std::shared_ptr<EPSingleFishRendererSDK> initEpRendererByEid_templateString(
        const std::string& eid, const std::string& templateString);
    ~EPSingleFishRendererSDK();
    EPSingleFishRendererSDK(const EPSingleFishRendererSDK&) = delete;
    EPSingleFishRendererSDK& operator=(const EPSingleFishRendererSDK&) = delete;

    void setDelegate(std::weak_ptr<EPRendererSDKDelegate> delegate);
    void epBallScalePosWithPlayType_min_max_initDis(int playType, double minimum, double maximum, double initial);
    void setTimeStringPosition_size_fromRect(CGPoint position, double size, CGRect rect);
    void epSingleFishFixType(int mount);
    std::shared_ptr<UIView> GLView();
    void epSingleFishPlayerType(int displayMode);

    // Any thread. A frame whose bytes do not match its size is dropped.
    void epTranslateYUVData_width_height(const Bytes& i420, std::int32_t width, std::int32_t height);

    void epTouchDown_pointY(std::int32_t x, std::int32_t y);
    void epTouchMove_pointY(std::int32_t x, std::int32_t y);
    void epTouchUp();
    void epTouchZoom(double value);

    void epSaveScreen_wideScreen(const std::string& path, bool wideScreen);
    void uninitEpRenderer();

    // What the template said: its lens, or why the view is plain.
    const std::optional<FisheyeLensTemplate>& lens() const { return m_lens; }
    const std::optional<NSError>& templateError() const { return m_templateError; }
    FisheyeViewState viewState() const;
    int displayMode() const { return m_displayMode; }
    bool isClosed() const;
    // The last de-warped picture (null before the first frame).
    std::shared_ptr<const FisheyePicture> lastPicture() const;
    int mapBuilds() const;
    // Pictures handed to the drawing view so far (main thread): a waiter
    // for "a frame made after this change is on screen" counts on it.
    std::uint64_t framesShown() const { return m_framesShown; }

private:
    EPSingleFishRendererSDK() = default;
    friend class EPFisheyeGLView;
    void setOutputSize(int width, int height, double widthPoints);
    void show(const UIImagePtr& image, bool first);

    std::optional<FisheyeLensTemplate> m_lens;
    std::optional<NSError> m_templateError;
    std::weak_ptr<EPRendererSDKDelegate> m_delegate;
    std::shared_ptr<EPFisheyeGLView> m_glView;
    int m_displayMode { 0 };
    double m_scale { 1 };
    CGPoint m_timePosition;
    double m_timeSize { 0 };
    CGRect m_timeRect;

    mutable std::mutex m_stateMutex;
    FisheyeViewControl m_control;
    int m_outputWidth { 640 };
    int m_outputHeight { 360 };
    bool m_closed { false };
    bool m_shownFirst { false };
    std::uint64_t m_framesShown { 0 };
    std::shared_ptr<const FisheyePicture> m_lastPicture;
    UIImagePtr m_lastImage;

    // Serialises frames; the maps live with the dewarper.
    mutable std::mutex m_frameMutex;
    std::unique_ptr<FisheyeDewarper> m_dewarper;
};
