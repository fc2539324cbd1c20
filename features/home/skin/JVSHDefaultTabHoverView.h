#pragma once
// The room tab bar that sticks over the device list: one tab per page title
// on a scrolling segmented control, and a settings button on the right
// (frozen while the list refreshes). A tab tap tells the event delegate and
// then the tabDidChangeCallback. The settings button opens a pop-up menu of
// the tile layout, the device order (not for custom users) and the room
// management, made afresh from the stored settings on every tap; the
// delegate hears the opening, the chosen row's event and the closing.
// As the header scrolls away the hairline shows and the fade before the
// settings button darkens to match the bar turning white.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skin/JVPopOptionItemModel.h"
#include "features/home/skin/JVSHScrollFitting.h"
#include "features/home/skin/JVSHTabHoverOperations.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/segment/JVSegmentedControl.h"

class JVSHDefaultTabHoverView : public UIView,
                                public JVTSIViewComponent,
                                public JVSegmentControlDelegate,
                                public JVSHScrollFitting,
                                public JVSHTabHoverOperations {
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

    void setTabDidChangeCallback(std::function<void(std::size_t)> callback) override
    {
        m_tabDidChangeCallback = std::move(callback);
    }
    std::function<void(std::size_t)> tabDidChangeCallback() const override { return m_tabDidChangeCallback; }
    void updateCurrentTabIndex(std::size_t index) override { segmentIndex(index); }
    void setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void contentViewBeginRefreshing() override { m_frozen = true; }
    void contentViewEndRefreshing() override { m_frozen = false; }
    bool isFrozen() const { return m_frozen; }
    void setTopLineHidden(bool hidden) override { m_lineView->setHidden(hidden); }
    void fitWithOffsetPercent(double percent) override;
    void settingAction();
    // The menu's rows for the stored layout (1, 2 or 0 automatic; others
    // give no layout row), the custom-user flag and whether grid tiles show.
    static std::vector<JVPopOptionItemModel> settingItems(std::int64_t sortType, bool customUser, bool isSimpleCell);

    const std::vector<std::string>& titles() const { return m_titles; }
    std::shared_ptr<JVSegmentedControl> segmentControl() const { return m_segmentControl; }
    std::shared_ptr<UIView> topLine() const { return m_lineView; }
    std::shared_ptr<CAGradientLayer> gradeLayer() const { return m_gradeLayer; }
    void layoutSubviews() override;

private:
    void wire();
    void applyFade(double percent);
    void segmentIndex(std::size_t index);
    void updateTitles(const std::vector<std::string>& titles);

    bool m_frozen { false };
    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::function<void(std::size_t)> m_tabDidChangeCallback;
    std::shared_ptr<JVSegmentedControl> m_segmentControl;
    std::shared_ptr<UIView> m_rightView, m_lineView;
    // Fades the tabs out just before the settings button.
    std::shared_ptr<CAGradientLayer> m_gradeLayer;
    std::vector<std::string> m_titles { " " };
};
