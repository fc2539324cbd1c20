#pragma once
// JVNearbyDeviceRadarViewController: the nearby page. It searches around
// the phone with every technology the phone's state allows (0x81 on Wi-Fi,
// 0x0E with Bluetooth on, 0x10 with the chosen online Zigbee gateway, then
// 0x140 once the cloud gave a token and 0x20 once Wi-Fi credentials are
// known), draws each found device as a badge on a ripple radar (at most
// 11), and hands them on: Next adds a lone device through the add context
// or opens the found-device list. With nothing found, tips after 10 s and
// the time-out alert at 90 s, both on the platform clock. While shown it
// follows the phone: Wi-Fi back restarts the Wi-Fi technologies,
// Bluetooth back closes the Bluetooth card and restarts Bluetooth
// scanning, the app resigning stops the search (cache kept) and coming
// back searches again. The Bluetooth button and the tips' rows open the
// Bluetooth card and the Wi-Fi settings; the help line opens the pairing
// help page, the time-out sheet the search-failure one.
//
// Its owner drives it: setIsShow(true) + searchStart(), setIsShow(false) +
// searchStop(false); leaving for good: searchStop(true) + resetDevice().
// A page with an owner (its delegate) is embedded: it has no bar of its
// own and its manual-add answer turns the owner to its manual page.
//
// Mended: Wi-Fi credentials the user typed for the current network beat a
// stored password; the chosen gateway is kept by device id.
//
// Thread rule: main thread only.

#include <memory>
#include <vector>

#include "features/pairing/discovery/JVActivatorAlertViewTools.h"
#include "features/pairing/discovery/JVNearbyDeviceAddContext.h"
#include "features/pairing/discovery/JVNearbyRadarView.h"
#include "features/pairing/discovery/JVNearbyRadarViews.h"
#include "features/pairing/discovery/JVNearbySearchLayout.h"
#include "features/pairing/discovery/JVSelectedGatewayAlertView.h"
#include "features/pairing/help/JVWifiPasswordVC.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

// The page that shows the radar as one of its pages.
class JVNearbyDeviceRadarViewControllerDelegate {
public:
    virtual ~JVNearbyDeviceRadarViewControllerDelegate() = default;
    // The owner turns to its page `index` (the radar sends 0, the manual one).
    virtual void gotoManualAddDeviceMode(long index) = 0;
};

class JVNearbyDeviceRadarViewController : public JXBaseViewController,
                                          public JVNearbyDeviceAddContextDelegate,
                                          public JVNavigationBarScreenProtocol,
                                          public JVSearchOvertimeAlertViewDelegate,
                                          public JVBluetoothStateManagerDelegate,
                                          public JVSelectedGatewayAlertViewDelegate,
                                          public JVWifiPasswordVCDelegate,
                                          public JVNearbyRadarViewDelegate {
    JV_CLASS(JVNearbyDeviceRadarViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kTimeoutSeconds = 90;
    static constexpr double kManualTipsSeconds = 10;
    // A new badge's arrival: its fade and its spring back to full size.
    static constexpr double kBadgeFadeSeconds = 0.3;
    static constexpr double kBadgeSpringSeconds = 0.7;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Back from the found list, the page is the shown one again and searches.
    void viewDidAppear(bool animated) override;
    ~JVNearbyDeviceRadarViewController() override;

    // Set before the view loads: the page then lays itself out without a bar.
    void setDelegate(std::weak_ptr<JVNearbyDeviceRadarViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isEmbedded() const { return !m_delegate.expired(); }
    void setIsShow(bool show) { m_isShow = show; }
    bool isShow() const { return m_isShow; }
    virtual void searchStart();
    void searchStop(bool clearCache);
    void resetDevice();
    // Back: with devices found it asks first; leaving stops every
    // technology, clears the engine's cache and lets the found devices go.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void leave();
    std::shared_ptr<JVRippleView> rippleView() const { return m_radar ? m_radar->rippleView() : nullptr; }
    std::shared_ptr<JVNearbyRadarView> radarView() const { return m_radar; }
    void gotoNext() override;

    std::shared_ptr<JVNearbyDeviceAddContext> addDevicesContext();
    std::int64_t activatorType() const { return m_activatorType; }
    const JVSearchActivatorConfig& activatorConfig() const { return m_config; }
    void setWifiCredentials(const std::string& ssid, const std::string& password);
    const JVActivatorDeviceModels& allDeviceArr() const { return m_allDevices; }
    std::size_t badgeCount() const { return m_badges.size(); }
    std::shared_ptr<UIView> badgeAt(std::size_t index) const
    {
        return index < m_badges.size() ? m_badges[index] : nullptr;
    }
    bool tipsShowing() const { return m_tips && !m_tips->isHidden(); }
    bool timeoutAlertShowing() const { return m_alertTools.overtimeViewIsShow(); }
    bool bleAlertShowing() const { return m_alertTools.bleAlertIsShow(); }
    bool helpLineShowing() const { return m_radar && !m_radar->helpContainerView()->isHidden(); }
    bool bleButtonShowing() const { return m_radar && !m_radar->bleSearchBtn()->isHidden(); }
    int timerSeconds() const { return m_seconds; }

    // The add context's reports.
    void updateDevices_successArr_currentType_hasAdd(const std::vector<JVSearchActivatorDeviceListModel>& remaining,
        const JVActivatorDeviceModels& added, std::uint64_t kind, bool hasAdd) override;
    void contextDeviceUpdate(const JVActivatorDeviceModelPtr& entry) override;

    // The time-out sheet's buttons.
    void tryOnceMore() override;
    void gotoManualVC() override;
    void gotoDetailsHelpH5() override;
    // The radio's state changed (3, 4 or 5).
    void stateManager_didChangeState(JVBluetoothStateManager& manager, std::int64_t state) override;
    // The help line: the search stops and the pairing help page opens.
    void checkEnableRadarDevices() override;
    void bleSearchBtnClick() override;
    void wifiSearchBtnClick() override { askWifi(); }
    void selectedGateway() override { chooseGateway(); }
    void timerRunWithSecond(int seconds) override;
    // The phone's Wi-Fi settings, over the page.
    void openWifiSettings();
    // The gateway sheet's answer: the chosen gateway searches for sub-devices.
    void selectedGateway_frontModel_fromCancle(const std::shared_ptr<JarvoSmartDeviceModel>& chosen,
        const std::shared_ptr<JarvoSmartDeviceModel>& previous, bool cancelled) override;
    std::shared_ptr<JVSelectedGatewayAlertView> gwAlertView();
    // The Wi-Fi screen's answer; the search starts again 1 s later.
    void wifiPassword_fromCancle(const JVSearchActivatorConfig& config, bool cancelled) override;

protected:
    // Seconds with nothing found before the time-out alert.
    virtual double timeoutSeconds() const { return kTimeoutSeconds; }
    // A page pushed on its own (not shown by an owner) searches while open
    // and has no manual-add tips.
    virtual bool searchesOnItsOwn() const { return false; }
    virtual void radarViewDisplayHandle();
    bool handleTips(bool onWifi, bool bluetoothOn);
    void showRadar(bool radar);
    void startWifiConfig(const std::optional<std::string>& ssid);
    void displayDevice(const JVActivatorDeviceModelPtr& entry);
    static void animateWithDeviceView(const std::shared_ptr<UIView>& badge);
    void timerStart();
    void timerStop();
    void showOvertime();
    void chooseGateway();
    void askWifi();
    std::vector<JVNearbyGateway> gateways() const;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> gatewayModels() const;
    void applicationWillBecomeActive();
    void applicationDidEnterBackground();
    void observeThePhone();
    std::int64_t bluetoothState();

    std::weak_ptr<JVNearbyDeviceRadarViewControllerDelegate> m_delegate;
    bool m_isShow { false };
    bool m_isFromHelp { false };
    // The Wi-Fi screen is up: nothing starts a search under it.
    bool m_isModalPWVC { false };
    JVActivatorAlertViewTools m_alertTools;
    std::shared_ptr<JVBluetoothStateManager> m_bleManager;
    std::shared_ptr<JVSelectedGatewayAlertView> m_gwAlert;
    std::int64_t m_activatorType { 0 };
    JVSearchActivatorConfig m_config;
    std::shared_ptr<JVNearbyDeviceAddContext> m_context;
    JVActivatorDeviceModels m_allDevices;
    std::vector<std::shared_ptr<JVActivatorSearchDeviceDisplayView>> m_badges;
    std::vector<CGPoint> m_freeSpots;
    bool m_newBleMeshBadge { true };
    bool m_newSigMeshBadge { true };
    std::shared_ptr<JVNearbyActivatorStatusTipsView> m_tips;
    std::shared_ptr<JVNearbyRadarView> m_radar;
    int m_seconds { 0 };
    unsigned m_run { 0 };
    bool m_awayAtList { false };
};
