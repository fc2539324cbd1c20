#include "features/pairing/help/JVFaqWebViewController.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVFaqWebViewController);

void JVFaqWebViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr& item)
{
    if (m_linkMode == JVLinkModeQRCode) {
        auto nav = navigationController();
        if (!nav)
            if (auto top = JV_TopViewController())
                nav = top->navigationController();
        if (JVActivatorRouter::popToAddDevicePage(nav, true))
            return;
    }
    JXWebViewController::jv_naviBackItemAction(item);
}
