#pragma once
// JVDefaultUserCenterViewController: the "me" tab's screen: the avatar row
// and the entry list of JVSmartUserCenterBiz, rebuilt whenever the profile
// changes, with the red dots fetched as it appears.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVDefaultUserCenterViewController : public JXBaseViewController, public JVUserCenterRefreshProtocol {
    JV_CLASS(JVDefaultUserCenterViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    void userCenterListShouldRefresh() override { loadData(); }

    std::shared_ptr<JVTableView> tableView();
    bool showMoreService() const { return m_showMoreService; }

private:
    bool m_showMoreService { false };
    bool m_showMallOrder { false };
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
