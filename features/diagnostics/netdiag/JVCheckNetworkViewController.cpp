#include "features/diagnostics/netdiag/JVCheckNetworkViewController.h"

#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVCheckNetworkViewController);

JVCheckNetworkViewController::JVCheckNetworkViewController()
    : JXBaseWebViewController(JXProgressUtils::networkHelpPagePath().value_or(""))
{
}

void JVCheckNetworkViewController::viewDidLoad()
{
    JXBaseWebViewController::viewDidLoad();
    auto item = JVNavigationBarItem::itemWithTitle(jv_localized("network_diagnosis"));
    item->setAccessibilityIdentifier("check_network_diagnosis");
    setJv_topBarRightItem(*this, item);
}

void JVCheckNetworkViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<JVNetworkDiagnoViewController>(), true);
}
