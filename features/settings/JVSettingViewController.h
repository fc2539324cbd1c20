#pragma once
// JVSettingViewController: the settings screen ("jv_user_setting"): the
// app sound switch, push settings, about, network diagnosis, the cache
// row and log-out, read once when the screen loads.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVSettingViewController : public JXBaseViewController {
    JV_CLASS(JVSettingViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<JVTableView> tableView();
    void loadData();

private:
    std::shared_ptr<JVTableView> m_tableView;
};
