#pragma once
// The page on which the user drags a home's devices and groups into the
// order the home shows them and saves it to the cloud. Rows start in the
// cloud's order (largest homeDisplayOrder first); leaving with a changed
// order asks whether to save. A failed save is shown, and the page keeps
// the user's order for another try.
//
//   auto page = std::make_shared<JVFamilyDevicesSortViewController>();
//   page->setHomeId(homeId);
//   presenter->presentViewController(JVNavigationController::initWithRootViewController(page), true, nullptr);
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVFamilyDeviceTableViewCellItem;
class JVTableView;
class JVTableViewManager;

class JVFamilyDevicesSortViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVFamilyDevicesSortViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kNeedRefresh = "kJVJXNotificationSmartHomeNeedRefresh";

    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    void loadData();
    void doneBtnAction();
    void saveItemAction(JVNavigationBarItem& item);
    void remindSave();
    // The order as the rows stand now, top first.
    Value orderList() const;
    bool orderChanged() const;

    std::shared_ptr<JVTableView> tableView() const { return m_tableView; }
    std::shared_ptr<JVTableViewManager> manager() const { return m_manager; }
    JVNavigationBarItemPtr saveItem() const { return m_saveItem; }

private:
    std::vector<std::shared_ptr<JVFamilyDeviceTableViewCellItem>> currentItems() const;
    void showListEmptyView(bool show);
    void dismiss(bool saved);

    std::int64_t m_homeId { 0 };
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JVTableViewManager> m_manager;
    std::shared_ptr<UIView> m_listEmptyView;
    JVNavigationBarItemPtr m_saveItem;
    std::vector<std::shared_ptr<JVFamilyDeviceTableViewCellItem>> m_deviceItems;
    bool m_saving { false };
};
