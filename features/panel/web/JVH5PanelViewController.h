#pragma once
// JVH5PanelViewController: a device's web panel, the "index.html" of its
// stored H5 bundle, shown on the base panel screen. The page sends a
// command by navigating to
//
//   hybrid://<any host>[:<port>]/<command>?<percent-encoded JSON object>
//
// and hears back once, through its global object:
//   window.JarvoWebView.onSuccess(<id>, {"ret": "JV_SUCCESS", ...result})
//   window.JarvoWebView.onFailure(<id>, {"ret": "<message>"})
// where <id> is the parameters' "sid" (a number or its text), else the
// port, else 0. Device events arrive through JarvoWebView.fireEvent
// ("JarvoWebViewReady", "JV.Event.DP.dataChange", "JV.Event.network.state"
// when the cloud connection changes, "JV.Event.device.state" and
// "JV.Event.device.localState" when the device's record is reloaded,
// "JV.Event.deviceChange" when the device's or group's information changes).
// The page's alert, confirm and prompt become alerts (JVWebScriptDialog);
// the bar's back goes back in the page's history before leaving.
//
// The page is served as "jvbundle://<panel host>/index.html", the host
// the device's id (a group's: "group-<id>") as WKBundleScheme::hostFor
// makes it, so each panel is an origin of its own and no panel reads
// another's web storage. Commands count only from the panel's own bundle
// pages (the main frame is a page of its host) while no frame of another
// origin is in the page, since the engine does not name the asking frame;
// anything else is cancelled unheard.
// Every command is answered exactly once: unknown commands and missing
// parameters answer a failure, commands that only change the screen answer
// a success with no data. "apiRequest" passes only the allow-listed
// device APIs (JVRCTPassThroughRules) and always for this panel's own
// device: the page cannot name another; every publish addresses the
// panel's device too (a group panel's local and MQTT sends included).
//
// Commands: getDevInfo, getDpData {dpId}, putDpData {command, option},
// putLocalDpData and putMqttDpData {command, option} (LAN only, MQTT only),
// queryDpData {dpId}, apiRequest {a, v, postData}, getDpHisTimeIndex
// {dpId}, getDpHisTimeData(2) {dpId, start, end}, getMobileInfo,
// getWiFiSsid, getNetworkType, showLoading {title}, hideLoading,
// setTopBar {backgroundColor, textColor, subTextColor,
// subTextSelectedColor: [r, g, b, a]}, setWebViewTitle {titleName},
// setWebViewLogo {logoName: a file of the bundle}, setFullScreen {isShow},
// alertPickerView {alertPickBean} (answered when the picker closes),
// handlerUrl {url} (a route the app lets outside pages open),
// goToAlarmListActivity and gotoDpAlarm {config}.
//
// Thread-safety: main queue only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/panel/screens/JVBasePanelViewController.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"
#include "uikit/dialog/H5AlertPickerViewController.h"

class JVRouteURL;
class WKWebView;
class JarvoSmartMQTTChannelDelegate;

class JVH5PanelViewController : public JVBasePanelViewController,
                                public JVDevicePanelDelagate,
                                public JVNavigationBarScreenProtocol {
    JV_CLASS(JVH5PanelViewController, JVBasePanelViewController)
public:
    using Answer = std::function<void(std::optional<Value> result, std::optional<std::string> failure)>;
    using Command = std::function<void(JVH5PanelViewController& screen, const Value& parameters, Answer answer)>;

    JVH5PanelViewController();
    ~JVH5PanelViewController() override;

    std::shared_ptr<WKWebView> webView() const { return m_webView; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void deviceDpsUpdate(const Value& payload) override;
    void reloadDevicePanel(const Value& payload) override;
    void jsDeviceChange() override;
    void groupUpdate(const Value& payload) override;
    void jsGroupChange(const Value& payload) override;
    // Back goes back in the page's history first, then leaves the screen.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The cloud connection's state (2: connected).
    void mqttConnectState(std::int64_t state);
    void reportDeviceState();
    // What the cache holds now for the panel's device: the record the panel
    // was opened with can be one the cache has since replaced.
    std::shared_ptr<JarvoSmartDeviceModel> liveDevice() const;

    void handleRequest(const JVRouteURL& url);
    // The answer objects of one command.
    static Value successAnswer(const Value& result);
    static Value failureAnswer(const std::optional<std::string>& message);
    // The callback id of a command address.
    static std::int64_t callbackId(const JVRouteURL& url, const Value& parameters);
    // Commands answered so far (each once).
    std::size_t answeredCommands() const { return m_answered; }

    // [r, g, b, a]: r, g and b 0...255, a a whole number (1 opaque, any
    // fraction 0); members may be numbers or their texts. Null otherwise.
    static UIColorPtr colorFromRgbaArray(const Value& rgba);
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    std::shared_ptr<H5AlertPickerViewController> alertPickerViewController() const { return m_alertPickerViewController; }

    // The picker's side.
    void jsCommondSuccess_data(std::int64_t sid, const Value& data) override;
    void closeCurrentViewController(H5AlertPickerViewController& picker) override;
    void evaluatingJavaScript_parameters(const std::string& function, const Value& parameters) override;

    // The bundle host of this panel's pages.
    std::string bundleHost() const;

private:
    void registerCommands();
    void registerDeviceCommands();
    void registerScreenCommands();
    void registerPhoneCommands();
    void layoutWebView();
    void showPicker(std::int64_t sid, const Value& config, Answer answer);
    void send(const std::string& script);
    void fireEvent(const std::string& name, const Value& data);
    void jsDataChange(const Value& dps);
    // A group update about this group's own panel choice concerns the factory, not the page.
    bool isOwnPanelChange(const Value& payload) const;

    std::shared_ptr<WKWebView> m_webView;
    std::map<std::string, Command, std::less<>> m_commands;
    std::size_t m_answered { 0 };
    std::shared_ptr<JarvoSmartMQTTChannelDelegate> m_mqttDelegate;
    std::shared_ptr<H5AlertPickerViewController> m_alertPickerViewController;
    // The open picker's command, answered when the picker closes.
    Answer m_pickerAnswer;
    // The callback id of the command running now.
    std::int64_t m_commandId { 0 };
    bool m_fullScreen { false };
    // The bundle folder the page and its files come from.
    std::filesystem::path m_bundleRoot;
};
