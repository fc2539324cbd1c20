/*
 * Frames go from the caller's thread through the dewarper and the colour conversion, then are
 * posted to the main queue, where show() hands them to the drawing view. m_stateMutex guards the
 * view control, the output size, the closed flag and the last picture. m_frameMutex guards the
 * dewarper and is held for a whole frame. A frame takes m_stateMutex inside m_frameMutex, and only
 * briefly, so touches need not wait for de-warping; nesting the two the other way round could
 * deadlock.
 */
#include "platform/vision/EPSingleFishRendererSDK.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"

void EPFisheyeGLView::layoutSubviews()
{
    UIImageView::layoutSubviews();
    auto renderer = m_renderer.lock();
    CGSize size = bounds().size;
    // A view smaller than a point either way leaves the previous output size in force, which is
    // 640 × 360 at the start.
    if (!renderer || size.width < 1 || size.height < 1)
        return;
    double scale = UIScreen::mainScreen()->scale();
    // At scale 2, a view of 320 × 180 points asks for 640 × 360 pixels.
    renderer->setOutputSize(int(std::lround(size.width * scale)), int(std::lround(size.height * scale)), size.width);
}

std::shared_ptr<EPSingleFishRendererSDK> EPSingleFishRendererSDK::initEpRendererByEid_templateString(
    const std::string&, const std::string& templateString)
{
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<EPSingleFishRendererSDK> renderer(new EPSingleFishRendererSDK());
    if (templateString.empty()) {
        // A template error does not stop creation: m_lens stays empty and the dewarper falls back
        // to plain scaling.
        renderer->m_templateError = NSError(kFisheyeLensErrorDomain, 1, "no lens template");
    } else if (auto lens = FisheyeLensTemplate::parse(templateString)) {
        renderer->m_lens = *lens;
        renderer->m_control.setLensFieldOfView(lens->fieldOfViewDegrees);
    } else {
        renderer->m_templateError = lens.error();
    }
    renderer->m_scale = UIScreen::mainScreen()->scale();
    renderer->m_dewarper = std::make_unique<FisheyeDewarper>(renderer->m_lens);
    renderer->m_glView = std::make_shared<EPFisheyeGLView>();
    // The renderer owns the view, so the link back is weak to avoid an ownership cycle.
    renderer->m_glView->m_renderer = renderer;
    // Ready once the caller has set its delegate: after the current task.
    DispatchQueue::main()->async([weak = std::weak_ptr(renderer)] {
        auto self = weak.lock();
        if (!self || self->isClosed())
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->epRendererReadyForPlay();
    });
    return renderer;
}

EPSingleFishRendererSDK::~EPSingleFishRendererSDK() = default;

void EPSingleFishRendererSDK::setDelegate(std::weak_ptr<EPRendererSDKDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void EPSingleFishRendererSDK::epBallScalePosWithPlayType_min_max_initDis(
    int, double minimum, double maximum, double initial)
{
    std::lock_guard lock(m_stateMutex);
    m_control.setZoomLimits(minimum, maximum, initial);
}

void EPSingleFishRendererSDK::setTimeStringPosition_size_fromRect(CGPoint position, double size, CGRect rect)
{
    m_timePosition = position;
    m_timeSize = size;
    m_timeRect = rect;
}

void EPSingleFishRendererSDK::epSingleFishFixType(int mount)
{
    std::lock_guard lock(m_stateMutex);
    m_control.setMount(mount);
}

std::shared_ptr<UIView> EPSingleFishRendererSDK::GLView() { return m_glView; }

void EPSingleFishRendererSDK::epSingleFishPlayerType(int displayMode) { m_displayMode = displayMode; }

void EPSingleFishRendererSDK::setOutputSize(int width, int height, double widthPoints)
{
    std::lock_guard lock(m_stateMutex);
    m_outputWidth = width;
    m_outputHeight = height;
    // The guard prevents a division by zero. The height in points follows from the pixel ratio:
    // 640 × 360 pixels at 320 points wide gives 180.
    if (width > 0)
        m_control.setViewSize(widthPoints, widthPoints * height / width);
}

void EPSingleFishRendererSDK::epTranslateYUVData_width_height(
    const Bytes& i420, std::int32_t width, std::int32_t height)
{
    std::lock_guard frame(m_frameMutex);
    FisheyeViewState view;
    int outputWidth = 0, outputHeight = 0;
    {
        std::lock_guard lock(m_stateMutex);
        if (m_closed)
            return;
        // Copies are taken so that one frame uses one consistent view and size, even if a touch or
        // a layout changes them meanwhile.
        view = m_control.state();
        outputWidth = m_outputWidth;
        outputHeight = m_outputHeight;
    }
    auto picture = m_dewarper->dewarp(i420, width, height, view, outputWidth, outputHeight);
    if (!picture)
        return;
    auto shared = std::make_shared<const FisheyePicture>(std::move(*picture));
    // The colour step stays on the frame's thread, off the main queue.
    auto image = UIImage::imageWithPixels(shared->width, shared->height, shared->argb(), m_scale);
    bool first = false;
    {
        std::lock_guard lock(m_stateMutex);
        // The renderer may have been closed during de-warping; without this second check the
        // pictures cleared by uninitEpRenderer() would be stored again.
        if (m_closed)
            return;
        m_lastPicture = shared;
        m_lastImage = image;
        first = !m_shownFirst;
        m_shownFirst = true;
    }
    // The weak reference keeps a queued picture from prolonging the renderer's life.
    DispatchQueue::main()->async([weak = weak_from_this(), image, first] {
        if (auto self = weak.lock())
            self->show(image, first);
    });
}

void EPSingleFishRendererSDK::show(const UIImagePtr& image, bool first)
{
    // A picture queued before the close can arrive after it and is dropped here.
    if (isClosed())
        return;
    m_glView->setImage(image);
    ++m_framesShown;
    if (first)
        if (auto delegate = m_delegate.lock())
            delegate->epRndererFirstFrameSuccessful();
}

void EPSingleFishRendererSDK::epTouchDown_pointY(std::int32_t x, std::int32_t y)
{
    std::lock_guard lock(m_stateMutex);
    m_control.touchDown(x, y);
}

void EPSingleFishRendererSDK::epTouchMove_pointY(std::int32_t x, std::int32_t y)
{
    std::lock_guard lock(m_stateMutex);
    m_control.touchMove(x, y);
}

void EPSingleFishRendererSDK::epTouchUp()
{
    std::lock_guard lock(m_stateMutex);
    m_control.touchUp();
}

void EPSingleFishRendererSDK::epTouchZoom(double value)
{
    std::lock_guard lock(m_stateMutex);
    m_control.zoom(value);
}

void EPSingleFishRendererSDK::epSaveScreen_wideScreen(const std::string&, bool)
{
    // The image stays null before the first frame and after closing; the delegate then still gets
    // its answer, with success false.
    UIImagePtr image;
    {
        std::lock_guard lock(m_stateMutex);
        if (!m_closed)
            image = m_lastImage;
    }
    DispatchQueue::main()->async([weak = weak_from_this(), image] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->epRendererScreenshotCompleted_image(image != nullptr, image);
    });
}

void EPSingleFishRendererSDK::uninitEpRenderer()
{
    {
        // Setting the flag first makes frames waiting for m_frameMutex return early. The inner
        // scope releases m_stateMutex before m_frameMutex is taken, which keeps the lock order
        // used by frames.
        std::lock_guard lock(m_stateMutex);
        m_closed = true;
        m_lastPicture.reset();
        m_lastImage.reset();
    }
    // A frame being de-warped now finishes before the maps go.
    std::lock_guard frame(m_frameMutex);
    // An empty dewarper takes the old one's place, rather than null, because mapBuilds() still
    // dereferences it after closing.
    m_dewarper = std::make_unique<FisheyeDewarper>(std::nullopt);
}

FisheyeViewState EPSingleFishRendererSDK::viewState() const
{
    std::lock_guard lock(m_stateMutex);
    return m_control.state();
}

bool EPSingleFishRendererSDK::isClosed() const
{
    std::lock_guard lock(m_stateMutex);
    return m_closed;
}

std::shared_ptr<const FisheyePicture> EPSingleFishRendererSDK::lastPicture() const
{
    std::lock_guard lock(m_stateMutex);
    return m_lastPicture;
}

int EPSingleFishRendererSDK::mapBuilds() const
{
    // This can wait for as long as the frame in progress takes.
    std::lock_guard lock(m_frameMutex);
    return m_dewarper->mapBuilds();
}
