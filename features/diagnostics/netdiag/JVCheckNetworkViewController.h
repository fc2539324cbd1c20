#pragma once
// JVCheckNetworkViewController: the check-network help page (the bundle's
// check_network page in the phone's language) with a bar button that
// opens the network diagnosis. The network alert's Help leads here.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "uikit/web/JXBaseWebViewController.h"

class JVCheckNetworkViewController : public JXBaseWebViewController {
    JV_CLASS(JVCheckNetworkViewController, JXBaseWebViewController)
public:
    // The bundle's page for the phone's language; no file: no page.
    JVCheckNetworkViewController();
    void viewDidLoad() override;
    // The page below the top bar (the base lays it full screen, under the bar).
    void viewDidLayoutSubviews() override;
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;
};
