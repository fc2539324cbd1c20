#pragma once
// JVIPCBaseStationCloudDiskViewController: a recorder station's cloud
// disk. It asks the plan's state each time it shows: an active plan shows
// the space used, the end date and one switch per channel (how many the
// plan admits in the header); no plan or an expired one shows a full-page
// state with the subscribe or renew button. A switch shows the user's
// choice while its call runs and settles to what the cloud confirmed.
//
// Thread-safety: main thread only.

#include <memory>
#include <set>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

// The page over the table while there is no active plan: 0 not bought,
// 1 expired, -1 not yet known.
class JVIPCBaseStationCloudDiskStateView : public UIView {
    JV_CLASS(JVIPCBaseStationCloudDiskStateView, UIView)
public:
    explicit JVIPCBaseStationCloudDiskStateView(const CGRect& frame = {});
    long serviceState() const { return m_state; }
    void setServiceState(long state);
    void setBtnActionBlock(std::function<void()> block);
    const std::shared_ptr<UILabel>& stateLabel() const { return m_stateLabel; }
    const std::shared_ptr<UIButton>& button() const { return m_button; }
    void layoutSubviews() override;

private:
    long m_state { -1 };
    std::function<void()> m_action;
    bool m_buttonWired { false };
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_stateLabel, m_explainLabel;
    std::shared_ptr<UIButton> m_button;
};

// The capacity row: the plan's name, used over total, a two-part bar with
// rounded ends and its legend.
class JVCloudDiskStorageTableViewCell : public UITableViewCell {
    JV_CLASS(JVCloudDiskStorageTableViewCell, UITableViewCell)
public:
    JVCloudDiskStorageTableViewCell();
    void setServiceDic(const Value& capacity);
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UILabel>& usageLabel() const { return m_usage; }
    const std::shared_ptr<UIView>& usedBar() const { return m_used; }
    const std::shared_ptr<UIView>& freeBar() const { return m_free; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_name, m_usage, m_usedLegend, m_freeLegend;
    std::shared_ptr<UIView> m_used, m_free, m_usedDot, m_freeDot;
    double m_share { 0 };
};

class JVIPCBaseStationCloudDiskViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVIPCBaseStationCloudDiskViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kCapacityCell = "JVCloudDiskStorageTableViewCell";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;

    void requestCloudDiskState();
    void requestCloudDiskCapacity();
    void requestCloudDiskProperty();
    void nodeModelSwitchAction(JarvoSmartCameraSettingRowModel& row);
    // A refused switch: says why by `code` and puts `row` back from `requested`.
    void handlerErrorCodeWithErrorCodeStr_withRowModel_withSwitchState(
        const std::string& code, JarvoSmartCameraSwitchRowModel& row, bool requested);
    // The plan admits no more channels.
    void showAlert();
    void gotoBuyCloud();
    // The plan as a service: its state, orders and renewal.
    void pushCloudDiskValueAddedServiceVC();

    const std::shared_ptr<JVIPCBaseStationCloudDiskStateView>& stateView();
    const Value& serviceDic() const { return m_serviceDic; }
    // A call is under way (the page shows its progress).
    bool isLoading() const { return m_loading > 0; }

private:
    void handlerHeadViewWithResult(const Value& capacity);
    void handlerResult(const Value& channels);
    // The state view: never bought (0), or run out (1).
    void handlerNoService();
    void handlerExpireService();
    void showState(long state);
    void warn(const std::string& text);
    void busy(bool on);
    void call(const char* api, const char* version, Value params, std::function<void(JVIPCBaseStationCloudDiskViewController&, const Value&)> done,
        std::function<void(JVIPCBaseStationCloudDiskViewController&, const NSError&)> failed);

    std::vector<SectionPtr> m_modelArr;
    Value m_serviceDic;
    std::shared_ptr<JVIPCBaseStationCloudDiskStateView> m_stateView;
    int m_loading { 0 };
    // Channels whose switch call is under way, by node id.
    std::set<std::string> m_switching;
};
