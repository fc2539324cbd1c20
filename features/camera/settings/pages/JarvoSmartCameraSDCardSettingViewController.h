#pragma once
// JarvoSmartCameraSDCardSettingViewController: the camera's memory card.
// On entry it asks the card's state and warns of a missing, formatting,
// abnormal or nearly full card; it shows the capacity (total, used and the
// free space the camera reports), the recording settings kept on the card,
// removing the card, and formatting with its progress. The format's
// polling belongs to the page: it stops when the page goes.
//
//   auto page = std::make_shared<JarvoSmartCameraSDCardSettingViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

#include "sdk/camera/kit/storage/JarvoSmartSDCardManager.h"
class JVCameraLoadingView;
class UIButton;

class JarvoSmartCameraSDCardSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartCameraSDCardSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    struct Capacity {
        std::string total, used, free;
    };
    // The three figures of a capacity read ("totalSpace", "usedSpace",
    // "freeSpace" in KB) in GB with two decimals.
    static Capacity capacityTexts(const Value& info);

    ~JarvoSmartCameraSDCardSettingViewController() override;
    void viewDidLoad() override;
    void requestSDCardStatus();
    void checkSDCardStatus(unsigned status);
    void getDeviceInfo();
    void initData();
    void formatAction();
    void formatSDCard();
    void unmountSDCard();
    // The recording switches: each writes the opposite of its row.
    void recordSwitchAction(JarvoSmartCameraSettingRowModel& row);
    void loopRecordSwitchAction(JarvoSmartCameraSettingRowModel& row);
    void muteRecordSwitchAction(JarvoSmartCameraSettingRowModel& row);
    void recordModeAction(JarvoSmartCameraSettingRowModel& row);
    void timerAction();
    void showAlertWithTitle_needConfirm_complete(const std::string& title, bool needConfirm, std::function<void(bool)> complete);

    const Value& sdCardInfo() const { return m_info; }
    std::shared_ptr<JVCameraLoadingView> firmwareLoadingView() const { return m_loading; }
    std::shared_ptr<JarvoSmartSDCardManager> sdCardManager();

private:
    SectionPtr sdCardCapacitySection();
    SectionPtr recordSection();
    std::shared_ptr<UIView> tableFooterView();
    RowPtr switchRow(const char* text, const char* code, bool byId, void (JarvoSmartCameraSDCardSettingViewController::*action)(
                                                                         JarvoSmartCameraSettingRowModel&));
    using RecordEnable = void (JarvoSmartSDCardManager::*)(bool, JarvoSmartSDCardManager::Success, JarvoSmartSDCardManager::Failure);
    using RecordIsOn = bool (JarvoSmartSDCardManager::*)() const;
    void writeRecordSwitch(JarvoSmartCameraSettingRowModel& row, RecordEnable enable, RecordIsOn isOn, bool rebuild);
    void leave();

    Value m_info;
    std::shared_ptr<JarvoSmartSDCardManager> m_storage;
    std::shared_ptr<JVCameraLoadingView> m_loading;
};
