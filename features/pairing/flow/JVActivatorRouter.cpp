/*
 * Checks a product before pairing, pushes its flow page, and handles the ways back out.
 * gotoActivator runs checkProduct first, so a refused product never reaches the navigation stack;
 * both return an error value, and nullopt means success. On the way out the code either drops to
 * the root and opens the device's panel, or pops to the add-device page and reports whether it was
 * found.
 */
#include "features/pairing/flow/JVActivatorRouter.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"

bool JVActivatorRouter::isSupported(int linkMode)
{
    return linkMode == JVLinkModeEZ || linkMode == JVLinkModeAP || linkMode == JVLinkModeBT || linkMode == JVLinkModeNB
        || linkMode == JVLinkModeGPRS || linkMode == JVLinkModeWC || linkMode == JVLinkModeZIGSUB
        || linkMode == JVLinkMode433SUB || linkMode == JVLinkModeQRCode;
}

std::optional<NSError> JVActivatorRouter::checkProduct(const JVDeviceCategoryModel& product)
{
    // This test has to come first, because front() on an empty list is undefined.
    if (product.linkModes.empty())
        return NSError(kErrorDomain, NoLinkMode, jv_localized("jv_activator_no_link_mode"));
    // Only the first mode counts: a product that lists an unsupported mode first is refused even
    // if a supported one follows.
    if (!isSupported(product.linkModes.front().linkMode))
        return NSError(kErrorDomain, NotAvailable, jv_localized("jv_activator_mode_not_available"));
    if (JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId() <= 0)
        return NSError(kErrorDomain, NoHome, jv_localized("jv_activator_no_home"));
    return std::nullopt;
}

std::optional<NSError> JVActivatorRouter::gotoActivator(const JVDeviceCategoryModel& product, bool animated)
{
    if (auto error = checkProduct(product))
        return error;
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return NSError(kErrorDomain, NoNavigation, jv_localized("jv_activator_mode_not_available"));
    auto page = std::make_shared<JVActivatorVC>(product);
    nav->pushViewController(page, animated);
    return std::nullopt;
}

void JVActivatorRouter::openPanelAtRoot(std::shared_ptr<UINavigationController> nav, const std::string& devId)
{
    if (!nav) {
        auto top = JV_TopViewController();
        nav = top ? top->navigationController() : nullptr;
    }
    if (nav)
        nav->popToRootViewControllerAnimated(true);
    // The device is looked up by id in the home cache, so it must have been loaded there before;
    // without it the user just stays at the root.
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
    if (device && panels)
        panels->gotoPanelViewControllerWithDevice(device, nullptr, Value(), Value());
}

bool JVActivatorRouter::popToAddDevicePage(const std::shared_ptr<UINavigationController>& nav, bool animated)
{
    if (!nav)
        return false;
    for (const auto& controller : nav->viewControllers())
        if (controller->isKindOfClass("JVActivatorRootViewController")) {
            // The return right after the pop ends the loop, so it does not go on over a stack that
            // has just changed.
            nav->popToViewController(controller, animated);
            return true;
        }
    return false;
}
