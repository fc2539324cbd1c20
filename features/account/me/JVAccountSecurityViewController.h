#pragma once
// JVAccountSecurityViewController: the account and security page
// ("account_and_safety"): phone, e-mail and social account, region,
// password, the gesture lock and closing the account, rebuilt from a fresh
// profile each time it appears and after a pattern was set.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVAccountSecurityViewController : public JXBaseViewController {
    JV_CLASS(JVAccountSecurityViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    void loadTableViewData();
    std::shared_ptr<JVTableView> tableView();

    // The row actions.
    static void gotoBindingViewController();
    static void showBindPhoneAlert();
    void changePassword();
    void openGesture(const std::string& type);
    void closeAccount();

private:
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
