#include "uikit/refresh/JVRefreshComponent.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRefreshComponent);

JVRefreshComponent::JVRefreshComponent()
{
    setBackgroundColor(UIColor::clearColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

void JVRefreshComponent::ensurePrepared()
{
    if (m_prepared)
        return;
    m_prepared = true;
    prepare();
}

void JVRefreshComponent::setState(JVRefreshState state)
{
    bool began = state == JVRefreshState::Refreshing && m_state != JVRefreshState::Refreshing;
    m_state = state;
    setNeedsLayout();
    if (began)
        watchRefreshingTime();
}

void JVRefreshComponent::setRefreshingTimeLimit(double seconds, Block onTimeLimit)
{
    m_timeLimit = seconds;
    m_onTimeLimit = std::move(onTimeLimit);
}

void JVRefreshComponent::watchRefreshingTime()
{
    std::uint64_t refresh = ++m_refreshes;
    if (m_timeLimit <= 0)
        return;
    std::weak_ptr<JVRefreshComponent> weak = sharedFromThis<JVRefreshComponent>();
    DispatchQueue::main()->after(m_timeLimit, [weak, refresh] {
        auto self = weak.lock();
        if (!self || self->m_refreshes != refresh || self->m_state != JVRefreshState::Refreshing)
            return;
        if (self->m_onTimeLimit)
            self->m_onTimeLimit();
        else
            self->endRefreshingWithError();
    });
}

void JVRefreshComponent::attachToScrollView(const std::shared_ptr<UIScrollView>& scrollView)
{
    ensurePrepared();
    if (auto old = m_scrollView.lock())
        old->removeChangeObservers(this);
    m_scrollView = scrollView;
    if (!scrollView)
        return;
    scrollView->setAlwaysBounceVertical(true);
    scrollView->addSubview(sharedFromThis<UIView>());
    std::weak_ptr<JVRefreshComponent> weak = sharedFromThis<JVRefreshComponent>();
    scrollView->addChangeObserver(weak_from_this(), [weak](UIScrollView& s, UIScrollViewChange change) {
        auto self = weak.lock();
        if (!self || !self->isUserInteractionEnabled())
            return;
        switch (change) {
        case UIScrollViewChange::ContentOffset: {
            CGPoint o = s.contentOffset();
            self->scrollViewContentOffsetDidChange(Value::dict({ { "new", Value::dict({ { "x", o.x }, { "y", o.y } }) } }));
            break;
        }
        case UIScrollViewChange::ContentSize: {
            CGSize z = s.contentSize();
            self->scrollViewContentSizeDidChange(
                Value::dict({ { "new", Value::dict({ { "width", z.width }, { "height", z.height } }) } }));
            break;
        }
        case UIScrollViewChange::PanState:
            self->scrollViewPanStateDidChange(Value::dict({ { "dragging", s.isDragging() } }));
            break;
        case UIScrollViewChange::ContentInset: break;
        }
    });
    setNeedsLayout();
}

void JVRefreshComponent::layoutSubviews()
{
    ensurePrepared();
    placeSubviews();
}

void JVRefreshComponent::beginRefreshing()
{
    setPullingPercent(1);
    setState(JVRefreshState::Refreshing);
}

void JVRefreshComponent::endRefreshing()
{
    std::weak_ptr<JVRefreshComponent> weak = sharedFromThis<JVRefreshComponent>();
    if (auto self = weak.lock())
        self->setState(JVRefreshState::Idle);
}

void JVRefreshComponent::endRefreshingWithError()
{
    m_isError = true;
    std::weak_ptr<JVRefreshComponent> weak = sharedFromThis<JVRefreshComponent>();
    DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->setState(JVRefreshState::Idle);
    });
}

void JVRefreshComponent::setPullingPercent(double percent)
{
    m_pullingPercent = percent;
    if (m_autoAlpha && !isRefreshing())
        setAlpha(percent);
}

void JVRefreshComponent::setAutomaticallyChangeAlpha(bool v)
{
    m_autoAlpha = v;
    if (v && !isRefreshing())
        setAlpha(m_pullingPercent);
}

void JVRefreshComponent::executeRefreshingCallback()
{
    if (m_refreshingBlock)
        m_refreshingBlock();
}
