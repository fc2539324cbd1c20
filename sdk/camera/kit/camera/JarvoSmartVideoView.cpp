/*
 * Hosts a replaceable renderer view and passes scaling, offset, clearing, screenshots and fill
 * mode on to it. A new renderer gets the stored fill mode at once but enters the view tree in a
 * later main-queue turn; layout keeps it at the host's bounds from then on.
 */
#include "sdk/camera/kit/camera/JarvoSmartVideoView.h"

#include "platform/foundation/Dispatch.h"

JarvoSmartVideoViewType* JarvoSmartVideoView::renderer() const
{
    // Null both without a renderer and with a view that lacks the renderer interface; the
    // forwarding methods then do nothing.
    return dynamic_cast<JarvoSmartVideoViewType*>(m_renderView.get());
}

void JarvoSmartVideoView::setRenderView(std::shared_ptr<UIView> renderer)
{
    if (renderer == m_renderView)
        return;
    // A renderer that has meanwhile moved to another parent is left there.
    if (m_renderView && m_renderView->superview().get() == this)
        m_renderView->removeFromSuperview();
    m_renderView = std::move(renderer);
    if (auto type = this->renderer())
        type->setScaleToFill(m_scaleToFill);
    if (!m_renderView)
        return;
    // Weak references keep the queued block from prolonging the life of either view.
    auto weak = weakFromThis<JarvoSmartVideoView>();
    std::weak_ptr<UIView> added = m_renderView;
    DispatchQueue::main()->async([weak, added] {
        auto self = weak.lock();
        auto view = added.lock();
        // A renderer replaced before its turn came stays out.
        if (!self || !view || view != self->m_renderView || view->superview().get() == self.get())
            return;
        view->setFrame(self->bounds());
        self->addSubview(view);
    });
}

void JarvoSmartVideoView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Until the queued block has added the renderer, there is nothing of ours to lay out.
    if (m_renderView && m_renderView->superview().get() == this)
        m_renderView->setFrame(bounds());
}

void JarvoSmartVideoView::jarvo_setScaled(float scaled)
{
    if (auto type = renderer())
        type->jarvo_setScaled(scaled);
}

void JarvoSmartVideoView::jarvo_setOffset(CGPoint offset)
{
    if (auto type = renderer())
        type->jarvo_setOffset(offset);
}

void JarvoSmartVideoView::jarvo_clear()
{
    if (auto type = renderer())
        type->jarvo_clear();
}

UIImagePtr JarvoSmartVideoView::screenshot()
{
    auto type = renderer();
    return type ? type->screenshot() : nullptr;
}

void JarvoSmartVideoView::setScaleToFill(bool fill)
{
    // Stored even without a renderer, so that setRenderView() can hand it to the next one.
    m_scaleToFill = fill;
    if (auto type = renderer())
        type->setScaleToFill(fill);
}
