#pragma once
// One grid tile: the card itself, with the icon, the badge or the quick
// switch, the name (and group badge), the room and a fold button that only
// reports. A masked tile is faint and shows no switch or fold button.
// Switch and fold taps go to the delegate (the grid row).
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/JVJXHomeDataEntity.h"
#include "features/home/tiles/JVHomeIndexDeivceStatusView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVHomeIndexDeviceSimpleCellView;

class JVHomeIndexDeviceSimpleCellViewDelegate {
public:
    virtual ~JVHomeIndexDeviceSimpleCellViewDelegate() = default;
    virtual void simpleCellDidClickedMoreControlButton(JVHomeIndexDeviceSimpleCellView&) { }
    virtual void simpleCellDidClickedQuickSwitch(JVHomeIndexDeviceSimpleCellView&) { }
};

class JVHomeIndexDeviceSimpleCellView : public UIView {
    JV_CLASS(JVHomeIndexDeviceSimpleCellView, UIView)
public:
    static constexpr CGFloat kHeight = 114;

    JVHomeIndexDeviceSimpleCellView();

    void setDelegate(std::weak_ptr<JVHomeIndexDeviceSimpleCellViewDelegate> delegate);
    void refreshWithData(const std::shared_ptr<JVJXHomeDataEntity>& data);
    std::shared_ptr<JVJXHomeDataEntity> cellData() const { return m_cellData; }
    std::shared_ptr<UIButton> quickSwitchButton() const { return m_quickSwitchButton; }
    std::shared_ptr<UIButton> moreControlButton() const { return m_moreControlButton; }
    std::shared_ptr<JVHomeIndexDeivceStatusView> statusView() const { return m_statusContiner; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }

    void quickSwitchButtonAction();

private:
    std::shared_ptr<JVJXHomeDataEntity> m_cellData;
    std::weak_ptr<JVHomeIndexDeviceSimpleCellViewDelegate> m_delegate;
    std::shared_ptr<UILabel> m_nameLabel, m_roomLabel;
    std::shared_ptr<UIButton> m_quickSwitchButton, m_moreControlButton;
    std::shared_ptr<UIImageView> m_groupTipImageView, m_iconImageView, m_bluetoothIconView;
    std::shared_ptr<JVHomeIndexDeivceStatusView> m_statusContiner;
    bool m_wired { false };
};
