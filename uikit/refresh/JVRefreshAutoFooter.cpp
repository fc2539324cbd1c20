#include "uikit/refresh/JVRefreshAutoFooter.h"

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRefreshAutoFooter);

namespace {

const char kFooterKey = 0;

} // namespace

std::shared_ptr<JVRefreshAutoFooter> jv_refreshFooter(const UIScrollView& scrollView)
{
    return scrollView.attached<std::shared_ptr<JVRefreshAutoFooter>>(&kFooterKey).value_or(nullptr);
}

void setJv_refreshFooter(UIScrollView& scrollView, std::shared_ptr<JVRefreshAutoFooter> footer)
{
    if (auto old = jv_refreshFooter(scrollView); old && old != footer)
        old->removeFromSuperview();
    if (!footer) {
        scrollView.removeAttached(&kFooterKey);
        return;
    }
    scrollView.setAttached(&kFooterKey, footer);
    footer->attachToScrollView(scrollView.sharedFromThis<UIScrollView>());
    footer->scrollViewContentSizeDidChange(Value::dict());
}

std::shared_ptr<JVRefreshAutoFooter> JVRefreshAutoFooter::footerWithRefreshingBlock(Block block)
{
    auto footer = std::make_shared<JVRefreshAutoFooter>();
    footer->setRefreshingBlock(std::move(block));
    footer->ensurePrepared();
    return footer;
}

void JVRefreshAutoFooter::prepare()
{
    JVRefreshComponent::prepare();
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), kDefaultHeight));
    m_stateLabel = std::make_shared<UILabel>();
    m_stateLabel->setFont(UIFont::boldSystemFontOfSize(14));
    m_stateLabel->setTextColor(UIColor::colorWithWhite(0.35));
    m_stateLabel->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_stateLabel);
}

void JVRefreshAutoFooter::setTitle(const std::string& title, JVRefreshState state)
{
    m_titles[state] = title;
    if (m_stateLabel)
        m_stateLabel->setText(titleForState(this->state()));
}

std::string JVRefreshAutoFooter::titleForState(JVRefreshState state) const
{
    auto it = m_titles.find(state);
    return it == m_titles.end() ? std::string() : it->second;
}

void JVRefreshAutoFooter::setState(JVRefreshState newState)
{
    JVRefreshState old = state();
    if (old == newState)
        return;
    JVRefreshComponent::setState(newState);
    if (m_stateLabel)
        m_stateLabel->setText(titleForState(newState));
    if (newState == JVRefreshState::Refreshing)
        executeRefreshingCallback();
}

void JVRefreshAutoFooter::placeSubviews()
{
    JVRefreshComponent::placeSubviews();
    m_stateLabel->setFrame(bounds());
}

void JVRefreshAutoFooter::updateInset(bool add)
{
    auto scroll = scrollView();
    if (!scroll || add == m_insetAdded)
        return;
    m_insetAdded = add;
    UIEdgeInsets inset = scroll->contentInset();
    inset.bottom += add ? frame().height() : -frame().height();
    scroll->setContentInset(inset);
}

void JVRefreshAutoFooter::scrollViewContentSizeDidChange(const Value& change)
{
    JVRefreshComponent::scrollViewContentSizeDidChange(change);
    auto scroll = scrollView();
    if (!scroll)
        return;
    double width = scroll->bounds().width();
    double h = frame().height();
    setFrame(CGRect::make(0, scroll->contentSize().height, width, h));
    // Nothing to load more of an empty list: the footer stays out of the way.
    bool hasContent = scroll->contentSize().height > 0;
    setHidden(!hasContent);
    updateInset(hasContent);
}

void JVRefreshAutoFooter::scrollViewContentOffsetDidChange(const Value& change)
{
    JVRefreshComponent::scrollViewContentOffsetDidChange(change);
    auto scroll = scrollView();
    if (!scroll || state() != JVRefreshState::Idle || isHidden())
        return;
    double offsetY = change["new"]["y"].doubleValue();
    double visibleBottom = offsetY + scroll->bounds().height();
    double footerBottom = scroll->contentSize().height + frame().height();
    if (scroll->contentSize().height > 0 && visibleBottom >= footerBottom && scroll->isDragging() && !m_loadedThisDrag) {
        m_loadedThisDrag = true;
        beginRefreshing();
    }
}

void JVRefreshAutoFooter::scrollViewPanStateDidChange(const Value& change)
{
    JVRefreshComponent::scrollViewPanStateDidChange(change);
    if (!change["dragging"].boolValue())
        m_loadedThisDrag = false;
}
