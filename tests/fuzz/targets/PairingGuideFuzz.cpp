// The pairing guide is a web page: whatever address a page asks for, the
// guide turns only its four actions into a page pushed over it, each the
// page its action names, and nothing else into anything.

#include "features/pairing/bluetooth/JVBLEActivatorViewController.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "modulekit/JVRouteURL.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int pairingGuideAction(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto url = JVRouteURL::URLWithString(text);
    if (!url)
        return 0;
    JVDeviceCategoryModel product;
    product.pid = "fuzz.product";
    product.linkModes.push_back(JVALinkModeModel { "EZ", "", JVLinkModeEZ, Value::array({}) });
    // Not on screen: pushed pages never load.
    auto page = JVIndicatorLightViewController::make("https://localhost/pages/pairing-guide", product);
    auto stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    stack->pushViewController(page, false);
    page->handleRequest(*url);

    std::string action = url->path().value_or("");
    if (!action.empty())
        action.erase(0, 1);
    auto top = stack->topViewController();
    JV_FUZZ_CHECK(stack->viewControllers().size() <= 3);
    if (top == page)
        return 0;
    if (action == "pushBLEActivatorView") {
        JV_FUZZ_CHECK(std::dynamic_pointer_cast<JVBLEActivatorViewController>(top) != nullptr);
        return 0;
    }
    auto flow = std::dynamic_pointer_cast<JVActivatorVC>(top);
    JV_FUZZ_CHECK(flow != nullptr);
    int mode = action == "pushActivatorEZModeView" ? JVLinkModeEZ
        : action == "pushActivatorAPModeView"       ? JVLinkModeAP
        : action == "pushActivatorQCModeView"       ? JVLinkModeQRCode
                                                    : -1;
    JV_FUZZ_CHECK(mode > 0 && flow->initialLinkMode() == mode);
    return 0;
}

} // namespace jvfuzz
