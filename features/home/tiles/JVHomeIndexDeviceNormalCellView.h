#pragma once
// The list tile: a full-width white card with the device's icon, name (and
// group badge) and room, and on the right either the status badge or the
// quick switch, never both; with quick operations a fold row opens the
// quick panel inside the card. A masked tile (offline) is dimmed and shows
// no switch, fold row or panel; a Bluetooth tile is never dimmed and shows
// its Bluetooth mark.
//
// The tile holds no device logic: taps, the switch (with the wanted state),
// items and folds go to its event delegate (JVSHDeviceNormalCellCallback);
// the fold flips only the data's showQuickControlView and asks the table
// for the new height first. The switch's image changes only with the next
// refresh, after the device reported.
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/tiles/JVHomeDeviceQuickControlView.h"
#include "features/home/tiles/JVHomeIndexDeivceStatusView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVHomeIndexDeviceNormalCellView : public UIView,
                                        public JVTSIViewComponent,
                                        public JVHomeDeviceMoreControlViewDelegate {
    JV_CLASS(JVHomeIndexDeviceNormalCellView, UIView)
public:
    static constexpr CGFloat kFoldedHeight = 104;

    JVHomeIndexDeviceNormalCellView();

    static std::shared_ptr<UIView> getComponentView();
    static CGSize getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize);
    // Rows of four quick items.
    static std::size_t quickRows(std::size_t items) { return (items + 3) / 4; }

    void refreshWithData(const JVTSViewDataPtr& data) override;
    void setData(JVTSViewDataPtr data) override { m_data = std::move(data); }
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> delegate) override { m_eventDelegate = std::move(delegate); }
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
    void moreControlView_didClickedItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity& item,
        std::int64_t index) override;
    void moreControlView_didLongPressItem_atIndex(JVHomeDeviceQuickControlView&, const JVJXHomeQuickDataEntity& item,
        std::int64_t index) override;

    // The actions, as the views' handlers run them.
    void quickSwitchButtonAction();
    void moreControlButtonAction();
    void fitCardToData();
    void cellTapAction();

    std::shared_ptr<JVJXHomeDataEntity> cellData() const { return m_cellData; }
    std::shared_ptr<UIView> containerView() const { return m_containerView; }
    std::shared_ptr<UIButton> quickSwitchButton() const { return m_quickSwitchButton; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<JVHomeIndexDeivceStatusView> statusView() const { return m_statusContiner; }
    std::shared_ptr<JVHomeDeviceQuickControlView> moreControlView() const { return m_moreControlView; }
    std::shared_ptr<UIView> foldRow() const { return m_quickStackView; }
    // The width of the text column for the current looks.
    CGFloat textColumnWidth() const { return m_columnWidth; }

private:
    // The handlers hold the tile weakly, so they are made once it is owned.
    void wireActions();
    void configureStatusAndSwitch();
    void layoutCenterNameViews();
    void refreshMoreControlView(bool animated);

    JVTSViewDataPtr m_data;
    std::weak_ptr<JVTSViewCallbackProtocol> m_eventDelegate;
    std::shared_ptr<UILabel> m_nameLabel, m_roomLabel, m_moreControlButton;
    std::shared_ptr<UIView> m_containerView, m_stackView, m_quickStackView;
    std::shared_ptr<UIImageView> m_arrowView, m_iconImageView, m_groupTipImageView, m_bluetoothIconView;
    std::shared_ptr<UIButton> m_quickSwitchButton;
    std::shared_ptr<JVJXHomeDataEntity> m_cellData;
    std::shared_ptr<JVHomeDeviceQuickControlView> m_moreControlView;
    std::shared_ptr<JVHomeIndexDeivceStatusView> m_statusContiner;
    CGFloat m_columnWidth { 0 };
    bool m_wired { false };
};
