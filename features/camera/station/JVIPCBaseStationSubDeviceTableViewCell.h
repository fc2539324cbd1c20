#pragma once
// JVIPCBaseStationSubDeviceTableViewCell: one channel of a base station:
// its link state, name and battery on top, its last picture (with a cover
// while it is offline), and four buttons under it (messages, playback,
// cloud, settings), whose blocks the panel sets. The row follows the
// channel's own reports.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/controls/JVButton.h"

class JarvoSmartDevice;
class JarvoSmartDeviceModel;

class JVIPCBaseStationSubDeviceTableViewCell : public UITableViewCell,
                                               public JarvoSmartCameraDPObserver,
                                               public JarvoSmartDeviceDelegate {
    JV_CLASS(JVIPCBaseStationSubDeviceTableViewCell, UITableViewCell)
public:
    using Action = std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>&)>;
    static constexpr const char* kBatteryDP = "145";
    static constexpr const char* kPowerModeDP = "146";

    JVIPCBaseStationSubDeviceTableViewCell();
    ~JVIPCBaseStationSubDeviceTableViewCell() override;
    // Preview + top band + buttons + separator.
    static double rowHeight(double screenWidth);

    void setModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
    const std::shared_ptr<JarvoSmartDeviceModel>& model() const { return m_model; }
    void setAlertBtnActionBlock(Action a) { m_alert = std::move(a); }
    void setPlayBackBtnActionBlock(Action a) { m_playback = std::move(a); }
    void setCloudBtnActionBlock(Action a) { m_cloud = std::move(a); }
    void setSettingBtnActionBlock(Action a) { m_setting = std::move(a); }
    void updateConnectStateWithDevice(const std::shared_ptr<JarvoSmartDevice>& device);
    void updateElectricity();
    // The four buttons' taps: each tells its block, when set, the channel.
    void alertBtnAction();
    void playBackBtnAction();
    void cloudBtnAction();
    void settingBtnAction();

    const std::shared_ptr<UIImageView>& connectStateIconImageView() const { return m_connectIcon; }
    const std::shared_ptr<UILabel>& connectStateLabel() const { return m_connectLabel; }
    const std::shared_ptr<UILabel>& deviceNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UILabel>& electricityLabel() const { return m_batteryLabel; }
    const std::shared_ptr<UIImageView>& electricityImageView() const { return m_batteryImage; }
    const std::shared_ptr<UIImageView>& preViewImageView() const { return m_preview; }
    const std::shared_ptr<UILabel>& channelLabel() const { return m_channelLabel; }
    const std::shared_ptr<UIView>& offlineCoverImageView() const { return m_offlineCover; }
    const std::shared_ptr<UIImageView>& offlineImageView() const { return m_offlineImage; }
    const std::shared_ptr<UILabel>& offlineLabel() const { return m_offlineLabel; }
    const std::shared_ptr<JVButton>& alertBtn() const { return m_alertBtn; }
    const std::shared_ptr<JVButton>& playBackBtn() const { return m_playBackBtn; }
    const std::shared_ptr<JVButton>& cloudBtn() const { return m_cloudBtn; }
    const std::shared_ptr<JVButton>& settingBtn() const { return m_settingBtn; }

    void cameraDPDidUpdate(JarvoSmartCameraDPManager& manager, const Value& dps) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    // A tap on a disabled button neither works it nor selects the row.
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    void build();
    void showOnline(bool online);
    void tell(const Action& action) const;

    std::shared_ptr<JarvoSmartDeviceModel> m_model;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<JarvoSmartDevice> m_subDevice;
    Action m_alert, m_playback, m_cloud, m_setting;
    std::shared_ptr<UIImageView> m_connectIcon, m_batteryImage, m_preview, m_offlineImage;
    std::shared_ptr<UILabel> m_connectLabel, m_nameLabel, m_batteryLabel, m_channelLabel, m_offlineLabel;
    std::shared_ptr<UIView> m_offlineCover;
    std::shared_ptr<JVButton> m_alertBtn, m_playBackBtn, m_cloudBtn, m_settingBtn;
    bool m_built { false };
};
