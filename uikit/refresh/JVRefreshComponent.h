#pragma once
// JVRefreshComponent: the base of the pull-to-refresh header and the
// load-more footer that sit on a scroll view (our stand-in for the
// platform's refresh package). It follows the scroll view's offset, size
// and pan through its change observers and moves through the states
// idle (1), pulling (2), refreshing (3), will refresh (4) and no more
// data (5); entering refreshing runs the refreshing block.
//
//   auto header = JVRefreshStateHeader::headerWithRefreshingBlock([weak] { ... reload ... });
//   setJv_refreshHeader(*tableView, header);
//   ...
//   header->endRefreshing();             // or endRefreshingWithError() after a failure
//
// The error flag (isError) is NO until endRefreshingWithError sets it;
// that call moves to idle on the next turn of the main queue, and a
// header that plays a finishing animation skips it for an error.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class UIScrollView;

enum class JVRefreshState { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };

class JVRefreshComponent : public UIView {
    JV_CLASS(JVRefreshComponent, UIView)
public:
    using Block = std::function<void()>;

    JVRefreshComponent();

    JVRefreshState state() const { return m_state; }
    virtual void setState(JVRefreshState state);
    bool isRefreshing() const { return m_state == JVRefreshState::Refreshing || m_state == JVRefreshState::WillRefresh; }
    void setRefreshingBlock(Block block) { m_refreshingBlock = std::move(block); }
    const Block& refreshingBlock() const { return m_refreshingBlock; }

    void beginRefreshing();
    virtual void endRefreshing();
    // Sets isError, then goes idle on the next turn of the main queue.
    void endRefreshingWithError();
    bool isError() const { return m_isError; }
    void setIsError(bool v) { m_isError = v; }
    // A refresh nothing ends (an answer that never comes, a page gone)
    // stops by itself after this many seconds, as failed: the block runs
    // when given (it is to end the refresh), else endRefreshingWithError.
    // 0, the default, waits for ever.
    void setRefreshingTimeLimit(double seconds, Block onTimeLimit = nullptr);
    double refreshingTimeLimit() const { return m_timeLimit; }

    double pullingPercent() const { return m_pullingPercent; }
    virtual void setPullingPercent(double percent);
    bool isAutomaticallyChangeAlpha() const { return m_autoAlpha; }
    void setAutomaticallyChangeAlpha(bool v);

    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView.lock(); }
    // Joins a scroll view (adds itself as its subview and observes it).
    void attachToScrollView(const std::shared_ptr<UIScrollView>& scrollView);

    // Hooks for subclasses; call the base first.
    virtual void prepare() {}
    virtual void placeSubviews() {}
    // The change carries {"new": {"x", "y"}} for offsets and sizes.
    virtual void scrollViewContentOffsetDidChange(const Value& change) { (void)change; }
    virtual void scrollViewContentSizeDidChange(const Value& change) { (void)change; }
    virtual void scrollViewPanStateDidChange(const Value& change) { (void)change; }

    void layoutSubviews() override;

protected:
    // Runs the block (the state is refreshing now).
    void executeRefreshingCallback();
    bool prepared() const { return m_prepared; }
    void ensurePrepared();

private:
    std::weak_ptr<UIScrollView> m_scrollView;
    Block m_refreshingBlock;
    JVRefreshState m_state { JVRefreshState::Idle };
    double m_pullingPercent { 0 };
    bool m_isError { false };
    bool m_autoAlpha { false };
    bool m_prepared { false };
    double m_timeLimit { 0 };
    Block m_onTimeLimit;
    // Counts entries into refreshing: a limit ends only the refresh it watches.
    std::uint64_t m_refreshes { 0 };

    void watchRefreshingTime();
};
