#pragma once
// JVDeviceSyncDetailCell: one sync card: on a grey panel the linked
// device's strip with the card's point lit (left) and the main device's
// strip with the partner lit (right), the link sign between them while a
// partner is set; under the panel the title and the button naming the
// partner. A tap on the button calls the touch block with the button's
// centre in the cell.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailButton.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVDeviceSyncDetailCell : public UITableViewCell {
    JV_CLASS(JVDeviceSyncDetailCell, UITableViewCell)
public:
    static constexpr double kToolHeight = 70;

    JVDeviceSyncDetailCell();
    void setDetailModel(const JVDeviceSyncDetailModel& model);
    void setTouchSelectSyncBlock(std::function<void(CGPoint)> block) { m_touch = std::move(block); }

    const std::shared_ptr<JVDeviceSyncDetailSwitchView>& leftSwitchView() const { return m_leftSwitchView; }
    const std::shared_ptr<JVDeviceSyncDetailSwitchView>& rightSwitchView() const { return m_rightSwitchView; }
    const std::shared_ptr<UIImageView>& wifiImageView() const { return m_wifiImageView; }
    const std::shared_ptr<JVDeviceSyncDetailButton>& syncButton() const { return m_syncButton; }

    void layoutSubviews() override;

private:
    void syncButtonAction();

    std::function<void(CGPoint)> m_touch;
    std::shared_ptr<UIView> m_containerView;
    std::shared_ptr<UIView> m_topGrayView;
    std::shared_ptr<CAGradientLayer> m_grayGradient;
    std::shared_ptr<UIView> m_bottomToolView;
    std::shared_ptr<UIImageView> m_wifiImageView;
    std::shared_ptr<JVDeviceSyncDetailSwitchView> m_leftSwitchView;
    std::shared_ptr<JVDeviceSyncDetailSwitchView> m_rightSwitchView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<JVDeviceSyncDetailButton> m_syncButton;
};
