#pragma once
// JVSHRoomManagementViewController: the rooms of one home, in the home's
// room order, each with how many devices and groups it holds. A tap opens
// a room's settings; the last row adds a room. Owners and admins also get
// edit mode (the bar's sort item): drag rooms into a new order, saved by
// "finish" (or the reminder when leaving with moved rows), and delete
// rooms, sent at once. Other members only look. The rows come from the
// home cache after the home's detail was loaded, and are rebuilt each time
// the list comes back into view.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVSHRoomManagementViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSHRoomManagementViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSortIcon = "DURezadIviverirArovudeVir.bundle/jv_home_device_sort_icon";

    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    std::shared_ptr<JVTableView> tableView();

    // Owners and admins, as the home's cached record says.
    bool canEdit() const;
    bool isEditingRooms() const { return m_editing; }
    void loadHomeDetail();
    void loadData();
    void enterEdit();
    void finishEdit();
    void cancelEdit();

private:
    bool takeMovedRows();
    void showBrowsingItems(bool afterCancel);
    void deleteRoom(const std::shared_ptr<class JVTableViewCellItem>& item);
    void openRoom(std::int64_t roomId);
    void postHomeRefresh();

    std::int64_t m_homeId { 0 };
    std::shared_ptr<JVTableView> m_tableView;
    bool m_isFirstLoad { false };
    bool m_editing { false };
};
