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
// "JV.Event.device.localState" when the device's record is reloaded).
//
// Commands count only from the panel's own bundle pages (the main frame
// is a page of the bundle folder); anything else is cancelled unheard.
// Every command is answered exactly once: unknown commands and missing
// parameters answer a failure. "apiRequest" passes only the allow-listed
// device APIs (JVRCTPassThroughRules) and always for this panel's own
// device: the page cannot name another.
//
// Commands: getDevInfo, getDpData {dpId}, putDpData {command},
// queryDpData {dpId}, apiRequest {a, v, postData}, getDpHisTimeIndex
// {dpId}, getDpHisTimeData(2) {dpId, start, end}, setWebViewTitle {titleName}.
//
// Thread-safety: main queue only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/panel/screens/JVBasePanelViewController.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVRouteURL;
class WKWebView;
class JarvoSmartMQTTChannelDelegate;

class JVH5PanelViewController : public JVBasePanelViewController {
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
    // The cloud connection's state (2: connected).
    void mqttConnectState(std::int64_t state);
    void reportDeviceState();

    void handleRequest(const JVRouteURL& url);
    // The answer objects of one command.
    static Value successAnswer(const Value& result);
    static Value failureAnswer(const std::optional<std::string>& message);
    // The callback id of a command address.
    static std::int64_t callbackId(const JVRouteURL& url, const Value& parameters);
    // Commands answered so far (each once).
    std::size_t answeredCommands() const { return m_answered; }

private:
    void registerCommands();
    void send(const std::string& script);
    void fireEvent(const std::string& name, const Value& data);

    std::shared_ptr<WKWebView> m_webView;
    std::map<std::string, Command, std::less<>> m_commands;
    std::size_t m_answered { 0 };
    std::shared_ptr<JarvoSmartMQTTChannelDelegate> m_mqttDelegate;
};
