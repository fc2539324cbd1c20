#pragma once
// JarvoSmartCameraSettingViewController: the main settings screen of a
// camera in the row-model generation. Its list is
// JarvoSmartCameraSettingRows of what the page knows of the camera (its
// record, data points, share and online state, the delegate's answers,
// the offline reminder and the partner services); a tap opens a sub-page
// by the class name the row carries, or leaves the settings through the
// setting manager's delegate, or writes a data point.
//
//   auto page = JarvoSmartCameraSettingManager::sharedManager()->settingViewControllerWithDeviceId(devId);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "features/camera/settings/pages/JarvoSmartCameraDeviceActions.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingRows.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartCameraOfflineReminder;

class JarvoSmartCameraSettingViewController : public JarvoSmartCameraBaseSettingViewController,
                                              public JarvoSmartDeviceDelegate {
    JV_CLASS(JarvoSmartCameraSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kRoomChangedNotification = "kNotificationDeviceRoomDidChanged";

    // The face-recognition page, found by name: it comes with another module.
    static constexpr const char* kFacePageClass = "JVAIFaceViewController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A new name from the cloud shows in the head row at once.
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    // The hibernate row follows the camera's reports of its point.
    void device_dpsUpdate(JarvoSmartDevice& device, const Value& dps) override;
    // The main firmware module has an upgrade waiting (the firmware row's badge).
    bool hasNewFirmware() const { return m_actions.hasNewFirmware(); }
    void getFirmwareUpgradeInfo();
    void goAIFacePanel();
    void configCell(UITableViewCell& cell, const RowPtr& row) override;

    // What the list is built from, read now.
    JarvoSmartCameraSettingFacts facts();
    void initDatas();
    // Builds the list again and shows it.
    void rebuild();
    // The action of a row, by its key.
    JarvoSmartCameraSettingRowModel::Action actionFor(const std::string& key);
    void pushSettingPanel(JarvoSmartCameraSettingRowModel& row);
    // Row taps handed to the setting manager's delegate.
    void pushCustomCameraInfoPanel(JarvoSmartCameraSettingRowModel& row);
    void gotoScenePanel();
    void goAddedServicePanel();
    void goFeedbackPanel();
    void shareDeviceAction();
    void addToDesktopAction();
    void checkOTA();
    // Row taps that open one sub-page.
    void wifiSwitchPanel();
    void presetPointAction(JarvoSmartCameraSettingRowModel& row);
    void displayAdjustAction(JarvoSmartCameraSettingRowModel& row);
    void sirenAdjustAction(JarvoSmartCameraSettingRowModel& row);
    // A channel of a network video recorder (its parent is an "nvr").
    static bool isNVRSubDeviceWithdevice(const JarvoSmartDeviceModel& model);
    bool couldChangeAudioMode() const;
    // The room's name of the camera, empty without a room.
    std::string devicePosition();
    // The name of a device's room; empty without a room.
    static std::string roomNameOf(const std::shared_ptr<JarvoSmartDevice>& device);
    static double headCellHeight(const std::string& name, const std::string& position);

    // The device operations, each after its confirmation.
    void restartDevice();
    void removeShareAction();
    void removeDeviceAction();
    void doRestartDevice();

    // The four value rows' pickers: night vision (108), the PIR sensor
    // (152), the work mode (189) and the video layout (196).
    void nightvisionAction(JarvoSmartCameraSettingRowModel& row);
    void pirSettingAction(JarvoSmartCameraSettingRowModel& row);
    void cameraWorkModeAction(JarvoSmartCameraSettingRowModel& row);
    void videoLayoutAction(JarvoSmartCameraSettingRowModel& row);
    static std::string nightModeString(const std::string& value);
    // A picker of one enumerated point: the selector page, then the write.
    void openPicker(JarvoSmartCameraSettingRowModel& row, const std::string& dp, std::vector<std::string> values,
        std::function<std::string(const std::string&)> text, bool confirmByReport);
    // The enumeration range of a point from the camera's schema.
    std::vector<std::string> rangeForEnumDp(const std::string& dp);

private:
    void privateModeAction(JarvoSmartCameraSettingRowModel& row);
    // Every current switch row of the point shows what the camera reported.
    void takeReportedSwitch(const std::string& dp, bool on);
    void offlineNotiSwitch(JarvoSmartCameraSettingRowModel& row);
    // The room page moved a camera: this one's head row follows.
    void deviceRoomChanged(const std::string& devId);
    void pushAdjustPage(unsigned type, const char* titleKey);
    void loadCloudParts();
    // Whether the cloud offers the offline reminder for this camera, and its state.
    void getOfflineSupportStatus();
    // The partner services the app offers and this camera's bits allow.
    void getThirdPartyInfo();
    // A refused load told on the page itself.
    std::function<void(const NSError&)> warnOnPage();
    void showFailureAndReload(const NSError& error);
    void forward(JarvoSmartCameraSettingOperation op);
    void refreshHeadRow();

    JarvoSmartCameraDeviceActions m_actions;
    bool m_showOffline { false };
    bool m_offlineEnabled { false };
    SectionPtr m_thirdPartySection;
    std::shared_ptr<JarvoSmartCameraOfflineReminder> m_offline;
};

// The head row: the camera's picture, name and room.
class JarvoSmartCameraHeadCell : public UITableViewCell {
    JV_CLASS(JarvoSmartCameraHeadCell, UITableViewCell)
public:
    JarvoSmartCameraHeadCell();
    JarvoSmartCameraHeadCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<UILabel> nameLabel() const { return m_name; }
    std::shared_ptr<UILabel> positionLabel() const { return m_position; }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    // The edit mark never shows; the arrow keeps its height (33 points
    // down plus half the mark), not the cell's middle.
    std::shared_ptr<UIImageView> editImageView() const { return m_edit; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrow; }
    void layoutSubviews() override;

private:
    void setupUI();

    std::shared_ptr<UILabel> m_name, m_position;
    std::shared_ptr<UIImageView> m_icon, m_edit, m_arrow;
};
