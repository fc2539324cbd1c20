/*
 * Turns the choices made on the web guide into navigation. The three Wi-Fi actions differ only in
 * the link mode they hand to pushPasswordViewWithMode, which tests the gateway id first, then the
 * go-back flag, and otherwise falls through to openFlow. The Bluetooth action skips that routine
 * and pushes its page directly. The gateway id and the go-back flag therefore have to be set
 * before the page can act on a tap.
 */
#include "features/pairing/flow/JVIndicatorLightViewController.h"

#include "features/pairing/JVActivatorModuleImpl.h"
#include "features/pairing/bluetooth/JVBLEActivatorViewController.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"

JV_REGISTER_CLASS(JVIndicatorLightViewController);

JVIndicatorLightViewController::JVIndicatorLightViewController(std::string url)
    : JXWebViewController(std::move(url))
{
    // The QR action is registered by hand because it overrides nothing in the base class, unlike
    // the other three. The static cast relies on the container passing back the page that
    // registered the action.
    registerAction("pushActivatorQCModeView", [](JXWebViewController& c, long n, const Value& p) {
        static_cast<JVIndicatorLightViewController&>(c).pushActivatorQCModeView(n, p);
    });
}

std::shared_ptr<JVIndicatorLightViewController> JVIndicatorLightViewController::make(std::string url,
    JVDeviceCategoryModel product)
{
    auto page = std::make_shared<JVIndicatorLightViewController>(std::move(url));
    // The constructor takes the URL alone, so a page built without make carries a default product
    // into openFlow.
    page->m_product = std::move(product);
    return page;
}

void JVIndicatorLightViewController::pushActivatorEZModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeEZ); }
void JVIndicatorLightViewController::pushActivatorAPModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeAP); }
void JVIndicatorLightViewController::pushActivatorQCModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeQRCode); }
// In every mode: a Bluetooth device needs no Wi-Fi step to go back to.
void JVIndicatorLightViewController::pushBLEActivatorView(long, const Value&)
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<JVBLEActivatorViewController>(), true);
}

void JVIndicatorLightViewController::setStatusBarHidden(bool hidden)
{
    m_statusBarHidden = hidden;
    setNeedsStatusBarAppearanceUpdate();
}

void JVIndicatorLightViewController::pushPasswordViewWithMode(int linkMode)
{
    // With both a gateway id and go-back set, the radar wins. The link mode plays no part in
    // either branch.
    if (!m_gwId.empty()) {
        // A second visit returns to the sub-device radar already open.
        if (auto nav = navigationController())
            for (const auto& page : nav->viewControllers())
                if (page && page->isKindOfClass("JVActivatorSubDeviceRadarVC"))
                    return (void)nav->popToViewController(page, true);
        JVActivatorProtocolImpl().gotoSearchSubDeviceVC(m_gwId);
        return;
    }
    if (m_goBack) {
        // The page leaves as help leaves, with no bar or swipe of its own
        // left over the flow it uncovers.
        setStatusBarHidden(true);
        setJv_topBarPopGestureType(*this, 0);
        // Set before the pop, so code that runs during the pop already reads isAddDevice() as
        // true.
        m_isAddDevice = true;
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    openFlow(linkMode);
}

void JVIndicatorLightViewController::openFlow(int linkMode)
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto page = std::make_shared<JVActivatorVC>(m_product);
    // Mode and first step are set before the push, so the page has both by the time it is shown.
    page->setInitialLinkMode(linkMode);
    // The guide stood for the prepare step: on at the Wi-Fi step.
    page->setInitialStep(m_product.nProcess ? JVAViewTypeNewWiFiPassword : JVAViewTypeWiFiPassword);
    nav->pushViewController(page, true);
}
