#pragma once
// JXDeviceDetailViewController: the settings page of one device or group.
// Its rows come from the page model (JXDeviceDetailServiceModel): a header
// with icon, name and room, the partner services, the list of further
// settings, and at the bottom one removal button whose meaning follows the
// page: dismiss the group, stop receiving a shared device or group, or
// remove the device (with or without its data cleared).
//
// A removal that succeeds posts kNotificationPanelDidRemoveDevice with
// what left ({"devId"} or {"isGroup", "groupId"}, with "isShare" for a
// received share); the open panel of that device or group closes itself,
// taking this page with it. A failure shows the error
// and leaves everything as it was. While a removal is on its way the
// button starts no second one.
//
// Thread-safety: main queue only.

#include <memory>
#include <string>

#include "features/devicedetail/model/JXDeviceDetailServiceModel.h"
#include "features/devicedetail/ui/JVDeviceDetailEditScreens.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class JVDeviceInfoService;

class JXDeviceDetailViewController : public JXBaseViewController, public JVDeviceDetailEditViewControllerDelegate {
    JV_CLASS(JXDeviceDetailViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d) { m_device = d; }
    void setGroup(const std::shared_ptr<JarvoSmartGroupModel>& g) { m_group = g; }
    const std::shared_ptr<JarvoSmartDeviceModel>& device() const { return m_device; }
    const std::shared_ptr<JarvoSmartGroupModel>& group() const { return m_group; }

    // Proprietary mesh device (type 6) or mesh group (type 1).
    bool isMeshDevice() const;
    bool isZigbeeDevice() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<JVTableView> tableView();
    std::shared_ptr<JXDeviceDetailServiceModel> serviceModel() const { return m_model; }
    void updateViews();
    void reloadTable();

    // The removal button's title key; empty when the page shows none.
    std::string footerTitleKey() const;
    void footerTapped();

    void dismissGroup();
    void removeSharedDevice();
    void unbindAction();
    void removeDevice();
    void resetFactory();
    bool needShowReset() const;
    // Posts the removal notice with `userInfo`.
    void handleExitCurrentViewControllerWithUserInfo(const Value& userInfo);
    bool removalInFlight() const { return m_removing; }
    bool offlineNotifIsOn() const { return m_offlineOn; }

    void didSelectItem(const JVDeviceDetailItem& item);

    void deviceDetailEditViewControllerInfoChanged() override { updateViews(); }
    // Shown in the header at once, before the cloud's address of it.
    void iconImageChanged(const UIImagePtr& image) override;
    const UIImagePtr& currentImage() const { return m_currentImage; }

private:
    void initParams();
    void loadOfflineReminder();
    void openRoute(const std::string& route, const Value& params = Value::dict());
    // Writes the device's launcher entry behind the loading toast, then says how it went.
    void addToHomeScreen();
    // Runs `call` unless a removal is already on its way; `call` gets the
    // one answer to hand back.
    using Finish = std::function<void(const NSError* error)>;
    void runRemoval(const Value& exitInfo, const std::function<void(Finish)>& call);

    std::shared_ptr<JarvoSmartDeviceModel> m_device;
    std::shared_ptr<JarvoSmartGroupModel> m_group;
    std::shared_ptr<JXDeviceDetailServiceModel> m_model;
    std::shared_ptr<JVTableView> m_tableView;
    bool m_removing { false };
    UIImagePtr m_currentImage;
    bool m_offlineOn { false };
    bool m_showOffline { false };
    std::shared_ptr<JVDeviceInfoService> m_deviceService;
};
