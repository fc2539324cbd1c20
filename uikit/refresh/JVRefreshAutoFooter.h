#pragma once
// JVRefreshAutoFooter: the load-more footer below a list's content. When
// the list is scrolled to its end (and has content) it starts refreshing
// by itself and runs its block; endRefreshing makes it idle again and
// endRefreshingWithNoMoreData leaves it at "no more data".
//
// Thread-safety: main thread only.

#include <map>
#include <string>

#include "uikit/refresh/JVRefreshComponent.h"

class UILabel;

class JVRefreshAutoFooter : public JVRefreshComponent {
    JV_CLASS(JVRefreshAutoFooter, JVRefreshComponent)
public:
    static constexpr double kDefaultHeight = 44;

    static std::shared_ptr<JVRefreshAutoFooter> footerWithRefreshingBlock(Block block);

    void setTitle(const std::string& title, JVRefreshState state);
    std::string titleForState(JVRefreshState state) const;
    std::shared_ptr<UILabel> stateLabel() const { return m_stateLabel; }
    void endRefreshingWithNoMoreData() { setState(JVRefreshState::NoMoreData); }
    void resetNoMoreData() { setState(JVRefreshState::Idle); }

    void prepare() override;
    void placeSubviews() override;
    void setState(JVRefreshState state) override;
    void scrollViewContentOffsetDidChange(const Value& change) override;
    void scrollViewContentSizeDidChange(const Value& change) override;
    void scrollViewPanStateDidChange(const Value& change) override;

private:
    void updateInset(bool add);

    std::map<JVRefreshState, std::string> m_titles;
    std::shared_ptr<UILabel> m_stateLabel;
    bool m_insetAdded { false };
    // A page that failed is asked again on the next drag, not on the next
    // move of the finger that is still at the end of the list.
    bool m_loadedThisDrag { false };
};

std::shared_ptr<JVRefreshAutoFooter> jv_refreshFooter(const UIScrollView& scrollView);
void setJv_refreshFooter(UIScrollView& scrollView, std::shared_ptr<JVRefreshAutoFooter> footer);
