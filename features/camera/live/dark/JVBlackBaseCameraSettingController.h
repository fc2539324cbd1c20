#pragma once
// JVBlackBaseCameraSettingController: the base of the camera's dark setting
// tables (the cruise list and its sheets): a near-black bar without a
// separator and a white back item, a plain table under the bar on #0F0F0F
// without separators, 7 points of air above the rows and 20 below, both
// dark cell kinds registered (JVBlackBaseCameraCellFactory), no pull to
// refresh or load more, and light status-bar text. Pages keep their rows
// in dataSource() and answer the table as any table page.
//
//   class MyDarkPage : public JVBlackBaseCameraSettingController { ... };
//
// Thread-safety: main thread only.

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVBlackBaseCameraSettingController : public JXBaseTableViewController {
    JV_CLASS(JVBlackBaseCameraSettingController, JXBaseTableViewController)
public:
    static constexpr double kHeaderHeight = 7;
    static constexpr double kFooterHeight = 20;

    void viewDidLoad() override;
    virtual void setUpBaseNav();
    virtual void initTableView();
    // The presented page's back item, white.
    virtual JVNavigationBarItemPtr leftBackItemWhenNormal();
    virtual std::shared_ptr<UIView> makeTableHeaderView();
    virtual std::shared_ptr<UIView> makeTableFooterView();

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
};
