#pragma once
// JarvoSmartCameraInfoViewController: the camera's picture, name and room,
// which a home administrator changes here (a picture from the album or the
// camera, a new name of 1 to 50 UTF-16 units, another room on the room
// page); other members see the three rows without arrows.
//
//   auto page = std::make_shared<JarvoSmartCameraInfoViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIImageView;
struct NSNotification;

class JarvoSmartCameraInfoViewController : public JarvoSmartCameraBaseSettingViewController,
                                           public JarvoSmartDeviceDelegate {
    JV_CLASS(JarvoSmartCameraInfoViewController, JarvoSmartCameraBaseSettingViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::size_t kNameMaxLength = 50;

    void viewDidLoad() override;
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    bool isAdmin();
    std::string devicePosition();
    // Why a name cannot be saved (a text key), nothing when it can.
    static std::optional<std::string> nameProblem(const std::string& name);
    // Saves a name the user entered: refused with a warning, or sent.
    void rename(const std::string& name);
    void pictureAction();
    void modifyNameAction(JarvoSmartCameraSettingRowModel& row);
    // The rename alert with the current name; `complete` gets the text on Save.
    void showNameInput_complete(const std::string& current, std::function<void(const std::string&)> complete);
    void positionAction();
    // The room notification: only this camera's room row follows it.
    void deviceRoomChanged(const NSNotification& notification);
    void uploadImage(const UIImagePtr& image);
    // The centre square of a picture, scaled to `side` points.
    static UIImagePtr squareImageFromImage_scaledToSize(const UIImagePtr& image, double side);
    std::shared_ptr<UIImageView> pictureView() const { return m_pictureView; }
    // The screen-wide band that holds the 200-point picture.
    std::shared_ptr<UIImageView> tableHeaderView();

private:
    void initData();

    std::shared_ptr<UIImageView> m_pictureView;
};
