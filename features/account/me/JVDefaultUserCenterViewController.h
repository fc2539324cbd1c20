#pragma once
// JVDefaultUserCenterViewController: the "me" tab's screen: the avatar row
// and the entry list of JVSmartUserCenterBiz, rebuilt whenever the profile
// changes, with the red dots fetched as it appears, and a scan button
// ("me_scan") when the brand offers scanning.
//
// Every appearance refreshes what the list depends on: the home list (when
// a home module serves JVSmartHouseIndexProtocol) and the "more services"
// list, read from its cache when one is kept, else asked for; each answer,
// good or bad, rebuilds the table, and a failed list hides the entry.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVDefaultUserCenterViewController : public JXBaseViewController,
                                          public JVUserCenterRefreshProtocol,
                                          public JVNavigationBarScreenProtocol {
    JV_CLASS(JVDefaultUserCenterViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    void userCenterListShouldRefresh() override { loadData(); }

    std::shared_ptr<JVTableView> tableView();
    bool showMoreService() const { return m_showMoreService; }

    // The scan button: its event, then the scan route; nothing when the
    // brand does not offer scanning.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

private:
    void refreshInBackground();

    bool m_showMoreService { false };
    bool m_showMallOrder { false };
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
