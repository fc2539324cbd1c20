/*
 * Connects decoded frames, touches and screenshots to a fisheye renderer that can be replaced
 * while the surface lives. Frames are converted to I420 and handed to the current renderer. Its
 * ready report is passed to the main queue, where its view goes into the video area. Gestures
 * become touch and zoom calls, and a finished screenshot is stored in the album before the hook
 * gets it. The renderer pointer is guarded by a mutex, and methods work on a copy of it.
 */
#include "features/camera/fisheye/JVFisheyeSurface.h"

#include <cmath>

#include "features/camera/fisheye/JVFisheyeFrameConverter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

namespace {

constexpr double kThumbnailQuality = 0.05;

// The flags are static, so surfaces of the same page kind share one, and it outlives each of them.
// Returning a reference lets the getter and the setter use the same lookup.
bool& zoomInFlag(JVFisheyeSurface::Page page)
{
    static bool live = true, cloud = true, sdcard = true;
    switch (page) {
    case JVFisheyeSurface::Page::Live:
        return live;
    case JVFisheyeSurface::Page::Cloud:
        return cloud;
    case JVFisheyeSurface::Page::SDCard:
        break;
    }
    return sdcard;
}

// Rounds toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
std::int32_t truncated(double v) { return std::int32_t(std::trunc(v)); }

double distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

bool JVFisheyeSurface::doubleTapZoomIn(Page page) { return zoomInFlag(page); }
void JVFisheyeSurface::setDoubleTapZoomIn(Page page, bool zoomIn) { zoomInFlag(page) = zoomIn; }

std::shared_ptr<JVFisheyeSurface> JVFisheyeSurface::make(
    Page page, std::shared_ptr<UIView> videoArea, std::string devId, Hooks hooks)
{
    // The surface hands out weak_from_this and shared_from_this, which work once a shared_ptr owns
    // the object.
    return std::shared_ptr<JVFisheyeSurface>(
        new JVFisheyeSurface(page, std::move(videoArea), std::move(devId), std::move(hooks)));
}

JVFisheyeSurface::JVFisheyeSurface(Page page, std::shared_ptr<UIView> videoArea, std::string devId, Hooks hooks)
    : m_page(page)
    , m_glBGview(std::move(videoArea))
    , m_devId(std::move(devId))
    , m_hooks(std::move(hooks))
{
}

// A copy obtained from epRenderer may outlive the surface, so dropping the member alone might not
// end the renderer.
JVFisheyeSurface::~JVFisheyeSurface() { closeEpRenderer(); }

std::shared_ptr<EPSingleFishRendererSDK> JVFisheyeSurface::epRenderer() const
{
    // The returned copy keeps the renderer object alive for the caller even if create or
    // closeEpRenderer swaps the member meanwhile.
    std::lock_guard lock(m_rendererMutex);
    return m_renderer;
}

void JVFisheyeSurface::create(const std::string& lensTemplate, int mount)
{
    auto next = EPSingleFishRendererSDK::initEpRendererByEid_templateString("", lensTemplate);
    next->setDelegate(weak_from_this());
    next->epBallScalePosWithPlayType_min_max_initDis(0, kZoomMin, kZoomMax, kZoomStart);
    next->setTimeStringPosition_size_fromRect({ 10, 10 }, 3.0, { 175, 0, 170, 30 });
    next->epSingleFishFixType(mount);
    std::shared_ptr<EPSingleFishRendererSDK> previous;
    {
        // The new renderer is configured before it is published here, so a concurrent handleFrame
        // gets the old one or a fully set up new one. The old one is shut down after the lock is
        // released, so callers of epRenderer don't wait for that.
        std::lock_guard lock(m_rendererMutex);
        previous = std::move(m_renderer);
        m_renderer = next;
    }
    // The one it replaces draws no more; its view leaves when the new one is
    // ready.
    if (previous)
        previous->uninitEpRenderer();
}

void JVFisheyeSurface::closeEpRenderer()
{
    std::shared_ptr<EPSingleFishRendererSDK> closing;
    {
        std::lock_guard lock(m_rendererMutex);
        // The move leaves the member null, so a second close finds nothing to do.
        closing = std::move(m_renderer);
    }
    if (closing)
        closing->uninitEpRenderer();
}

void JVFisheyeSurface::setMount(int mount)
{
    if (auto r = epRenderer())
        r->epSingleFishFixType(mount);
}

void JVFisheyeSurface::snapshot()
{
    // The result comes back through epRendererScreenshotCompleted_image. Without a renderer the
    // hook gets null right away, so the caller still has an answer.
    if (auto r = epRenderer())
        r->epSaveScreen_wideScreen("", true);
    else if (m_hooks.screenshotDone)
        m_hooks.screenshotDone(nullptr);
}

void JVFisheyeSurface::handleFrame(const SampleBufferRef& sample)
{
    auto r = epRenderer();
    if (!r || !sample || !sample->imageBuffer())
        return;
    const PixelBuffer& f = *sample->imageBuffer();
    Bytes i420 = JVFisheyeFrameConverter::toI420({ f.lumaPlane(), std::size_t(f.lumaStride()), f.chromaPlane(),
        std::size_t(f.chromaStride()), f.width(), f.height() });
    // The converter returns an empty buffer for missing planes, bad sizes or short strides; such a
    // frame is dropped.
    if (i420.empty())
        return;
    r->epTranslateYUVData_width_height(i420, f.width(), f.height());
}

void JVFisheyeSurface::epRendererReadyForPlay()
{
    std::weak_ptr<JVFisheyeSurface> weak = weak_from_this();
    // The report doesn't say which renderer sent it, so the current one is noted now. If create
    // replaces it before the main queue runs the block, handler sees the mismatch and ignores the
    // report.
    auto ready = epRenderer();
    DispatchQueue::main()->async([weak, ready] {
        if (auto self = weak.lock())
            self->handler(ready);
    });
}

void JVFisheyeSurface::handler(const std::shared_ptr<EPSingleFishRendererSDK>& ready)
{
    // A renderer replaced before its ready report came has nothing to show.
    if (!ready || ready != epRenderer() || !m_glBGview)
        return;
    if (m_glview)
        m_glview->removeFromSuperview();
    m_glview = ready->GLView();
    m_glview->setFrame(m_glBGview->bounds());
    m_glview->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Index 0 puts the video beneath the other subviews of the area.
    m_glBGview->insertSubviewAtIndex(m_glview, 0);
    ready->epSingleFishPlayerType(0);
    // The recognizers sit on the video area and not on the renderer's view, so one set made at the
    // first ready report also serves later renderers.
    if (!m_panGR)
        initGestureRecognizer();
}

void JVFisheyeSurface::initGestureRecognizer()
{
    auto self = shared_from_this();
    m_panGR = std::make_shared<UIPanGestureRecognizer>();
    m_panGR->setMinimumNumberOfTouches(1);
    // One finger at most, which leaves two-finger movement to the pinch.
    m_panGR->setMaximumNumberOfTouches(1);
    m_panGR->addTarget(self, [](JVFisheyeSurface& s, UIGestureRecognizer& g) { s.handlePanGR(g); });
    m_pinGR = std::make_shared<UIPinchGestureRecognizer>();
    m_pinGR->addTarget(self, [](JVFisheyeSurface& s, UIGestureRecognizer& g) { s.handlePinGR(g); });
    m_doubleTapGR = std::make_shared<UITapGestureRecognizer>();
    m_doubleTapGR->setNumberOfTapsRequired(2);
    m_doubleTapGR->addTarget(self, [](JVFisheyeSurface& s, UIGestureRecognizer& g) { s.handleDoubleTapGR(g); });
    m_tapGR = std::make_shared<UITapGestureRecognizer>();
    // A single tap waits until a double tap is ruled out; otherwise the first tap of a double tap
    // would also run the singleTap hook.
    m_tapGR->requireGestureRecognizerToFail(m_doubleTapGR);
    m_tapGR->addTarget(self, [](JVFisheyeSurface& s, UIGestureRecognizer& g) { s.handleTapGR(g); });
    for (const std::shared_ptr<UIGestureRecognizer>& g :
        { std::shared_ptr<UIGestureRecognizer>(m_panGR), std::shared_ptr<UIGestureRecognizer>(m_pinGR),
            std::shared_ptr<UIGestureRecognizer>(m_tapGR), std::shared_ptr<UIGestureRecognizer>(m_doubleTapGR) })
        m_glBGview->addGestureRecognizer(g);
}

void JVFisheyeSurface::handlePanGR(UIGestureRecognizer& g)
{
    auto r = epRenderer();
    if (!r)
        return;
    CGPoint at = g.locationInView(m_glview ? m_glview.get() : m_glBGview.get());
    switch (g.state()) {
    case UIGestureRecognizerState::Began:
        m_startLocation = at;
        r->epTouchDown_pointY(truncated(at.x), truncated(at.y));
        // Stays set until a touch up is sent, which is how markPoint knows that a pan was cut
        // short.
        m_fingerDown = true;
        break;
    case UIGestureRecognizerState::Ended:
        m_endLocation = at;
        r->epTouchUp();
        m_fingerDown = false;
        break;
    default:
        // Changed, and also cancelled and failed: a move, never a touch up.
        m_movingLocation = at;
        r->epTouchMove_pointY(truncated(at.x), truncated(at.y));
        break;
    }
}

void JVFisheyeSurface::handlePinGR(UIGestureRecognizer& g)
{
    auto r = epRenderer();
    if (!r)
        return;
    const UIView* area = m_glBGview.get();
    if (g.state() == UIGestureRecognizerState::Began) {
        m_startDistance = distance(g.locationOfTouch_inView(0, area), g.locationOfTouch_inView(1, area));
        m_movingLocation = g.locationInView(area);
        markPoint(*r, m_movingLocation);
    } else if (g.state() == UIGestureRecognizerState::Changed && g.numberOfTouches() >= 2) {
        m_movingDistance = distance(g.locationOfTouch_inView(0, area), g.locationOfTouch_inView(1, area));
        // The change is measured from the start of the pinch, not from the last report: from 100
        // apart, 150 sends 50 * kPinchFactor and 80 sends -20 * kPinchFactor.
        r->epTouchZoom((m_movingDistance - m_startDistance) * kPinchFactor);
    }
}

void JVFisheyeSurface::markPoint(EPSingleFishRendererSDK& renderer, CGPoint at)
{
    // A cancelled pan leaves the renderer's finger down, and a move would
    // drag the view from where that pan stopped to here: it is lifted first.
    if (m_fingerDown) {
        renderer.epTouchUp();
        m_fingerDown = false;
    }
    renderer.epTouchMove_pointY(truncated(at.x), truncated(at.y));
}

void JVFisheyeSurface::handleTapGR(UIGestureRecognizer&)
{
    if (m_hooks.singleTap)
        m_hooks.singleTap();
}

void JVFisheyeSurface::handleDoubleTapGR(UIGestureRecognizer& g)
{
    auto r = epRenderer();
    if (!r)
        return;
    m_movingLocation = g.locationInView(m_glBGview.get());
    markPoint(*r, m_movingLocation);
    // Double taps alternate between zooming in and out. The flag flips after the zoom call, so a
    // tap without a renderer, which returns earlier, doesn't use up a turn.
    bool zoomIn = doubleTapZoomIn(m_page);
    r->epTouchZoom(zoomIn ? kDoubleTapZoom : -kDoubleTapZoom);
    setDoubleTapZoomIn(m_page, !zoomIn);
}

void JVFisheyeSurface::epRendererScreenshotCompleted_image(bool success, const UIImagePtr& image)
{
    // The hook gets the image if it was also stored; a failed capture and a failed save both
    // arrive as null.
    bool saved = success && image && saveScreenshot(image);
    if (m_hooks.screenshotDone)
        m_hooks.screenshotDone(saved ? image : nullptr);
}

// Writes the picture, then the thumbnail, then the album record. A failure at a later step removes
// the files already written, so no file is left without a record.
bool JVFisheyeSurface::saveScreenshot(const UIImagePtr& image)
{
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    JarvoCameraPhotoItem item = album.makePhotoItemForCamera(m_devId, false);
    std::string dir = album.photoDirectoryPath();
    auto fm = NSFileManager::defaultManager();
    auto png = image->pngData();
    std::string picture = dir + "/" + item.filePath;
    if (!png || !fm->createFileAtPath(picture, *png))
        return false;
    // An item without a thumbnail name is stored with the picture alone.
    if (!item.thumbnail.empty()) {
        // The name ends in "_thumb.png" though the bytes are JPEG, as the album
        // reads them.
        auto jpeg = image->jpegData(kThumbnailQuality);
        if (!jpeg || !fm->createFileAtPath(dir + "/" + item.thumbnail, *jpeg)) {
            (void)fm->removeItemAtPath(picture);
            return false;
        }
    }
    // The record comes last, so the album doesn't list an item whose files are not yet written.
    if (!album.saveItem(item)) {
        (void)fm->removeItemAtPath(picture);
        if (!item.thumbnail.empty())
            (void)fm->removeItemAtPath(dir + "/" + item.thumbnail);
        return false;
    }
    return true;
}
