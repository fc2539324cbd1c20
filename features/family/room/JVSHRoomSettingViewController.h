#pragma once
// JVSHRoomSettingViewController: one room: its name, renamed in place,
// the devices and groups in it (in their order) and the home's others.
// Owners and admins move devices and groups in and out and drag the
// room's into order; "save" sends the room's whole content at once, and
// leaving with unsaved changes asks first. Other members only look.
// Every appearance rebuilds the rows from the home cache.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class JVTableViewCellItem;

class JVSHRoomSettingViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSHRoomSettingViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }
    std::int64_t roomId() const { return m_roomId; }
    void setRoomId(std::int64_t roomId) { m_roomId = roomId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    std::shared_ptr<JVTableView> tableView();

    bool canEdit() const;
    void loadData();
    // Moves a row between "in the room" and "elsewhere".
    void moveRow(const std::shared_ptr<JVTableViewCellItem>& item);
    // The ids of the room's rows, in order: what save sends.
    std::vector<std::string> roomContent() const;
    bool hasChanges() const;
    void save();
    void rename();

private:
    std::vector<std::shared_ptr<JVTableViewCellItem>> inRoomItems() const;
    std::shared_ptr<JVTableViewCellItem> makeRow(const std::string& id, bool isDevice, const std::string& name,
        const std::string& iconUrl, std::int64_t roomId, bool inRoom);
    void describe(JVTableViewCellItem& item, bool inRoom) const;

    std::int64_t m_homeId { 0 };
    std::int64_t m_roomId { 0 };
    std::shared_ptr<JVTableView> m_tableView;
    std::vector<std::shared_ptr<JVTableViewCellItem>> m_existDeviceItems;
};
