#pragma once
// JVSmartRefreshHeader: the app's animated refresh header. Instead of text
// it shows two vector animations: a ring that fills while the list is
// pulled from 30 to 60 points, and a looping spinner while refreshing. It
// ticks (light haptic) as the pull passes the trigger point, and when a
// refresh ends plays the spinner to its end, waits 0.6 s and only then is
// idle again; a refresh ended with endRefreshingWithError skips that and
// is idle at once.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/refresh/JVRefreshHeader.h"

class LOTAnimationView;
class UILabel;

class JVSmartRefreshHeader : public JVRefreshHeader {
    JV_CLASS(JVSmartRefreshHeader, JVRefreshHeader)
public:
    static constexpr double kHeight = 60;
    static constexpr double kFinishPause = 0.6;
    // No list waits longer with its spinner turning; its answer still lands.
    static constexpr double kRefreshingTimeLimit = 10;

    static std::shared_ptr<JVSmartRefreshHeader> headerWithRefreshingBlock(Block block);

    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(const Value& change) override;
    void setState(JVRefreshState state) override;
    void endRefreshing() override;
    // Restarts the spinner's loop after the app comes back.
    void appBecomeForground();

    std::shared_ptr<UIView> animationView() const { return m_animationView; }
    std::shared_ptr<LOTAnimationView> pullView() const { return m_pullView; }
    std::shared_ptr<LOTAnimationView> refreshAnimationView() const { return m_refreshView; }
    std::shared_ptr<UILabel> refreshlabel() const { return m_refreshLabel; }
    void setRefreshlabel(std::shared_ptr<UILabel> label) { m_refreshLabel = std::move(label); }
    // The state the header shows (it stays "refreshing" while finishing).
    bool isFinishing() const { return m_finishing; }

private:
    void baseSetState(JVRefreshState state) { JVRefreshHeader::setState(state); }
    void showIdle();

    std::shared_ptr<UIView> m_animationView;
    std::shared_ptr<LOTAnimationView> m_pullView;
    std::shared_ptr<LOTAnimationView> m_refreshView;
    std::shared_ptr<UILabel> m_refreshLabel;
    bool m_finishing { false };
};
