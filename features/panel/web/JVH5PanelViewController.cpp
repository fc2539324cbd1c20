/*
 * Shows a device or group panel written as web pages and carries messages between the page and the
 * app. The page asks by navigating to a hybrid URL; the decision handler cancels that navigation
 * and queues handleRequest, which finds the command in m_commands and gives it an answer closure
 * that calls back into the page. The other way, device, group and connection changes reach the
 * page as events through fireEvent. The constructor fills the command table before viewDidLoad
 * makes the web view, and callbacks that may outlive the screen hold it weakly.
 */
#include "features/panel/web/JVH5PanelViewController.h"

#include <filesystem>

#include "features/panel/screens/JVPanelService.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "features/panel/script/JVRCTPassThroughRules.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/NSURLJVRoute.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/device/Model/JarvoSmartDeviceInfo.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/web/JVWebScriptDialog.h"

JV_REGISTER_CLASS(JVH5PanelViewController);

namespace {

constexpr double kPageTimeout = 30;

// Hands the channel's state changes to the screen while it lives.
class PanelConnectionWatcher : public JarvoSmartMQTTChannelDelegate {
public:
    explicit PanelConnectionWatcher(std::weak_ptr<JVH5PanelViewController> screen)
        : m_screen(std::move(screen))
    {
    }
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state, const std::optional<NSError>&) override
    {
        // The state is carried to the main queue and the weak reference is tested there, so a
        // screen that closed in between is skipped.
        DispatchQueue::main()->async([screen = m_screen, state] {
            if (auto self = screen.lock())
                self->mqttConnectState(state);
        });
    }

private:
    std::weak_ptr<JVH5PanelViewController> m_screen;
};

} // namespace

JVH5PanelViewController::JVH5PanelViewController() { registerCommands(); }

JVH5PanelViewController::~JVH5PanelViewController()
{
    // The watcher exists only when viewDidLoad found a channel, and the channel is looked up again
    // because it may be gone by now.
    if (m_mqttDelegate)
        if (auto channel = jvDeviceKitChannel())
            channel->removeDelegate(m_mqttDelegate);
    if (!m_webView)
        return;
    // The handlers are cleared before stopLoading, so an end of loading caused by the stop no
    // longer reaches them.
    m_webView->setNavigationDecisionHandler(nullptr);
    m_webView->setDidFinishHandler(nullptr);
    m_webView->setDidFailHandler(nullptr);
    m_webView->setScriptDialogHandler(nullptr);
    m_webView->stopLoading();
    hideProgressView();
}

Value JVH5PanelViewController::successAnswer(const Value& result)
{
    Value answer = Value::dict({ { "ret", "JV_SUCCESS" } });
    // The result's entries are laid beside the marker: {"value": true} is sent as ret "JV_SUCCESS"
    // plus value true. A result that is not a dictionary adds nothing, so commands have to wrap
    // lists and plain values first.
    if (result.isDictionary())
        for (const auto& [key, value] : result.dictionaryValue())
            answer.set(key, value);
    return answer;
}

Value JVH5PanelViewController::failureAnswer(const std::optional<std::string>& message)
{
    // A failure carries its text under the same "ret" key that holds the success marker, and a
    // missing message becomes an empty text.
    return Value::dict({ { "ret", message.value_or("") } });
}

std::int64_t JVH5PanelViewController::callbackId(const JVRouteURL& url, const Value& parameters)
{
    const Value& sid = parameters["sid"];
    // The id in the parameters wins over the port. A request with port 12 and no sid, or with an
    // empty one, is answered under 12; with neither the id is 0.
    if (sid.isNumber() || (sid.isString() && !sid.stringValue().empty()))
        return sid.intValue();
    return url.port().value_or(0);
}

void JVH5PanelViewController::viewDidLoad()
{
    JVBasePanelViewController::viewDidLoad();
    if (auto channel = jvDeviceKitChannel()) {
        // Kept in a member because the destructor needs this same object to take it off the
        // channel again. The weak reference requires the screen to be owned by a shared pointer
        // already.
        m_mqttDelegate = std::make_shared<PanelConnectionWatcher>(weakFromThis<JVH5PanelViewController>());
        channel->addDelegate(m_mqttDelegate);
    }
    // A page file given by the caller, else the stored bundle's entry page.
    std::optional<std::string> path = url().empty() ? std::nullopt : std::optional<std::string>(url());
    if (!path && panelService())
        path = panelService()->panelPath();
    // Without a page file the screen stays up with no web view, which is why the other methods
    // test m_webView before they use it.
    if (!path || !std::filesystem::is_regular_file(*path))
        return;
    std::filesystem::path page(*path);
    WKWebViewConfiguration configuration;
    // The bundle folder is the only place the page's files come from.
    m_bundleRoot = page.parent_path();
    configuration.bundleRoot = m_bundleRoot;
    // Each panel is an origin of its own: no storage shared with another's page.
    configuration.bundleHost = bundleHost();
    auto made = WKWebView::make(view()->bounds(), configuration);
    if (!made)
        return;
    m_webView = *made;
    m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The screen owns the web view and the web view owns these handlers, so a strong reference in
    // one of them would keep both alive for good.
    auto weak = weakFromThis<JVH5PanelViewController>();
    m_webView->setNavigationDecisionHandler([weak](const WKNavigationAction& action) {
        auto url = JVRouteURL::URLWithString(action.url);
        // Other schemes, and texts that do not parse as a URL, go on as ordinary navigation. The
        // scheme is compared in lower case, so "Hybrid" counts too.
        if (!url || jvtext::asciiLowercase(url->scheme()) != "hybrid")
            return WKNavigationActionPolicy::Allow;
        // Commands only from the panel's own pages; the engine does not
        // name the asking frame, so none while a frame of another origin
        // is in the page.
        auto self = weak.lock();
        // A request that fails these tests is dropped without an answer. An accepted one runs in a
        // later main queue turn, after this decision has been returned, and takes its own copy of
        // the URL with it.
        if (self && WKBundleScheme::hostOfURL(action.sourcePageURL) == self->bundleHost()
            && !action.mayComeFromForeignFrame())
            DispatchQueue::main()->async([weak, call = *url] {
                if (auto self = weak.lock())
                    self->handleRequest(call);
            });
        // Cancelled whether or not the command was accepted: a hybrid URL is a message, and
        // letting it load would replace the page.
        return WKNavigationActionPolicy::Cancel;
    });
    m_webView->setDidFinishHandler([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Commands and events can go out before this point, but this event is what tells the page
        // that loading has ended; lang is empty when no system language is known.
        self->fireEvent("JarvoWebViewReady", Value::dict({ { "lang", JV_SystemLanguageCode().value_or("") } }));
        self->hideProgressView();
        JVSLKVOperator::setNumberValue(Value(0), "WebKitCacheModelPreferenceKey");
    });
    m_webView->setScriptDialogHandler([weak](const WKScriptDialog& dialog, WKWebView::DialogCompletion done) {
        auto self = weak.lock();
        // When the screen is gone, the && stops before done is moved, and false reports that
        // nobody took the dialog.
        return self && JVWebScriptDialog::present(*self, dialog, std::move(done));
    });
    m_webView->setDidFailHandler([weak](const NSError&) {
        if (auto self = weak.lock())
            self->hideProgressView();
    });
    view()->addSubview(m_webView);
    // Laid out before the load starts, so the page begins with the frame below the bar and not
    // with the full bounds given to make.
    layoutWebView();
    // The file name alone is enough because the page's own folder is the bundle root: for
    // "/store/p1/index.html" the root is "/store/p1" and the path "index.html".
    m_webView->loadRequest(NSURLRequest(WKBundleScheme::urlForPath(page.filename().string(), bundleHost()), kPageTimeout));
}

std::string JVH5PanelViewController::bundleHost() const
{
    // A group comes before a device, and the prefix keeps equal ids apart: group 42 asks for the
    // host of "group-42", device 42 for that of "42". The navigation handler compares this value
    // again for each command, so groupId and devId must not change while a page is shown, or its
    // commands would be dropped.
    if (!groupId().empty())
        return WKBundleScheme::hostFor("group-" + groupId());
    return devId().empty() ? std::string("panel") : WKBundleScheme::hostFor(devId());
}

void JVH5PanelViewController::viewDidLayoutSubviews()
{
    JVBasePanelViewController::viewDidLayoutSubviews();
    // The page's frame depends on the view's bounds and position, so it is worked out again after
    // each layout.
    layoutWebView();
}

void JVH5PanelViewController::send(const std::string& script)
{
    // Scripts sent before there is a web view are dropped, not queued, and nobody learns the
    // outcome of a script.
    if (m_webView)
        m_webView->evaluateJavaScript(script, nullptr);
}

void JVH5PanelViewController::fireEvent(const std::string& name, const Value& data)
{
    // Name and data are written as JSON, so quotes inside them cannot end the call early. The &&
    // chain makes the script do nothing on a page that has not defined the object yet.
    send("window.JarvoWebView && window.JarvoWebView.fireEvent && window.JarvoWebView.fireEvent("
        + Value(name).toJSON() + "," + data.toJSON() + ");");
}

std::shared_ptr<JarvoSmartDeviceModel> JVH5PanelViewController::liveDevice() const
{
    auto given = device();
    auto kit = JVRCTPanelDeviceKit::shared();
    std::string id = given ? given->devId() : devId();
    // The kit's current model is preferred to the one the screen was given. The given one serves
    // when there is no kit, no id or no match, and it may itself be null, so callers have to test
    // the result.
    auto live = kit && !id.empty() ? kit->deviceWithId(id) : nullptr;
    return live ? live : given;
}

void JVH5PanelViewController::deviceDpsUpdate(const Value& payload)
{
    auto model = liveDevice();
    // One matching id is enough; the update is dropped only when both differ. An update that names
    // just the gateway therefore still reaches the page.
    if (!model || (payload["devId"].stringValue() != model->devId() && payload["gwId"].stringValue() != gwId()))
        return;
    // An update without its own values makes the page receive everything the model holds.
    Value dps = payload["dps"].isDictionary() ? payload["dps"] : model->dps();
    jsDataChange(dps);
}

void JVH5PanelViewController::jsDataChange(const Value& dps)
{
    JVLogger_impl(0, "JVPanelModule", __FILE__, __func__, __LINE__, "jsDataChange:%s", dps.toJSON().c_str());
    fireEvent("JV.Event.DP.dataChange", dps);
}

void JVH5PanelViewController::jsDeviceChange()
{
    send("window.JarvoWebView && window.JarvoWebView.fireEvent && window.JarvoWebView.fireEvent('JV.Event.deviceChange');");
}

bool JVH5PanelViewController::isOwnPanelChange(const Value& payload) const
{
    std::string own = group() ? group()->groupId() : groupId();
    // The test for an empty id keeps a screen without a group from matching a payload without one,
    // where both texts would be empty. groupUpdate and jsGroupChange stay silent when this is
    // true.
    return payload["panelChanged"].boolValue() && !own.empty() && payload["groupId"].stringValue() == own;
}

void JVH5PanelViewController::groupUpdate(const Value& payload)
{
    if (!group() || isOwnPanelChange(payload))
        return;
    auto model = device();
    // The gateway id follows the group's present device, because later updates and cloud requests
    // are matched and sent with it.
    if (model)
        setGwId(model->devId());
    // The page gets an empty object, not null, when there is no device or it has no values.
    jsDataChange(model && model->dps().isDictionary() ? model->dps() : Value::dict());
    reportDeviceState();
}

void JVH5PanelViewController::jsGroupChange(const Value& payload)
{
    if (!isOwnPanelChange(payload))
        jsDeviceChange();
}

void JVH5PanelViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Back first walks through the page's own history, and only when that is used up does it leave
    // the screen.
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    jv_naviDefaultBackItemAction(*this);
}

void JVH5PanelViewController::mqttConnectState(std::int64_t state)
{
    // State 2 is reported as true without a look at the device. Every other state counts as lost
    // only after the check below.
    if (state == 2) {
        fireEvent("JV.Event.network.state", Value::dict({ { "state", true } }));
        return;
    }
    auto model = liveDevice();
    // A Bluetooth device, or one the local network reaches, did not lose its road.
    if (model && (model->ability() == 5 || model->isLocalOnline()))
        return;
    // A screen without a device model also ends here, since nothing shows another way to reach it.
    fireEvent("JV.Event.network.state", Value::dict({ { "state", false } }));
}

void JVH5PanelViewController::reportDeviceState()
{
    fireEvent("JV.Event.device.state", Value::dict({ { "state", true } }));
    auto model = liveDevice();
    // localState is false when there is no model, because the && stops before it is read.
    fireEvent("JV.Event.device.localState", Value::dict({ { "state", model && model->isLocalOnline() } }));
}

void JVH5PanelViewController::reloadDevicePanel(const Value& payload)
{
    auto model = liveDevice();
    // A payload that names neither id is taken as meant for this screen; otherwise either id may
    // match. Only the data depends on this: the state events below go out in any case.
    bool aboutThis = (payload["gwId"].isNil() && payload["devId"].isNil()) || payload["gwId"].stringValue() == gwId()
        || (model && payload["devId"].stringValue() == model->devId());
    if (aboutThis && model)
        jsDataChange(model->dps().isDictionary() ? model->dps() : Value::dict());
    reportDeviceState();
}

void JVH5PanelViewController::handleRequest(const JVRouteURL& url)
{
    // The path starts with a slash, so "/getDevInfo" gives "getDevInfo". An empty path gives an
    // empty name, which ends as an unknown command unless one is registered under it.
    std::string name = url.rawPath().empty() ? std::string() : url.rawPath().substr(1);
    Value parameters = Value::dict();
    // The query has to decode, parse and be a dictionary before it replaces the empty one. If any
    // step fails, the command still runs, only without parameters, and reports itself what it
    // misses.
    if (url.query())
        if (auto text = jv_routePercentDecode(*url.query()))
            if (auto parsed = Value::fromJSON(*text); parsed && parsed->isDictionary())
                parameters = *parsed;
    std::int64_t id = callbackId(url, parameters);
    // Commands copy the answer into both their success and failure closures. The copies share this
    // one flag through the pointer, so the first call reaches the page and later ones do nothing;
    // a plain bool would be copied with each.
    auto answered = std::make_shared<bool>(false);
    auto weak = weakFromThis<JVH5PanelViewController>();
    Answer answer = [weak, id, answered](std::optional<Value> result, std::optional<std::string> failure) {
        auto self = weak.lock();
        if (!self || *answered)
            return;
        *answered = true;
        ++self->m_answered;
        // The result decides the branch and failure is looked at only without one. For id 7 and an
        // empty result the page runs onSuccess with 7 and an object holding just the success
        // marker.
        std::string line = result ? "window.JarvoWebView.onSuccess(" + std::to_string(id) + "," + successAnswer(*result).toJSON() + ");"
                                  : "window.JarvoWebView.onFailure(" + std::to_string(id) + "," + failureAnswer(failure).toJSON() + ");";
        self->send(line);
    };
    auto command = m_commands.find(name);
    if (command == m_commands.end()) {
        answer(std::nullopt, "unknown command " + name);
        return;
    }
    // For commands that need the id while they start, as the picker does. The next request
    // overwrites it, so an answer given later must rely on the id captured above.
    m_commandId = id;
    command->second(*this, parameters, answer);
}

void JVH5PanelViewController::registerCommands()
{
    registerDeviceCommands();
    registerScreenCommands();
    registerPhoneCommands();
}

void JVH5PanelViewController::registerDeviceCommands()
{
    // The panel's own device, also for a group panel's local and MQTT sends.
    auto publish = [](JVH5PanelViewController& screen, const Value& dps, unsigned mode, Answer answer) {
        auto model = screen.device();
        // The model's id is used when there is one and the screen's own devId otherwise, so a
        // screen opened with only an id can still send.
        auto live = JarvoSmartDevice::deviceWithDeviceId(model ? model->devId() : screen.devId());
        if (!live) {
            answer(std::nullopt, "the device is not available");
            return;
        }
        // The answer is copied into both closures because the send finishes after this function
        // has returned.
        live->publishDps(dps, mode, [answer] { answer(Value::dict(), std::nullopt); },
            [answer](const NSError& error) { answer(std::nullopt, error.message()); });
    };
    auto sendSound = [](const Value& option) {
        auto kit = JVRCTPanelDeviceKit::shared();
        auto o = option.intValue();
        // The click belongs to the tap and not to the outcome: it plays before the send, even if
        // the device then turns out to be unavailable.
        if (kit && (o == 2 || o == 3) && kit->soundEnabled())
            kit->playCommandSound();
    };
    auto commandOf = [](const Value& parameters) -> std::optional<Value> {
        // An empty dictionary is treated like a missing one, since there would be nothing to send.
        const Value& command = parameters["command"];
        if (!command.isDictionary() || command.count() == 0)
            return std::nullopt;
        return command;
    };
    m_commands["getDevInfo"] = [](JVH5PanelViewController& screen, const Value&, Answer answer) {
        auto model = screen.liveDevice();
        if (!model) {
            answer(std::nullopt, "no device");
            return;
        }
        // A group panel shows the group: its name, and always online.
        auto group = screen.group();
        Value info = JarvoSmartDeviceInfo::panelForm(*model);
        // These entries are set after panelForm has filled the dictionary, so they replace what it
        // put there under the same keys.
        info.set("name", group ? group->name() : model->name());
        info.set("isOnline", group ? true : model->isOnline());
        info.set("isVDevice", false);
        // Lets the page read dps as an object even for a device that has no values yet.
        if (!model->dps().isDictionary())
            info.set("dps", Value::dict());
        answer(info, std::nullopt);
    };
    m_commands["getDpData"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        // Done before liveDevice, so the value is read from the model as it stands after the
        // update.
        screen.updateDeviceEntities();
        auto model = screen.liveDevice();
        const Value& dpId = parameters["dpId"];
        // The id has to be text: "1" is looked up, while the number 1 is refused like an unknown
        // id.
        if (!model || !dpId.isString() || !model->dps().contains(dpId.stringValue())) {
            answer(std::nullopt, "no such data point");
            return;
        }
        answer(Value::dict({ { "value", model->dps()[dpId.stringValue()] } }), std::nullopt);
    };
    // The helpers are locals of this function while the table lives as long as the screen, so they
    // are captured by copy; a reference would dangle.
    m_commands["putDpData"] = [=](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        auto command = commandOf(parameters);
        if (!command) {
            answer(std::nullopt, "command missing");
            return;
        }
        sendSound(parameters["option"]);
        // A group panel sends through the group and returns here, so one request never goes to
        // both the group and its single device.
        if (screen.group()) {
            auto live = JarvoSmartGroup::groupWithGroupId(screen.group()->groupId());
            if (!live) {
                answer(std::nullopt, "the group is not available");
                return;
            }
            live->publishDps(*command, [answer] { answer(Value::dict(), std::nullopt); },
                [answer](const NSError& error) { answer(std::nullopt, error.message()); });
            return;
        }
        publish(screen, *command, 2, answer);
    };
    // Mode 0: the local network only; mode 1: the cloud's MQTT only.
    for (auto [name, mode] : { std::pair { "putLocalDpData", 0u }, std::pair { "putMqttDpData", 1u } })
        m_commands[name] = [=](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
            // mode is copied for each turn of the loop, so the first name keeps 0 and the second
            // keeps 1.
            auto command = commandOf(parameters);
            if (!command) {
                answer(std::nullopt, "command missing");
                return;
            }
            sendSound(parameters["option"]);
            publish(screen, *command, mode, answer);
        };
    m_commands["queryDpData"] = [publish](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        if (parameters["dpId"].isNilOrNull()) {
            answer(std::nullopt, "");
            return;
        }
        // A query is a publish with a null value: dpId "5" is sent as {"5": null}. The answer
        // tells that the send succeeded and does not carry the value.
        publish(screen, Value::dict({ { parameters["dpId"].stringValue(), Value::null() } }), 2, answer);
    };
    m_commands["apiRequest"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        std::string api = parameters["a"].stringValue();
        // Tested before the service is fetched, so a name off the list never gets as far as the
        // cloud call.
        if (api.empty() || !JVRCTPassThroughRules::isAllowedApi(api)) {
            answer(std::nullopt, "api not allowed");
            return;
        }
        auto service = screen.panelService();
        if (!service) {
            answer(std::nullopt, "no device");
            return;
        }
        // The screen's own ids always win over what the page passes.
        service->getDataFromCloudViaApp(screen.gwId(), screen.devId(), api, parameters["v"].stringValue(),
            parameters["postData"], std::nullopt,
            [answer](const Value& result) { answer(result.isDictionary() ? result : Value::dict({ { "result", result } }), std::nullopt); },
            [answer](const NSError& error) { answer(std::nullopt, error.message()); });
    };
    m_commands["getDpHisTimeIndex"] = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        auto service = screen.panelService();
        if (!service || parameters["dpId"].isNilOrNull()) {
            answer(std::nullopt, "dpId missing");
            return;
        }
        // successAnswer copies only dictionary entries, so a list or plain value would be lost; it
        // is put under "result" first. A dictionary is answered as it is.
        service->deviceDpHisTimeIndex(screen.gwId(), screen.devId(), parameters["dpId"].stringValue(),
            [answer](const Value& result) { answer(result.isDictionary() ? result : Value::dict({ { "result", result } }), std::nullopt); },
            [answer](const NSError& error) { answer(std::nullopt, error.message()); });
    };
    auto history = [](JVH5PanelViewController& screen, const Value& parameters, Answer answer) {
        auto service = screen.panelService();
        if (!service || parameters["dpId"].isNilOrNull() || parameters["start"].isNilOrNull() || parameters["end"].isNilOrNull()) {
            answer(std::nullopt, "dpId, start and end are needed");
            return;
        }
        // The result is put under "list" whatever its type, so both history commands answer in one
        // shape.
        service->deviceDpHisGet(screen.gwId(), screen.devId(), parameters["dpId"].stringValue(),
            parameters["start"].stringValue(), parameters["end"].stringValue(),
            [answer](const Value& result) { answer(Value::dict({ { "list", result } }), std::nullopt); },
            [answer](const NSError& error) { answer(std::nullopt, error.message()); });
    };
    // Both names get a copy of the same handler, so a change to it reaches both.
    m_commands["getDpHisTimeData"] = history;
    m_commands["getDpHisTimeData2"] = history;
}
