/*
 * Builds one check row for each room of the camera's home, keeps the choice in m_selectedRoomId,
 * and turns it into at most one request on Save. initData takes the rows and the starting choice
 * from the device model, selectRoomAction changes only the local choice, and deviceFlow compares
 * it with the model's room to add, remove or just close. Zero stands for no room throughout.
 * Replies reach the page through weak references, and a successful one ends in the notification
 * followed by the pop.
 */
#include "features/camera/settings/pages/JarvoSmartCameraRoomSelectViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JarvoSmartCameraRoomSelectViewController);

void JarvoSmartCameraRoomSelectViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto save = JVNavigationBarItem::itemWithTitle(jv_rightNaviItemTitle());
    save->setNormalTintColor(config->textColor());
    save->setTitleFont(config->naviItemFont());
    save->setTargetAction(sharedFromThis<JarvoSmartCameraRoomSelectViewController>(),
        &JarvoSmartCameraRoomSelectViewController::jv_naviRightItemAction);
    setJv_topBarRightItems(*this, { save });
    initData();
}

std::string JarvoSmartCameraRoomSelectViewController::jv_naviTitle() const { return jv_localized("room_setting"); }

std::string JarvoSmartCameraRoomSelectViewController::jv_rightNaviItemTitle() const
{
    return jv_localized("jv_smart_scene_save");
}

// Runs on load and again from roomVanished, so a choice not yet saved is dropped in favour of the
// model's room. A null device, model or home gives an empty list and ends in showEmpty.
void JarvoSmartCameraRoomSelectViewController::initData()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    auto home = model ? JarvoSmartHome::homeWithHomeId(model->homeId()) : nullptr;
    m_roomList = home ? home->roomList() : std::vector<std::shared_ptr<JarvoSmartRoomModel>> {};
    // Ids of zero and below all become 0, so -1 also means no room.
    m_selectedRoomId = model && model->roomId() > 0 ? model->roomId() : 0;
    if (m_roomList.empty())
        return showEmpty();
    std::vector<RowPtr> rows;
    // An optional, because 0 is a valid row index; it stays empty when the model's room is not in
    // the list.
    std::optional<long> marked;
    auto self = weakFromThis<JarvoSmartCameraRoomSelectViewController>().lock();
    for (const auto& room : m_roomList) {
        auto row = JarvoSmartCameraSettingRowModel::selectionModelWithLeftText(room->name());
        row->setExtData(Value::dict({ { "roomId", room->roomId() } }));
        row->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JarvoSmartCameraRoomSelectViewController::selectRoomAction));
        // Read before push_back, so the size is the index this row is about to get: with two rows
        // already in, a match gives 2.
        if (room->roomId() == m_selectedRoomId)
            marked = long(rows.size());
        row->setIsSelected(room->roomId() == m_selectedRoomId);
        rows.push_back(row);
    }
    setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows) });
    tableView()->reloadData();
    // Follows the reload so that the index refers to the rows just set; they all sit in section 0.
    if (marked)
        tableView()->selectRowAtIndexPath_animated_scrollPosition(NSIndexPath::indexPathForRow_inSection(*marked, 0), false,
            UITableViewScrollPosition::None);
}

// With room 7 marked, a tap on 7 leaves 0 and a tap on 9 leaves 9. Both paths then go through the
// same marking loop.
void JarvoSmartCameraRoomSelectViewController::selectRoomAction(JarvoSmartCameraSettingRowModel& row)
{
    std::int64_t roomId = row.extData()["roomId"].intValue();
    if (roomId == m_selectedRoomId) {
        // The marked room again: the camera is to have no room.
        if (auto selected = tableView()->indexPathForSelectedRow())
            tableView()->deselectRowAtIndexPath_animated(*selected, false);
        m_selectedRoomId = 0;
    } else {
        m_selectedRoomId = roomId;
    }
    // The mark follows the choice, whatever the table remembers.
    for (const auto& section : datas())
        for (const auto& each : section->rowModels)
            each->setIsSelected(m_selectedRoomId != 0 && each->extData()["roomId"].intValue() == m_selectedRoomId);
    tableView()->reloadData();
}

// Compares with the model as it is at Save, not as it was on load. Choice 5 with current 3 adds,
// choice 0 with current 3 removes, and 3 with 3 or 0 with 0 closes without a request or a
// notification.
void JarvoSmartCameraRoomSelectViewController::deviceFlow()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    std::int64_t current = model ? model->roomId() : 0;
    // A move from one room to another sends only the add for the new room.
    if (m_selectedRoomId != 0 && m_selectedRoomId != current)
        return addDeviceIntoRoom();
    if (m_selectedRoomId == 0 && current > 0)
        return deleteDeviceFromRoom();
    close();
}

void JarvoSmartCameraRoomSelectViewController::addDeviceIntoRoom()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!model)
        return;
    // Held in a member so that the room object outlives this call while its request is pending.
    m_tempRoom = JarvoSmartRoom::roomWithRoomId(m_selectedRoomId, model->homeId());
    if (!m_tempRoom)
        return roomVanished();
    std::weak_ptr<JarvoSmartCameraRoomSelectViewController> weak = weakFromThis<JarvoSmartCameraRoomSelectViewController>();
    JXProgressUtils::showMessag("", view());
    // A failure keeps the page open with the choice intact, so Save can be tapped again.
    m_tempRoom->addDeviceWithDeviceId(model->devId(),
        [weak] {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->changedThenClose();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
            }
        });
}

void JarvoSmartCameraRoomSelectViewController::deleteDeviceFromRoom()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!model)
        return;
    // The room comes from the model, since m_selectedRoomId is already 0 on this path.
    m_tempRoom = JarvoSmartRoom::roomWithRoomId(model->roomId(), model->homeId());
    if (!m_tempRoom)
        return roomVanished();
    std::weak_ptr<JarvoSmartCameraRoomSelectViewController> weak = weakFromThis<JarvoSmartCameraRoomSelectViewController>();
    // Noted before the request: if the record names room 9 by the time room 3 has been left, the 9
    // is kept.
    std::int64_t leftRoom = model->roomId();
    // Held apart from the page, so correcting the record does not depend on the page still being
    // there.
    std::weak_ptr<JarvoSmartDeviceModel> weakModel = model;
    m_tempRoom->removeDeviceWithDeviceId(model->devId(),
        [weak, weakModel, leftRoom] {
            // The home cache only takes the camera off the room's list; its
            // record would still name the room on every settings page.
            if (auto record = weakModel.lock(); record && record->roomId() == leftRoom)
                record->setRoomId(0);
            if (auto self = weak.lock())
                self->changedThenClose();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->jv_showToast(error.localizedDescription());
        });
}

void JarvoSmartCameraRoomSelectViewController::roomVanished()
{
    // Removed elsewhere since the list was drawn: say so and show the home's rooms as they are now.
    jv_showToast(jv_localized("ipc_room_not_found"));
    initData();
}

// Reached only after a successful add or remove.
void JarvoSmartCameraRoomSelectViewController::changedThenClose()
{
    NSNotificationCenter::defaultCenter().post(JarvoSmartCameraSettingViewController::kRoomChangedNotification, nullptr,
        Value::dict({ { "devId", devId() } }));
    close();
}

void JarvoSmartCameraRoomSelectViewController::close()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Replaces the rows with one wrapped line of text. A view of 320 by 480 gives the label x 30, y
// 210, width 260 and height 60, which centres it.
void JarvoSmartCameraRoomSelectViewController::showEmpty()
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("room_list_empty"));
    label->setFont(config->rightTextFont());
    label->setTextColor(config->subTextColor());
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignment::Center);
    CGRect b = view()->bounds();
    label->setFrame(CGRect { 30, b.size.height / 2 - 30, b.size.width - 60, 60 });
    view()->addSubview(label);
}
