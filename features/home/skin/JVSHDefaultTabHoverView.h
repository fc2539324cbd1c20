#pragma once
// The room tab bar that sticks over the device list: one tab per page title
// on a scrolling segmented control, and a settings button on the right
// (frozen while the list refreshes). A tab tap tells the event delegate and
// then the tabDidChangeCallback.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/segment/JVSegmentedControl.h"

class JVSHDefaultTabHoverView : public UIView, public JVTSIViewComponent, public JVSegmentControlDelegate {
    JV_CLASS(JVSHDefaultTabHoverView, UIView)
public:
    static constexpr CGFloat kHeight = 52;

    explicit JVSHDefaultTabHoverView(const CGRect& frame = CGRect::zero());
    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::move(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;

    void setTabDidChangeCallback(std::function<void(std::size_t)> callback) { m_tabDidChangeCallback = std::move(callback); }
    void updateCurrentTabIndex(std::size_t index) { segmentIndex(index); }
    void setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView);
    void contentViewBeginRefreshing() { m_frozen = true; }
    void contentViewEndRefreshing() { m_frozen = false; }
    void setTopLineHidden(bool hidden) { m_lineView->setHidden(hidden); }
    void settingAction();

    const std::vector<std::string>& titles() const { return m_titles; }
    std::shared_ptr<JVSegmentedControl> segmentControl() const { return m_segmentControl; }
    void layoutSubviews() override;

private:
    void wire();
    void segmentIndex(std::size_t index);
    void updateTitles(const std::vector<std::string>& titles);

    bool m_frozen { false };
    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::function<void(std::size_t)> m_tabDidChangeCallback;
    std::shared_ptr<JVSegmentedControl> m_segmentControl;
    std::shared_ptr<UIView> m_rightView, m_lineView;
    std::vector<std::string> m_titles { " " };
};
