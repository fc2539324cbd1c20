#pragma once
// JVAsyncDisplayLayer: a layer whose delegate draws on the layer's own
// serial queue; the finished bitmap becomes the contents on the main queue.
//
//   m_layer = std::make_shared<JVAsyncDisplayLayer>();
//   m_layer->setDisplayDelegate(weakFromThis<MyView>());
//   layer()->addSublayer(m_layer);
//   m_layer->setNeedsDisplay();     // cancels a drawing under way, draws anew
//
// Every cancellation (setNeedsDisplay, cancel, a synchronous display) moves
// the sentinel on; a drawing remembers the sentinel it began with and is
// stale once it differs. A stale drawing is asked to stop (isCancelled),
// never reaches the contents, and ends with didDisplay(false) or, when it
// is stale before it starts, with no notice at all.
//
// IMPORTANT: thread-safety. setNeedsDisplay, display, cancel and the
// setters run on the main thread, and so do willDisplay and didDisplay.
// The delegate's drawing runs on displaysQueue(): it must read what it
// draws in a thread-safe way (a snapshot taken in willDisplay, say).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/layer/CALayer.h"

class CGContext;
class JVAsyncDisplayLayer;

class JVAsyncDisplayLayerDelegate {
public:
    virtual ~JVAsyncDisplayLayerDelegate() = default;
    virtual void asyncDisplayLayerWillDisplay(JVAsyncDisplayLayer& layer) { (void)layer; }
    // Optional: a delegate that draws answers true here.
    virtual bool respondsToDrawRect() const { return false; }
    // On the layer's queue. Long drawings ask isCancelled between steps.
    virtual void asyncDisplayLayer_drawRect_inContext_isCancelled(JVAsyncDisplayLayer& layer, const CGRect& rect,
        CGContext& context, const std::function<bool()>& isCancelled)
    {
        (void)layer, (void)rect, (void)context, (void)isCancelled;
    }
    virtual void asyncDisplayLayer_didDisplay(JVAsyncDisplayLayer& layer, bool finished) { (void)layer, (void)finished; }
};

class JVAsyncDisplayLayer : public CALayer {
    JV_CLASS(JVAsyncDisplayLayer, CALayer)
public:
    JVAsyncDisplayLayer();

    // Cancels the drawing under way and asks for a display on the main
    // queue's next turn (requests before it are one display).
    void setNeedsDisplay();
    // What the platform runs when the layer must draw.
    void display();
    void cancel() { jv_cancelAsyncDisplay(); }
    void jv_cancelAsyncDisplay() { m_sentinel->fetch_add(1); }
    std::int32_t sentinel() const { return m_sentinel->load(); }

    bool displaysAsynchronously() const { return m_async; }
    void setDisplaysAsynchronously(bool v) { m_async = v; }
    std::shared_ptr<DispatchQueue> displaysQueue() const { return m_queue; }
    void setDisplaysQueue(std::shared_ptr<DispatchQueue> queue) { m_queue = std::move(queue); }
    std::shared_ptr<JVAsyncDisplayLayerDelegate> displayDelegate() const;
    void setDisplayDelegate(std::weak_ptr<JVAsyncDisplayLayerDelegate> delegate);
    double contentsScale() const { return m_scale; }
    void setContentsScale(double scale) { m_scale = scale > 0 ? scale : 1; }
    // Opaque drawings start on the background colour (white under one
    // that is not solid, or without one).
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool v) { m_opaque = v; }

    void jv_willDisplay();
    void jv_didDisplay(bool finished);

private:
    void jv_displaysAsync();
    void drawSynchronously();

    std::shared_ptr<std::atomic<std::int32_t>> m_sentinel { std::make_shared<std::atomic<std::int32_t>>(0) };
    bool m_async { true };
    bool m_opaque { false };
    bool m_displayPending { false };
    double m_scale { 1 };
    std::shared_ptr<DispatchQueue> m_queue;
    mutable std::mutex m_delegateLock;
    std::weak_ptr<JVAsyncDisplayLayerDelegate> m_delegate;
};
