#include "uikit/refresh/JVRefreshHeader.h"

#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRefreshHeader);

namespace {

const char kHeaderKey = 0;

} // namespace

std::shared_ptr<JVRefreshHeader> jv_refreshHeader(const UIScrollView& scrollView)
{
    return scrollView.attached<std::shared_ptr<JVRefreshHeader>>(&kHeaderKey).value_or(nullptr);
}

void setJv_refreshHeader(UIScrollView& scrollView, std::shared_ptr<JVRefreshHeader> header)
{
    if (auto old = jv_refreshHeader(scrollView); old && old != header)
        old->removeFromSuperview();
    if (!header) {
        scrollView.removeAttached(&kHeaderKey);
        return;
    }
    scrollView.setAttached(&kHeaderKey, header);
    header->attachToScrollView(scrollView.sharedFromThis<UIScrollView>());
}

void JVRefreshHeader::prepare()
{
    JVRefreshComponent::prepare();
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), kDefaultHeight));
}

void JVRefreshHeader::placeSubviews()
{
    JVRefreshComponent::placeSubviews();
    auto scroll = scrollView();
    double width = scroll ? scroll->bounds().width() : frame().width();
    double h = frame().height();
    setFrame(CGRect::make(0, -h, width, h));
}

void JVRefreshHeader::scrollViewContentOffsetDidChange(const Value& change)
{
    JVRefreshComponent::scrollViewContentOffsetDidChange(change);
    auto scroll = scrollView();
    if (!scroll || state() == JVRefreshState::Refreshing)
        return;
    if (!m_insetOpen)
        m_insetTop = scroll->adjustedContentInset().top;
    double offsetY = change["new"]["y"].doubleValue();
    double happen = -m_insetTop;
    if (offsetY > happen) {
        if (state() == JVRefreshState::Idle || state() == JVRefreshState::Pulling)
            setPullingPercent(0);
        return;
    }
    double height = frame().height();
    double trigger = happen - height;
    double percent = (happen - offsetY) / height;
    if (scroll->isDragging()) {
        setPullingPercent(percent);
        if (state() == JVRefreshState::Idle && offsetY < trigger)
            setState(JVRefreshState::Pulling);
        else if (state() == JVRefreshState::Pulling && offsetY >= trigger)
            setState(JVRefreshState::Idle);
    } else if (state() == JVRefreshState::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

void JVRefreshHeader::scrollViewPanStateDidChange(const Value& change)
{
    JVRefreshComponent::scrollViewPanStateDidChange(change);
    if (!change["dragging"].boolValue() && state() == JVRefreshState::Pulling)
        beginRefreshing();
}

void JVRefreshHeader::setState(JVRefreshState newState)
{
    JVRefreshState old = state();
    if (old == newState)
        return;
    JVRefreshComponent::setState(newState);
    if (newState == JVRefreshState::Idle && old == JVRefreshState::Refreshing) {
        closeInset();
        setPullingPercent(0);
    } else if (newState == JVRefreshState::Refreshing) {
        openInset();
        executeRefreshingCallback();
    }
}

void JVRefreshHeader::openInset()
{
    auto scroll = scrollView();
    if (!scroll || m_insetOpen)
        return;
    m_insetTop = scroll->adjustedContentInset().top;
    m_insetOpen = true;
    UIEdgeInsets inset = scroll->contentInset();
    inset.top += frame().height();
    scroll->setContentInset(inset);
    scroll->setContentOffset({ scroll->contentOffset().x, -(m_insetTop + frame().height()) });
}

void JVRefreshHeader::closeInset()
{
    auto scroll = scrollView();
    if (!scroll || !m_insetOpen)
        return;
    m_insetOpen = false;
    UIEdgeInsets inset = scroll->contentInset();
    inset.top -= frame().height();
    std::weak_ptr<UIScrollView> weak = scroll;
    UIView::animateWithDuration_animations(kCloseDuration, [weak, inset] {
        if (auto s = weak.lock()) {
            s->setContentInset(inset);
            // Back to the list's top as it stands now: its insets may have
            // changed while it refreshed (off screen, under another page).
            double top = -s->adjustedContentInset().top;
            if (s->contentOffset().y < top)
                s->setContentOffset({ s->contentOffset().x, top });
        }
    });
}
