#pragma once
// One grid row: two grid tiles side by side (the right one hidden when the
// row holds one tile). It turns the tiles' taps, switches and folds into
// the tile events of JVSHDeviceNormalCellCallback for the page's handler;
// a grid switch reports the tile's current isOpen (the controller toggles).
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/tiles/JVHomeDeviceQuickControlView.h"
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellView.h"

class JVHomeIndexDeviceSimpleCellContainerView : public UIView,
                                                 public JVTSIViewComponent,
                                                 public JVHomeIndexDeviceSimpleCellViewDelegate,
                                                 public JVHomeDeviceMoreControlViewDelegate {
    JV_CLASS(JVHomeIndexDeviceSimpleCellContainerView, UIView)
public:
    static constexpr CGFloat kHeight = 124;

    JVHomeIndexDeviceSimpleCellContainerView();

    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::move(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }

    void simpleCellDidClickedMoreControlButton(JVHomeIndexDeviceSimpleCellView& cell) override;
    void simpleCellDidClickedQuickSwitch(JVHomeIndexDeviceSimpleCellView& cell) override;
    void moreControlView_didClickedItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity& item,
        std::int64_t index) override;
    void moreControlView_didLongPressItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity& item,
        std::int64_t index) override;
    void simpleCellTapAction(JVHomeIndexDeviceSimpleCellView& cell);

    std::shared_ptr<JVHomeIndexDeviceSimpleCellView> leftCell() const { return m_leftCell; }
    std::shared_ptr<JVHomeIndexDeviceSimpleCellView> rightCell() const { return m_rightCell; }

private:
    void wireActions();

    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<JVHomeIndexDeviceSimpleCellView> m_leftCell, m_rightCell;
    std::shared_ptr<JVJXHomeDataEntity> m_leftCellData, m_rightCellData;
    bool m_wired { false };
};
