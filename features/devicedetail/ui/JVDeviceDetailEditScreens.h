#pragma once
// The pages the settings page's header and information rows open:
//
//   JVDeviceDetailEditViewController   icon, name and room of a device or
//                                      group; read-only unless the user
//                                      manages the current home.
//   JXDeviceRoomSelectionViewController the rooms of the current home, the
//                                      device's or group's marked; saving
//                                      moves it (one add), takes it out
//                                      (one remove) or changes nothing.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

namespace JVRoomSelection {

enum class Action { Add, Remove, Close };
// What saving does with the chosen room (0: none) and the current one.
Action decide(std::int64_t chosen, std::int64_t current);

} // namespace JVRoomSelection

class JVDeviceDetailEditViewControllerDelegate {
public:
    virtual ~JVDeviceDetailEditViewControllerDelegate() = default;
    virtual void deviceDetailEditViewControllerInfoChanged() { }
    virtual void iconImageChanged(const UIImagePtr&) { }
};

class JVDeviceDetailEditViewController : public JXBaseViewController {
    JV_CLASS(JVDeviceDetailEditViewController, JXBaseViewController)
public:
    void setDevId(std::string v) { m_devId = std::move(v); }
    void setGroupId(std::string v) { m_groupId = std::move(v); }
    void setDelegate(const std::shared_ptr<JVDeviceDetailEditViewControllerDelegate>& d) { m_delegate = d; }

    void viewDidLoad() override;
    void bindData();
    bool canEdit() const { return m_canEdit; }

    void imageButtonPressed();
    void nameButtonPressed();
    void positionButtonPressed();
    // How long after an unanswered re-read the record is read again.
    static constexpr double kRereadDelay = 3.0;
    // True from a rename whose answer did not come until the cloud's record
    // was read again.
    bool renameOutcomeUnknown() const { return !m_unsettledName.empty(); }
    // Uploads the picture (as a 200-point square PNG) as the icon.
    void upLoadImage(const UIImagePtr& image);
    void doModifyDeviceName(const std::string& name);
    bool busy() const { return m_busy; }

    std::string shownName() const;
    std::string shownRoom() const;

private:
    std::shared_ptr<UIView> row(double y, const std::string& titleKey, const std::string& identifier,
        void (JVDeviceDetailEditViewController::*action)());
    // The rename dialog holding `name`, above `message` when there is one.
    void showNameDialog(const std::string& name, const std::string& message);
    void renameFailed(const std::string& name, const NSError& error);
    // Reads the record until the cloud answers, then shows what it holds.
    void rereadAfterRename();
    void rereadAnswered();

    std::string m_devId, m_groupId;
    std::weak_ptr<JVDeviceDetailEditViewControllerDelegate> m_delegate;
    bool m_canEdit { false };
    bool m_busy { false };
    // The name sent by a rename whose outcome is not known yet.
    std::string m_unsettledName;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name, m_room;
    std::vector<std::shared_ptr<UIImageView>> m_arrows;
};

class JXDeviceRoomSelectionViewController : public JXBaseViewController {
    JV_CLASS(JXDeviceRoomSelectionViewController, JXBaseViewController)
public:
    void setDevId(std::string v) { m_devId = std::move(v); }
    void setGroupId(std::string v) { m_groupId = std::move(v); }
    void setHandleCompletion(std::function<void()> done) { m_done = std::move(done); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::optional<std::string> titleForEmptyView() override;
    void selectRoom(std::int64_t roomId);
    void save();
    std::int64_t selectedRoomId() const { return m_selected; }
    const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& roomList() const { return m_rooms; }

private:
    void reload();
    std::int64_t currentRoomId() const;
    void finish();

    std::string m_devId, m_groupId;
    std::function<void()> m_done;
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> m_rooms;
    std::int64_t m_selected { 0 };
    std::int64_t m_homeId { 0 };
    bool m_busy { false };
    std::shared_ptr<JVTableView> m_tableView;
};
