#pragma once
// JarvoSmartCameraRoomSelectViewController: the rooms of the camera's home
// as check rows; the camera's room is marked, a tap on the marked room
// takes the mark away (no room), and Save moves the camera into the marked
// room or out of its room, then tells the settings pages
// ("kNotificationDeviceRoomDidChanged" with {"devId"}) and closes.
// Nothing is sent before Save.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JVNavigationBarItem;
class JarvoSmartRoom;
class JarvoSmartRoomModel;

class JarvoSmartCameraRoomSelectViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartCameraRoomSelectViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    std::int64_t selectedRoomId() const { return m_selectedRoomId; }
    void selectRoomAction(JarvoSmartCameraSettingRowModel& row);
    void deviceFlow();
    std::string jv_naviTitle() const;
    std::string jv_rightNaviItemTitle() const;
    void jv_naviRightItemAction(JVNavigationBarItem&) { deviceFlow(); }
    const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& roomList() const { return m_roomList; }
    const std::shared_ptr<JarvoSmartRoom>& tempRoom() const { return m_tempRoom; }

private:
    void initData();
    void addDeviceIntoRoom();
    void deleteDeviceFromRoom();
    void showEmpty();
    void changedThenClose();
    // The chosen or the current room is no longer in the home.
    void roomVanished();
    void close();

    std::vector<std::shared_ptr<JarvoSmartRoomModel>> m_roomList;
    std::int64_t m_selectedRoomId { 0 };
    std::shared_ptr<JarvoSmartRoom> m_tempRoom;
};
