#include "sdk/camera/framework/JarvoSmartEAGLView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JVVideoRasterizer.h"

namespace {
// The display link calls every second screen refresh.
constexpr int kScreenRefreshRate = 60;
constexpr int kFrameInterval = 2;
constexpr int kBlackWidth = 1920;
constexpr int kBlackHeight = 1080;
}

PixelBufferRef CreatePixelBuffer(int width, int height)
{
    return PixelBuffer::create(width, height);
}

std::shared_ptr<JarvoSmartEAGLView> JarvoSmartEAGLView::viewWithFrame(const CGRect& frame)
{
    auto view = std::make_shared<JarvoSmartEAGLView>(frame);
    view->setUp();
    return view;
}

JarvoSmartEAGLView::JarvoSmartEAGLView(const CGRect& frame) : UIView(frame)
{
    m_contentScale = UIScreen::mainScreen()->scale();
    JVPixelBufferQueueCreate(&m_pixelBufferQueue, kQueueCapacity);
    setOpaque(true);
    m_preferredConversion = kJVColorConversion709;
    jvMatrixLoadIdentity(&m_modelViewMatrix);
}

void JarvoSmartEAGLView::setUp()
{
    std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
    m_displayLink = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->drawAction();
    });
    m_displayLink->setPreferredFramesPerSecond(kScreenRefreshRate / kFrameInterval);
    setPaused(true);
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JarvoSmartEAGLView>();
    auto main = DispatchQueue::main();
    center.addObserver(self, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->willResignActive();
    }, nullptr, main);
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->didBecomeActive();
    }, nullptr, main);
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->didEnterBackground();
    }, nullptr, main);
    configRenderBuffer();
}

JarvoSmartEAGLView::~JarvoSmartEAGLView()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (m_displayLink)
        m_displayLink->invalidate();
    std::lock_guard guard(m_lock);
    JVPixelBufferQueueRelease(m_pixelBufferQueue);
    m_pixelBufferQueue = nullptr;
}

void JarvoSmartEAGLView::displayPixelBuffer(PixelBufferRef frame)
{
    if (!frame)
        return;
    std::lock_guard guard(m_lock);
    if (!m_pixelBufferQueue)
        return; // destroyed: the frame's reference goes with this call
    // A full ring keeps what it holds; `frame` is let go on return.
    JVPixelBufferQueueEnQueue(m_pixelBufferQueue, std::move(frame));
}

void JarvoSmartEAGLView::drawAction()
{
    if (!DispatchQueue::isMainThread()) {
        std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->drawAction();
        });
        return;
    }
    if (m_isEnterBackground)
        return;
    PixelBufferRef frame;
    {
        std::lock_guard guard(m_lock);
        if (!m_pixelBufferQueue)
            return;
        if (m_pixelBufferQueue->count > 1)
            JVPixelBufferQueueDeQueue(m_pixelBufferQueue, &frame);
        else if (m_pixelBufferQueue->count == 1)
            JVPixelBufferQueueGetFront(m_pixelBufferQueue, &frame); // stays queued, drawn again
    }
    if (!frame) {
        if (!m_blackFrame)
            m_blackFrame = CreatePixelBuffer(kBlackWidth, kBlackHeight);
        frame = m_blackFrame;
    }
    jv_drawPixelBuffer(std::move(frame));
}

void JarvoSmartEAGLView::jv_drawPixelBuffer(PixelBufferRef frame)
{
    if (!DispatchQueue::isMainThread()) {
        // Another thread's frame waits for the main thread's next tick.
        displayPixelBuffer(std::move(frame));
        return;
    }
    if (!frame || m_destroyed || m_isEnterBackground)
        return;
    if (m_backingWidth <= 0 || m_backingHeight <= 0)
        return;
    m_preferredConversion = frame->colorMatrix() == PixelBuffer::ColorMatrix::BT601 ? kJVColorConversion601 : kJVColorConversion709;
    if (frame == m_blackFrame) {
        // Black in, black out, whatever the fit.
        DrawnFrom from { JVVideoQuad {}, JVVideoColor { nullptr }, m_backingWidth, m_backingHeight, m_contentScale };
        if (keepsPicture(frame, from))
            return;
        JVVideoRasterizer::clear(m_backingWidth, m_backingHeight, m_renderBuffer);
        present(UIImage::imageWithPixels(m_backingWidth, m_backingHeight, m_renderBuffer, m_contentScale));
        m_drawnFrom = from;
        m_drawnFrame = frame;
        return;
    }
    jvMatrix4 mv;
    {
        std::lock_guard guard(m_lock);
        mv = m_modelViewMatrix;
    }
    // Fit: the largest rectangle of the frame's shape inside the bounds.
    CGRect b = bounds();
    float sx = 1, sy = 1;
    if (!m_scaleToFill && b.width() > 0 && b.height() > 0) {
        double frameAspect = static_cast<double>(frame->width()) / frame->height();
        double fitWidth = std::min(b.width(), b.height() * frameAspect);
        double fitHeight = std::min(b.height(), b.width() / frameAspect);
        double u = fitWidth / b.width(), v = fitHeight / b.height();
        if (u > v)
            sy = static_cast<float>(v / u);
        else
            sx = static_cast<float>(u / v);
    }
    // The model-view holds only zoom and pan: x' = m00·x + m30, y' = m11·y + m31.
    JVVideoQuad quad;
    float x0 = mv.m[0][0] * -sx + mv.m[3][0], x1 = mv.m[0][0] * sx + mv.m[3][0];
    float y0 = mv.m[1][1] * -sy + mv.m[3][1], y1 = mv.m[1][1] * sy + mv.m[3][1];
    quad.left = std::min(x0, x1);
    quad.right = std::max(x0, x1);
    quad.bottom = std::min(y0, y1);
    quad.top = std::max(y0, y1);
    JVVideoColor color { m_preferredConversion, m_lumaThreshold, m_chromaThreshold };
    DrawnFrom from { quad, color, m_backingWidth, m_backingHeight, m_contentScale };
    if (keepsPicture(frame, from))
        return;
    JVVideoRasterizer::draw(*frame, quad, color, m_backingWidth, m_backingHeight, m_renderBuffer);
    present(UIImage::imageWithPixels(m_backingWidth, m_backingHeight, m_renderBuffer, m_contentScale));
    m_drawnFrom = from;
    m_drawnFrame = frame;
}

bool JarvoSmartEAGLView::keepsPicture(const PixelBufferRef& frame, const DrawnFrom& from) const
{
    return m_drawnFrom == from && m_drawnFrame.lock() == frame;
}

void JarvoSmartEAGLView::present(UIImagePtr image)
{
    if (!m_isEnterBackground && image)
        layer()->setContents(std::move(image));
}

void JarvoSmartEAGLView::setPaused(bool paused)
{
    m_paused = paused;
    if (m_displayLink)
        m_displayLink->setPaused(paused);
}

void JarvoSmartEAGLView::jarvo_setScaled(float scaled)
{
    if (!(scaled >= 1.0f))
        scaled = 1.0f;
    m_scaled = scaled;
    if (scaled == 1.0f)
        m_offset = { 0, 0 };
    adjustContentMatrix();
}

void JarvoSmartEAGLView::jarvo_setOffset(CGPoint offset)
{
    if (m_scaled == 1.0f)
        return;
    m_offset = offset;
    adjustContentMatrix();
}

void JarvoSmartEAGLView::jarvo_clear()
{
    if (!DispatchQueue::isMainThread()) {
        // Playback ends on a framework thread; drawing belongs to the main one.
        std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->clearOnMain();
        });
        return;
    }
    clearOnMain();
}

void JarvoSmartEAGLView::clearOnMain()
{
    m_scaled = 1.0f;
    m_offset = { 0, 0 };
    {
        std::lock_guard guard(m_lock);
        PixelBufferRef frame;
        while (m_pixelBufferQueue && JVPixelBufferQueueDeQueue(m_pixelBufferQueue, &frame) > 0)
            frame = nullptr;
        frame = nullptr;
        JVPixelBufferQueueClear(m_pixelBufferQueue);
        jvMatrixLoadIdentity(&m_modelViewMatrix);
    }
    drawAction();
}

UIImagePtr JarvoSmartEAGLView::screenshot()
{
    PixelBufferRef frame;
    {
        std::lock_guard guard(m_lock);
        JVPixelBufferQueueGetFront(m_pixelBufferQueue, &frame);
    }
    if (!frame)
        return nullptr;
    const float* matrix = frame->colorMatrix() == PixelBuffer::ColorMatrix::BT601 ? kJVColorConversion601 : kJVColorConversion709;
    std::vector<uint32_t> pixels;
    JVVideoRasterizer::draw(*frame, JVVideoQuad {}, JVVideoColor { matrix, m_lumaThreshold, m_chromaThreshold },
        frame->width(), frame->height(), pixels);
    return UIImage::imageWithPixels(frame->width(), frame->height(), pixels, 1.0);
}

void JarvoSmartEAGLView::destroy()
{
    if (m_displayLink)
        m_displayLink->invalidate();
    m_destroyed = true;
    std::lock_guard guard(m_lock);
    JVPixelBufferQueueRelease(m_pixelBufferQueue);
    m_pixelBufferQueue = nullptr;
}

void JarvoSmartEAGLView::layoutSubviews()
{
    UIView::layoutSubviews();
    configRenderBuffer();
    adjustContentMatrix();
}

void JarvoSmartEAGLView::configRenderBuffer()
{
    CGRect b = bounds();
    m_backingWidth = static_cast<int>(std::lround(b.width() * m_contentScale));
    m_backingHeight = static_cast<int>(std::lround(b.height() * m_contentScale));
}

void JarvoSmartEAGLView::adjustContentMatrix()
{
    CGRect b = bounds();
    double w = b.width(), h = b.height(), s = m_scaled;
    if (w * s < 1 || h * s < 1)
        return;
    std::lock_guard guard(m_lock);
    jvMatrixLoadIdentity(&m_modelViewMatrix);
    jvMatrixScale(&m_modelViewMatrix, static_cast<float>(s), static_cast<float>(s), 1.0f);
    if (s > 1)
        jvMatrixTranslate(&m_modelViewMatrix, static_cast<float>(m_offset.x / (w * s)), static_cast<float>(-m_offset.y / (h * s)), 0.0f);
}

void JarvoSmartEAGLView::willResignActive()
{
    m_isEnterBackground = true;
}

void JarvoSmartEAGLView::didBecomeActive()
{
    m_isEnterBackground = false;
}

void JarvoSmartEAGLView::didEnterBackground()
{
    m_isEnterBackground = true;
    setPaused(true);
}

jvMatrix4 JarvoSmartEAGLView::modelViewMatrix() const
{
    std::lock_guard guard(m_lock);
    return m_modelViewMatrix;
}

int JarvoSmartEAGLView::queuedFrameCount() const
{
    std::lock_guard guard(m_lock);
    return m_pixelBufferQueue ? m_pixelBufferQueue->count : 0;
}
