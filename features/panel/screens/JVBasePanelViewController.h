#pragma once
// JVBasePanelViewController: the common base of panel screens. It holds
// the device and group the panel shows (as the factory sets them), follows
// the device kit's notifications and hands each to a hook subclasses fill
// in, and leaves the panel, with one alert, when the device or group is
// removed or unshared elsewhere (silently when the user removed it on the
// settings page). Its top bar's "more" item, and a script's device menu,
// open the settings page of the device or group. A panel of an offline
// Bluetooth device (ability 5) has the Bluetooth kit listen for it.
//
//   class MyPanel : public JVBasePanelViewController {
//       void deviceDpsUpdate(const Value& payload) override { reload(); }
//   };
//
// Thread-safety: main queue only.

#include <memory>
#include <optional>
#include <string>

#include "features/panel/screens/JVPanelScreenSetters.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/base/JXBaseViewController.h"

class JVPanelService;

inline constexpr const char* kNotificationGatewayListRefreshed = "kNotificationGatewayListRefreshed";
inline constexpr const char* kNotificationPanelDidRemoveDevice = "kNotificationPanelDidRemoveDevice";
inline constexpr const char* kNotificationPanelLoadError = "kNotificationPanelLoadError";
inline constexpr const char* kJVAPPCommentCheckNotification = "JVAPPCommentCheckNotification";

class JarvoSmartDevice;
class JarvoSmartGroup;

class JVBasePanelViewController : public JXBaseViewController, public JVPanelScreenSetters {
    JV_CLASS(JVBasePanelViewController, JXBaseViewController)
public:
    static constexpr std::int64_t kBluetoothAbility = 5;
    ~JVBasePanelViewController() override;

    void setGwId(const std::string& v) override { m_gwId = v; }
    void setDevId(const std::string& v) override { m_devId = v; }
    void setDevice(const std::shared_ptr<JarvoSmartDeviceModel>& d) override
    {
        m_device = d;
        m_panelService.reset();
    }
    void setGroupId(const std::string& v) override { m_groupId = v; }
    void setGroup(const std::shared_ptr<JarvoSmartGroupModel>& g) override { m_group = g; }
    void setUserInfo(const Value& v) override { m_userInfo = v; }
    void setUrl(const std::string& v) override { m_url = v; }
    const std::string& url() const { return m_url; }

    const std::string& gwId() const { return m_gwId; }
    const std::string& devId() const { return m_devId; }
    const std::string& groupId() const { return m_groupId; }
    const std::shared_ptr<JarvoSmartDeviceModel>& device() const { return m_device; }
    const std::shared_ptr<JarvoSmartGroupModel>& group() const { return m_group; }
    const Value& userInfo() const { return m_userInfo; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The first appearance starts the automatic firmware check.
    void viewDidAppearAtFirstTime(bool animated) override;
    // A device panel asks the upgrade module (when the app has one) for an
    // automatic check; a group panel asks nothing. Panels with rules of
    // their own (a camera's theme) replace it.
    virtual void upgradeFirmwareCheckAuto();

    // The top bar as the panel's own: a centre item kept for the name (a
    // script's top bar element styles it), the "more" item, a white bar
    // without a separator, the status bar shown. The list panel has its own.
    virtual void initTopBarView();
    // The top bar's "more" item ("panel_more"); subclasses with a bar of
    // their own replace it.
    virtual void setUpRightButton();
    // The centre item shows the name (made when there is none, then set again).
    void setGatewayName(const std::string& name);
    // The centre item shows the picture instead.
    void setGatewayLogo(const UIImagePtr& image);
    // What an error tells the user.
    static std::string errorMsg(const NSError& error) { return error.localizedDescription(); }
    // Opens the settings page of the panel's device or group through the
    // device-detail service; false when none opened.
    bool rightBtnAction();

    // Made on first read for the current device.
    std::shared_ptr<JVPanelService> panelService();
    // The live device and group objects, looked up anew on every read.
    std::shared_ptr<JarvoSmartDevice> smartDevice() const;
    std::shared_ptr<JarvoSmartGroup> smartGroup() const;
    // The device and group models again from the live objects (a model no
    // live object has is kept), with a new panel service for the device.
    void updateDeviceEntities();

    // Hooks; the payload is the notification's JVNotificationPayload value.
    virtual void reloadDevicePanel(const Value&) { }
    virtual void jsDeviceChange() { }
    virtual void deviceDpsUpdate(const Value&) { }
    virtual void groupUpdate(const Value&) { }
    virtual void jsGroupChange(const Value&) { }
    virtual void rnPanelLoadError(const Value&) { }

    virtual void deviceRemoved(const Value& payload);
    virtual void groupRemoved(const Value& payload);
    void deviceDetailDidRemoveDevice(const Value& userInfo);
    // The device (or group) ids the current home still lists, own and shared.
    void sharedListUpdate(const std::vector<std::string>& deviceIds, const std::vector<std::string>& groupIds);
    void removeObserverForDeviceRemove();
    // Dismisses when presented, else pops to the navigation root, not animated.
    virtual void exitPanelViewController();

    // The removal alerts shown so far (one at most).
    int removalAlertCount() const { return m_removalAlerts; }

private:
    void leaveWithAlert(const std::string& key);
    // The group's name for a group panel, else the device's.
    std::string panelName() const;

    std::string m_gwId, m_devId, m_groupId, m_url;
    std::shared_ptr<JarvoSmartDeviceModel> m_device;
    std::shared_ptr<JarvoSmartGroupModel> m_group;
    Value m_userInfo;
    std::shared_ptr<JVPanelService> m_panelService;
    bool m_watchingRemovals { false };
    int m_removalAlerts { 0 };
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
    std::shared_ptr<int> m_removalOwner { std::make_shared<int>(0) };
};
