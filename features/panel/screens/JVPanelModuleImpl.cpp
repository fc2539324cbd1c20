/*
 * Connects the panel feature to the module framework: it offers the panel service, names the
 * routes and login notices it answers, and turns an incoming route into an action. The route
 * handler reaches login state, models and screens through one shared Environment whose functions
 * can be replaced. Panel routes are answered first and opened 0.1 s later on the main queue, so a
 * true result means the route was taken, not that a screen appeared.
 */
#include "features/panel/screens/JVPanelModuleImpl.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "features/panel/bundles/JVPanelPreloadService.h"
#include "features/panel/native/JarvoRNApi.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVPanelModuleImpl);
// registRespondsNotifies returns these same two names; keep both places in step.
JV_REGISTER_SELECTOR(JVPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVPanelModuleImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVPanelModuleImpl::userDidAutoLoginSuccess);

namespace {

// None of these functions captures anything: each asks its source when called, so a change of
// user, home or top screen is seen by the next call.
JVPanelModuleImpl::Environment defaultEnvironment()
{
    JVPanelModuleImpl::Environment env;
    env.isLogin = [] { return JarvoUser::isLogin(); };
    env.device = [](const std::string& devId) -> std::shared_ptr<JarvoSmartDeviceModel> {
        if (devId.empty())
            return nullptr;
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    };
    env.group = [](const std::string& groupId) -> std::shared_ptr<JarvoSmartGroupModel> {
        char* end = nullptr;
        long long id = std::strtoll(groupId.c_str(), &end, 10);
        // strtoll stops at the first character it can't use, so the end check turns "42x" away
        // while "42" gives 42. Empty text also ends on the terminator and would pass as 0, hence
        // its own test.
        if (groupId.empty() || *end != '\0')
            return nullptr;
        return JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(id);
    };
    env.currentHomeId = [] {
        std::int64_t id = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
        // Zero and negative ids mean no current home, which makes panelEx show its error instead
        // of comparing ids.
        return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
    };
    env.isLandscape = [] {
        // Where the status bar sits now: a landscape screen's panel pushes at once.
        auto orientation = UIDevice::currentDevice()->interfaceOrientation();
        return orientation == UIInterfaceOrientation::LandscapeLeft
            || orientation == UIInterfaceOrientation::LandscapeRight;
    };
    // Not animated, so no pop transition is left running when panelEx opens its screen 0.1 s
    // later.
    env.popToRoot = [] {
        if (auto top = JV_TopViewController())
            if (auto nav = top->navigationController())
                nav->popToRootViewControllerAnimated(false);
    };
    env.showError = [](const std::string& text) { JXProgressUtils::showError(text); };
    env.markPanelContextActiveDelete = [] {
        // The panel on screen removes its own device: its screen must not
        // take the coming removal notice for someone else's act.
        if (auto context = JVRCTPanelContext::currentPanelContext())
            context->setIsActiveDelete(true);
    };
    env.openDeveloperPanel = [](const std::string& devId, const std::string& url) {
        // Made by registered name, so this code needs no header of the screen's class; null means
        // that no such class is registered.
        auto screen = ClassRegistry::shared().createAs<UIViewController>("JVRCTPanelViewController");
        if (!screen) {
            JXProgressUtils::showError(std::string("The script panel runtime is not built into this app."));
            return;
        }
        // The ids, device and address are set before the push, so the screen has them by the time
        // it loads its view.
        if (auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(screen)) {
            setters->setGwId(devId);
            setters->setDevId(devId);
            setters->setDevice(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId));
            setters->setUrl(url);
        }
        if (auto top = JV_TopViewController())
            if (auto nav = top->navigationController())
                nav->pushViewController(screen, true);
    };
    env.panelService = [] { return JVModule::serviceOfProtocol<JVPanelProtocol>(); };
    env.groupEditors = [] { return JVModule::serviceOfProtocol<JVGroupHandleProtocol>(); };
    return env;
}

bool fromOutside(const Value& params)
{
    // Anything but the app's exact marker counts as outside.
    return params[JVModuleRouteManager::kRouteOriginKey].stringValue() != JVModuleRouteManager::kRouteOriginApp;
}

} // namespace

JVPanelModuleImpl::Environment& JVPanelModuleImpl::environment()
{
    // Handed out by reference, so a replaced function works for every later call. No lock guards
    // it: don't replace functions while a route is being handled on another thread.
    static Environment env = defaultEnvironment();
    return env;
}

void JVPanelModuleImpl::resetEnvironment()
{
    environment() = defaultEnvironment();
}

const std::vector<std::string>& JVPanelModuleImpl::panelRouteKeys()
{
    static const std::vector<std::string> keys { "devId", "groupId", "scene" };
    return keys;
}

// Settled at compile time. Both the route list and the rnTest branch ask here, so they can't
// disagree.
bool JVPanelModuleImpl::developerRoutesEnabled()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

JVPanelModuleImpl::JVPanelModuleImpl()
{
    JarvoSmartSDK::sharedInstance()->setValue(Value(JarvoRNApi::version()), "appRnVersion");
    JVPanelPersistentStore::sharedInstance()->setupWithConfig(std::nullopt);
    // Script panels reach the device objects through this kit; tests put
    // their own in first.
    if (!JVRCTPanelDeviceKit::shared())
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
}

std::optional<std::vector<JVModuleServiceInfo>> JVPanelModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    // If no info can be made, the returned list is empty rather than nullopt.
    if (auto info = JVModuleServiceInfoMake(JVPanelProtocol::kProtocolName, JVPanelProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVPanelModuleImpl::registModuleRoutes()
{
    std::vector<std::string> routes { "panel", "presentMeshGroup", "markPanelContextActiveDelete", "panelEx", "panelos" };
    // Offset 2 puts the route right after "presentMeshGroup". The list above must keep at least
    // two entries, or the iterator would run past its end.
    if (developerRoutesEnabled())
        routes.insert(routes.begin() + 2, "rnTest");
    return routes;
}

std::optional<std::vector<std::string>> JVPanelModuleImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess };
}

// Does the same as the automatic login below; there are two methods because each is bound to its
// own notice.
void JVPanelModuleImpl::userDidLoginSuccess() { JVPanelPreloadService::sharedInstance()->preloadPanels(); }

void JVPanelModuleImpl::userDidAutoLoginSuccess() { JVPanelPreloadService::sharedInstance()->preloadPanels(); }

Value JVPanelModuleImpl::panelProperties(const Value& params)
{
    Value out = Value::dict();
    // Only the listed keys pass, and nil ones are left out: devId "a" with url "b" gives just
    // devId "a". Other route keys, such as the origin marker, don't reach the panel this way.
    for (const auto& key : panelRouteKeys())
        if (!params[key].isNil())
            out.set(key, params[key]);
    return out;
}

std::optional<bool> JVPanelModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    auto& env = environment();
    // Stands before all hosts, so no route is taken while nobody is logged in.
    if (!env.isLogin())
        return false;

    if (host == "panel" || host == "panelos") {
        const Value props = panelProperties(params);
        const std::string devId = props["devId"].stringValue();
        const std::string groupId = props["groupId"].stringValue();
        auto device = env.device(devId);
        // The block owns copies because params and the local env reference belong to this call,
        // which has returned by the time it runs.
        DispatchQueue::main()->after(0.1, [device, devId, groupId, props] {
            auto& env = environment();
            std::shared_ptr<JarvoSmartGroupModel> group;
            std::shared_ptr<JarvoSmartDeviceModel> model = device;
            // A groupId decides alone. With groupId "7" the group must be found, while the device
            // looked up earlier goes along and may be null. Without one, the device is looked up
            // again, since it may have left the cache during the delay. If the needed model is
            // missing, nothing opens and no error is shown.
            if (!groupId.empty()) {
                group = env.group(groupId);
                if (!group)
                    return;
            } else {
                model = env.device(devId);
                if (!model)
                    return;
            }
            auto service = env.panelService();
            if (!service)
                return;
            if (env.isLandscape())
                service->gotoPanelViewControllerWithDevice(model, group, props, props, false, 0, 0);
            else
                service->gotoPanelViewControllerWithDevice(model, group, props, props);
        });
        return true;
    }
    if (host == "panelEx") {
        const std::string devId = params["devId"].stringValue();
        // Looked up before the pop and kept by the block, so the check below works on this same
        // object.
        auto device = env.device(devId);
        env.popToRoot();
        DispatchQueue::main()->after(0.1, [device] {
            auto& env = environment();
            auto home = env.currentHomeId();
            // The device must belong to the home that is current after the delay: one of home 5
            // while home 7 is current gets the error text, as does an unknown device.
            if (device && home && device->homeId() == *home) {
                if (auto service = env.panelService())
                    service->gotoPanelViewConrollerWithDevice(device, nullptr, Value());
            } else {
                env.showError(jv_localized("device_not_exist"));
            }
        });
        return true;
    }
    // The groupId may come as text or as a number; 7 is turned into "7" so that both take the same
    // parsing path in env.group.
    if (host == "presentMeshGroup") {
        // A group of the home's proprietary mesh, as the cache knows it.
        auto group = env.group(params["groupId"].isString() ? params["groupId"].stringValue()
                                                            : std::to_string(params["groupId"].intValue()));
        auto editors = env.groupEditors();
        // Without the group or the editor service nothing opens, yet the route still counts as
        // taken.
        if (group && editors)
            editors->presentMeshGroupWithQueryData(Value::dict({ { "groupId", group->groupId() },
                { "productId", group->productId() }, { "groupName", group->name() } }), false);
        return true;
    }
    if (host == "markPanelContextActiveDelete") {
        // Only the app's own pages may say the user deleted the device.
        if (fromOutside(params))
            return false;
        env.markPanelContextActiveDelete();
        return true;
    }
    if (host == "rnTest") {
        // Tested here as well as in the route list, so a direct call with this host is refused
        // too.
        if (!developerRoutesEnabled() || fromOutside(params))
            return false;
        env.openDeveloperPanel(params["devId"].stringValue(), params["url"].stringValue());
        return true;
    }
    // Tells the caller that this module doesn't know the host.
    return false;
}
