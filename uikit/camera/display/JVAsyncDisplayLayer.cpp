/*
 * Turns a display request into a bitmap, either at once or on the layer's queue. A request moves
 * the sentinel on and posts one display to the main queue; the drawing then compares the sentinel
 * with the value it began with at each stage. Layer state is copied on the main thread before the
 * work is queued, and the results go back there.
 */
#include "uikit/camera/display/JVAsyncDisplayLayer.h"

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

double screenScale()
{
    // Read once for the whole process; every new layer starts with this value.
    static const double scale = UIScreen::mainScreen()->scale();
    return scale;
}

std::shared_ptr<DispatchQueue> newDisplayQueue()
{
    // The shared counter gives each layer's queue a label of its own, ending in 0, 1, 2 and so on.
    static std::atomic<int> count { 0 };
    return DispatchQueue::serial("jv.camera.display." + std::to_string(count.fetch_add(1)));
}

// Fills an opaque drawing's ground: the colour, white under one that is
// not solid, or white alone.
void fillGround(CGContext& context, const CGRect& rect, const UIColorPtr& color)
{
    // Saved and restored so that the fill colour set here doesn't carry over into the delegate's
    // drawing.
    context.saveGState();
    if (!color || color->alpha() < 1) {
        context.setFillColor(UIColor::whiteColor());
        context.fillRect(rect);
    }
    if (color) {
        context.setFillColor(color);
        context.fillRect(rect);
    }
    context.restoreGState();
}

} // namespace

JVAsyncDisplayLayer::JVAsyncDisplayLayer() : m_scale(screenScale()), m_queue(newDisplayQueue()) { }

std::shared_ptr<JVAsyncDisplayLayerDelegate> JVAsyncDisplayLayer::displayDelegate() const
{
    // The lock is needed because the drawing queue reads the delegate while the main thread may
    // replace it. The strong reference returned keeps the delegate alive during the caller's use.
    std::lock_guard lock(m_delegateLock);
    return m_delegate.lock();
}

void JVAsyncDisplayLayer::setDisplayDelegate(std::weak_ptr<JVAsyncDisplayLayerDelegate> delegate)
{
    std::lock_guard lock(m_delegateLock);
    m_delegate = std::move(delegate);
}

void JVAsyncDisplayLayer::setNeedsDisplay()
{
    // Cancels now, not on the next turn, so a drawing under way can stop early. Three calls in one
    // turn move the sentinel by three but post a single display.
    jv_cancelAsyncDisplay();
    CALayer::setNeedsDisplay();
    if (m_displayPending)
        return;
    m_displayPending = true;
    DispatchQueue::main()->async([weak = weakFromThis<JVAsyncDisplayLayer>()] {
        if (auto self = weak.lock()) {
            // Cleared before display() so that a request made during the display posts a new one
            // instead of being swallowed.
            self->m_displayPending = false;
            self->display();
        }
    });
}

void JVAsyncDisplayLayer::display()
{
    if (m_async) {
        jv_displaysAsync();
        return;
    }
    // Makes queued drawings stale, so none of them can later replace the contents drawn here.
    jv_cancelAsyncDisplay();
    drawSynchronously();
}

void JVAsyncDisplayLayer::jv_willDisplay()
{
    if (auto d = displayDelegate())
        d->asyncDisplayLayerWillDisplay(*this);
}

void JVAsyncDisplayLayer::jv_didDisplay(bool finished)
{
    if (auto d = displayDelegate())
        d->asyncDisplayLayer_didDisplay(*this, finished);
}

void JVAsyncDisplayLayer::drawSynchronously()
{
    CGRect rect = bounds();
    auto delegate = displayDelegate();
    jv_willDisplay();
    // With no area or nobody to draw, the old contents are cleared and the display still counts as
    // finished.
    if (rect.size.width <= 0 || rect.size.height <= 0 || !delegate || !delegate->respondsToDrawRect()) {
        setContents(nullptr);
        jv_didDisplay(true);
        return;
    }
    auto context = CGContext::bitmap(rect.size, m_scale, m_opaque);
    if (!context) {
        setContents(nullptr);
        jv_didDisplay(true);
        return;
    }
    if (m_opaque)
        fillGround(*context, { {}, rect.size }, backgroundColor());
    delegate->asyncDisplayLayer_drawRect_inContext_isCancelled(*this, { {}, rect.size }, *context, [] { return false; });
    setContents(CGContext::imageByFinishing(std::move(context)));
    jv_didDisplay(true);
}

void JVAsyncDisplayLayer::jv_displaysAsync()
{
    CGRect rect = { {}, bounds().size };
    bool opaque = m_opaque;
    double scale = m_scale;
    auto delegate = displayDelegate();
    if (rect.size.width <= 0 || rect.size.height <= 0 || !delegate || !delegate->respondsToDrawRect()) {
        jv_willDisplay();
        setContents(nullptr);
        jv_didDisplay(true);
        return;
    }
    jv_willDisplay();
    // Read after willDisplay, so a cancellation made in that callback doesn't stop this drawing.
    // If it moves the sentinel from 4 to 5, begun is 5, and only a later move to 6 makes the
    // drawing stale.
    const std::int32_t begun = m_sentinel->load();
    auto sentinel = m_sentinel;
    auto isCancelled = [sentinel, begun] { return sentinel->load() != begun; };
    UIColorPtr ground = opaque ? backgroundColor() : nullptr;
    auto self = sharedFromThis<JVAsyncDisplayLayer>();
    // The lambda is mutable so that self can be moved out of it into a block for the main queue,
    // leaving no reference here.
    m_queue->async([self, isCancelled, rect, opaque, scale, ground]() mutable {
        // The layer is let go of on the main queue only, as every layer is.
        if (isCancelled()) {
            DispatchQueue::main()->async([self = std::move(self)] { });
            return;
        }
        auto context = CGContext::bitmap(rect.size, scale, opaque);
        if (!context) {
            DispatchQueue::main()->async([self = std::move(self)] { self->jv_didDisplay(false); });
            return;
        }
        if (opaque)
            fillGround(*context, rect, ground);
        ground.reset();
        // Asked for again instead of captured, so a waiting drawing doesn't keep the delegate
        // alive. If it is gone by now, the bitmap keeps just its ground.
        if (auto delegate = self->displayDelegate()) {
            delegate->asyncDisplayLayer_drawRect_inContext_isCancelled(*self, rect, *context, isCancelled);
            // The delegate (a view) is let go of on the main queue too.
            DispatchQueue::main()->async([delegate = std::move(delegate)] { });
        }
        if (isCancelled()) {
            context.reset();
            DispatchQueue::main()->async([self = std::move(self)] { self->jv_didDisplay(false); });
            return;
        }
        auto image = CGContext::imageByFinishing(std::move(context));
        if (isCancelled()) {
            DispatchQueue::main()->async([self = std::move(self)] { self->jv_didDisplay(false); });
            return;
        }
        DispatchQueue::main()->async([self = std::move(self), isCancelled, image] {
            // The last check runs on the main thread, where cancellations are made, so it also
            // catches one that came after the image was posted.
            if (isCancelled()) {
                self->jv_didDisplay(false);
                return;
            }
            self->setContents(image);
            self->jv_didDisplay(true);
        });
    });
}
