/*
 * Shows the network help page in the base web controller and adds a bar button that pushes the
 * diagnosis screen. The constructor hands the page's path to the base, viewDidLoad() sets the
 * button, and each layout pass frames the web view below the bar.
 */
#include "features/diagnostics/netdiag/JVCheckNetworkViewController.h"

#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

#include <algorithm>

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

void JVCheckNetworkViewController::viewDidLayoutSubviews()
{
    // The base lays out first; run later, it would overwrite the frame set here.
    JXBaseWebViewController::viewDidLayoutSubviews();
    auto web = webView();
    if (!web)
        return;
    // With a bar of 88, a view starting at 0 gets a top of 88, and one already starting at 88 gets
    // 0.
    CGRect bounds = view()->bounds();
    // The screen's view may already start below the bar.
    double top = std::max(0.0, JV_NaviBarHeight() - view()->frame().minY());
    web->setAutoresizingMask(UIViewAutoresizingNone);
    web->setFrame(CGRect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
}

void JVCheckNetworkViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<JVNetworkDiagnoViewController>(), true);
}
