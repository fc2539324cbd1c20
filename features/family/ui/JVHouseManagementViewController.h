#pragma once
// JVHouseManagementViewController: the list of the user's homes, those it
// was invited to included. A tap opens a joined home's settings, answers
// an invitation, or completes the home the cloud made for a new account;
// the last row adds a home. The rows come from the home cache and are
// rebuilt after every fetch, which runs each time the list comes into
// view and whenever the home facade says homes changed (it is the
// facade's home-management delegate).
//
// Thread-safety: main thread only.

#include <memory>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVHouseManagementViewController : public JXBaseViewController, public JVSmartFamilyBizHomeManagementProtocol {
    JV_CLASS(JVHouseManagementViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void homeManagementListShouldRefresh() override;
    // While a fetch of the list is on its way.
    bool isRefreshing() const { return m_refreshing > 0; }
    void loadData();
    // Whether a brand's JVFamilyModuleConfigProtocol hides the add-home row.
    static bool isHideAddFamily();
    std::shared_ptr<JVTableView> tableView();

    // The home the cloud made at sign-up, still without place or rooms:
    // tapping it completes it instead of opening its settings.
    static bool isUnsetDefaultHome(const JarvoSmartHomeModel& home);
    void didSelectHome(const std::shared_ptr<JarvoSmartHomeModel>& home);
    void showInvitationAlert(const std::shared_ptr<JarvoSmartHomeModel>& home);

private:
    std::shared_ptr<JVTableView> m_tableView;
    int m_refreshing { 0 };
};
