#pragma once
// JVRefreshHeader: a refresh control above a scroll view's content. Pulled
// past its height it is "pulling"; let go there, it refreshes: it stays
// open (the content inset grows by its height) and runs its block until
// endRefreshing closes it again.
//
// Thread-safety: main thread only.

#include "uikit/refresh/JVRefreshComponent.h"

class JVRefreshHeader : public JVRefreshComponent {
    JV_CLASS(JVRefreshHeader, JVRefreshComponent)
public:
    static constexpr double kDefaultHeight = 54;
    static constexpr double kCloseDuration = 0.4;

    JVRefreshHeader() = default;

    void setState(JVRefreshState state) override;
    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(const Value& change) override;
    void scrollViewPanStateDidChange(const Value& change) override;

private:
    void openInset();
    void closeInset();

    double m_insetTop { 0 };
    bool m_insetOpen { false };
};

// The scroll view's refresh header (held by the scroll view); null removes it.
std::shared_ptr<JVRefreshHeader> jv_refreshHeader(const UIScrollView& scrollView);
void setJv_refreshHeader(UIScrollView& scrollView, std::shared_ptr<JVRefreshHeader> header);
