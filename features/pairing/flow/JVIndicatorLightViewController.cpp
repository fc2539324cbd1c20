#include "features/pairing/flow/JVIndicatorLightViewController.h"

#include "features/pairing/JVActivatorModuleImpl.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "platform/uikit/controllers/UINavigationController.h"

JV_REGISTER_CLASS(JVIndicatorLightViewController);

JVIndicatorLightViewController::JVIndicatorLightViewController(std::string url)
    : JXWebViewController(std::move(url))
{
    registerAction("pushActivatorQCModeView", [](JXWebViewController& c, long n, const Value& p) {
        static_cast<JVIndicatorLightViewController&>(c).pushActivatorQCModeView(n, p);
    });
}

std::shared_ptr<JVIndicatorLightViewController> JVIndicatorLightViewController::make(std::string url,
    JVDeviceCategoryModel product)
{
    auto page = std::make_shared<JVIndicatorLightViewController>(std::move(url));
    page->m_product = std::move(product);
    return page;
}

void JVIndicatorLightViewController::pushActivatorEZModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeEZ); }
void JVIndicatorLightViewController::pushActivatorAPModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeAP); }
void JVIndicatorLightViewController::pushActivatorQCModeView(long, const Value&) { pushPasswordViewWithMode(JVLinkModeQRCode); }
void JVIndicatorLightViewController::pushBLEActivatorView(long, const Value&) { openFlow(JVLinkModeBT); }

void JVIndicatorLightViewController::pushPasswordViewWithMode(int linkMode)
{
    if (!m_gwId.empty()) {
        JVActivatorProtocolImpl().gotoSearchSubDeviceVC(m_gwId);
        return;
    }
    if (m_goBack) {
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
    page->setInitialLinkMode(linkMode);
    nav->pushViewController(page, true);
}
