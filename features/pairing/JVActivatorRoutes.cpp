/*
 * Turns a route host and its parameters into a pairing action: open checks the sign-in and the
 * shape of the data, then hands over to the handler for that host. A product scheme leads through
 * a question to the product's flow, while the other two hosts need a current home and are split
 * into a check step and a run step. The run step starts at once for a route marked as the app's
 * own, otherwise from the alert's button. A true result tells only that the work or the question
 * has started; what goes wrong later is shown on screen.
 */
#include "features/pairing/JVActivatorRoutes.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Asks once: `go` runs only when the user taps the action.
void ask(const std::string& title, const std::string& message, const std::string& action, const std::string& actionId,
    std::function<void()> go)
{
    // Returns as soon as the alert is up, so `go` must hold all it needs by value: the caller's
    // locals are gone by the time of the tap. Cancel has an empty handler because nothing has been
    // started that would need undoing.
    auto alert = JVAlertView::initSimpleAlertWithTitle(title, message, JVAlertViewStyle::Alert);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), [] { });
    cancel->setAccessibilityIdentifier("activator_route_cancel");
    auto ok = JVAlertAction::actionWithTitle_color_font_alertAciton(action, UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), std::move(go));
    ok->setAccessibilityIdentifier(actionId);
    alert->addAlertActions({ cancel, ok });
    alert->show();
}

// The text of `key` with its "%@" standing for `name`.
std::string withName(const char* key, const std::string& name)
{
    // Only the first "%@" is replaced, and the 2 steps over both of its characters: "Add to %@?"
    // with "Villa" becomes "Add to " + "Villa" + "?". A text without the mark comes back
    // unchanged, without the name.
    std::string format = jv_localized(key);
    auto at = format.find("%@");
    return at == std::string::npos ? format : format.substr(0, at) + name + format.substr(at + 2);
}

// Empty when the cache has no home for the id; the question is then still shown, with nothing in
// the name's place.
std::string currentHomeName(std::int64_t homeId)
{
    auto home = JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId);
    return home ? home->name() : std::string();
}

} // namespace

bool JVActivatorRoutes::handles(const std::string& host)
{
    return host == kDeviceNetConn || host == kBindNB || host == kCaptureDevice;
}

bool JVActivatorRoutes::open(const std::string& host, const Value& params)
{
    if (!JarvoUser::isLogin())
        return false;
    const Value& data = params["data"];
    // This host carries a dictionary, so it is sent off before the check below, which turns away
    // everything but a non-empty string.
    if (host == kDeviceNetConn)
        return openProductScheme(data);
    // Only the exact app mark counts as the app's own; a route with any other origin gets the
    // question first.
    bool fromApp = params[JVModuleRouteManager::kRouteOriginKey].stringValue() == JVModuleRouteManager::kRouteOriginApp;
    if (!data.isString() || data.stringValue().empty())
        return false;
    if (host == kBindNB)
        return bindNB(data.stringValue(), fromApp);
    if (host == kCaptureDevice)
        return captureDevice(data.stringValue(), fromApp);
    return false;
}

bool JVActivatorRoutes::openProductScheme(const Value& data)
{
    if (!data.isDictionary())
        return false;
    JVDeviceCategoryModel product = JVDeviceCategoryModel::fromJSON(data["productSchemeData"]);
    // A pid or a name alone is enough to go on; a scheme with neither is refused before an alert
    // is built.
    if (product.pid.empty() && product.name.empty())
        return false;
    // The alert is the question: nothing opens until its button is tapped,
    // and the flow itself pairs nothing before the user goes on.
    std::string home = currentHomeName(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    // The product is copied into the handler, which runs after this function has returned. An
    // error from gotoActivator is shown there, since the caller already has its true.
    ask(product.name, withName("jv_activator_route_product_message", home),
        jv_localized("jv_activator_add_device"), "activator_route_add", [product] {
            if (auto error = JVActivatorRouter::gotoActivator(product, true))
                JXProgressUtils::showError(*error);
        });
    return true;
}

bool JVActivatorRoutes::bindNB(const std::string& code, bool fromApp)
{
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // An id of 0 or less counts as no home, and the route ends here because a bind needs a home to
    // go into.
    if (homeId <= 0) {
        JXProgressUtils::showError(jv_localized("jv_activator_no_home"));
        return false;
    }
    if (fromApp) {
        runBindNB(code, homeId);
        return true;
    }
    // The handler keeps the homeId whose name the question shows, so changing the current home
    // while the alert is up doesn't change where the device goes.
    ask(withName("jv_activator_route_bind_title", currentHomeName(homeId)),
        jv_localized("jv_activator_route_bind_message"), jv_localized("jv_activator_add_device"), "activator_route_add",
        [code, homeId] { runBindNB(code, homeId); });
    return true;
}

void JVActivatorRoutes::runBindNB(const std::string& code, std::int64_t homeId)
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // Shared by the bind and the sync, so whichever fails takes the loading indicator down before
    // its error is shown.
    auto fail = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(error);
    };
    auto service = std::make_shared<JVAddDeviceService>();
    // The steps build on each other: the bind yields the device id, the sync fetches that device's
    // info, and only then is the panel opened by id. The handler holds `service`, so the object
    // outlives this function while the request is pending.
    service->addNBDeviceWithToken(code, homeId,
        [service, homeId, fail](const Value& device) {
            std::string devId = device["devId"].stringValue();
            // A reply without a device id is treated as a failure, as there would be nothing to
            // sync or open.
            if (devId.empty())
                return fail(NSError(JVActivatorRouter::kErrorDomain, JVActivatorRouter::NotAvailable,
                    jv_localized("jv_activator_failed_generic")));
            JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId,
                [devId] {
                    JXProgressUtils::hideHUDForView(nullptr, true);
                    JVActivatorRouter::openPanelAtRoot(nullptr, devId);
                },
                fail);
        },
        fail);
}

bool JVActivatorRoutes::captureDevice(const std::string& uuid, bool fromApp)
{
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    if (homeId <= 0) {
        JXProgressUtils::showError(jv_localized("jv_activator_no_home"));
        return false;
    }
    if (fromApp) {
        runCaptureDevice(uuid, homeId);
        return true;
    }
    ask(withName("jv_activator_route_bind_title", currentHomeName(homeId)), jv_localized("jv_activator_route_capture_message"),
        jv_localized("jv_activator_add_device"), "activator_route_add", [uuid, homeId] { runCaptureDevice(uuid, homeId); });
    return true;
}

void JVActivatorRoutes::runCaptureDevice(const std::string& uuid, std::int64_t homeId)
{
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    JarvoSmartActivator::sharedInstance()->getTokenWithProductKey("", homeId,
        [](const std::string& token) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            // Looked up when the token arrives, not when it is requested, since the top screen may
            // have changed during the wait.
            auto top = JV_TopViewController();
            auto nav = top ? top->navigationController() : nullptr;
            if (!nav)
                return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
            // The flow page takes a category model, so one is put together here with a title and a
            // single link mode. The token is set before the push, so the page has it before it
            // comes on screen.
            JVDeviceCategoryModel capture;
            capture.name = jv_localized("jv_activator_add_device");
            capture.linkModes.push_back(JVALinkModeModel { "", "", JVLinkModeCaptureDevice, Value::array({}) });
            auto page = std::make_shared<JVActivatorVC>(capture);
            page->setStartToken(token);
            nav->pushViewController(page, true);
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        },
        uuid);
}
