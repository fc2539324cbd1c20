#pragma once
// JVIPCBaseStationViewController: the panel of a camera base station
// (panel name "ipcBaseStation"). Under a bar with the station's name, its
// siren (when it has one) and a more item to its settings, it lists the
// station's channels from the cloud, one row each; a banner says when the
// station is offline. Non-recorder stations pair new channels from a
// button under the list; the bottom bar plays all channels in the grid,
// or their SD-card recordings side by side.
//
// The list loads on every appearance; a failed load keeps the last list.
// The siren item changes only on the station's own reports.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "features/camera/panel/JVBaseCameraViewController.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartDeviceModel;

class JVIPCBaseStationViewController : public JVBaseCameraViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public JarvoSmartDeviceDelegate,
                                       public JarvoSmartCameraDPObserver,
                                       public JVNavigationBarScreenProtocol {
    JV_CLASS(JVIPCBaseStationViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    static constexpr const char* kSirenDP = "114";
    static constexpr const char* kChannelProductId = "fkzyav14";

    JVIPCBaseStationViewController();
    ~JVIPCBaseStationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersHomeIndicatorAutoHidden() const override { return true; }

    // `refresh`: the pull-to-refresh header started it, and the answer ends it.
    void requestSubDevWithRefresh(bool refresh);
    // The list's pull: the header refreshing, the channels asked again.
    void initReload();
    void updateStateWithOnlineState(const std::shared_ptr<JarvoSmartDevice>& device);
    void upgradeFirmwareCheckAuto();
    void rightItem1Action();
    // Asks before the siren sounds; "Confirm" sounds it.
    void alertSirenAction();
    // The siren's look: 0 ready, 2 disabled, 4 sounding.
    void setSirenStatus(unsigned status);
    void sirenAction();
    void rightItem2Action();
    void pushSettingVC();
    void addSubDeviceAction();
    void pushduoluVC();
    void pushMultiPlayback();
    void handlerAlertWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
    void handlerPlayBackWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
    void handlerCloudWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
    void handlerSettingWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);

    // nullopt until the first load answered.
    const std::optional<Devices>& modelArr() const { return m_models; }
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIButton>& addSubDeviceBtn() const { return m_addButton; }
    const std::shared_ptr<UIButton>& multiViewBtn() const { return m_multiButton; }
    const std::shared_ptr<UIButton>& playbackBtn() const { return m_playbackButton; }
    const JVNavigationBarItemPtr& sirenItem() const { return m_sirenItem; }
    // The timer that steps the sounding siren's frames; none while it is quiet.
    const std::shared_ptr<NSTimer>& sirenFrames() const { return m_sirenFrames; }
    bool showsOfflineBanner() const { return m_offlineBanner; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager& manager, const Value& dps) override;

private:
    void endPull(bool refresh);
    void setUpNav();
    void setUpUI();
    // The add-channel footer, for a station that takes channels.
    void setUpTableFooterView();
    // The bottom bar: all channels in the grid, and their playback.
    void setUpMultiCameraView();
    std::shared_ptr<UIView> offlineHeader() const;
    std::shared_ptr<JarvoSmartDeviceModel> stationRecord();
    void pushPage(const char* className, const std::string& devId);
    template<class F> auto weakly(F f);

    std::optional<Devices> m_models;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIButton> m_addButton, m_multiButton, m_playbackButton;
    JVNavigationBarItemPtr m_sirenItem, m_moreItem;
    // While the siren sounds its item cycles the three siren frames.
    std::shared_ptr<NSTimer> m_sirenFrames;
    int m_sirenFrame { 0 };
    bool m_offlineBanner { false };
};
