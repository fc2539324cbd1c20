#pragma once
// JVIPCBaseStationStorageDetailViewController: the storage a base station
// records to. On load it asks the station for the storage's state: an
// abnormal storage offers a format (asked once more before anything is
// erased), a full one warns and goes on, one that is formatting or missing
// says so and closes. Otherwise it shows the capacity in GB, formats with
// a progress box that holds every touch until the format ends, and
// removes (unmounts) the storage.
//
// Thread-safety: main thread only.

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartStorageManager;
class JVCameraLoadingView;
class UIButton;

class JVIPCBaseStationStorageDetailViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVIPCBaseStationStorageDetailViewController, JarvoSmartCameraBaseSettingViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;

    std::shared_ptr<JarvoSmartStorageManager> storageManager();
    // Nothing until a capacity query succeeds.
    const std::optional<Value>& sdCardInfo() const { return m_info; }
    // The progress box, only while a format runs.
    std::shared_ptr<JVCameraLoadingView> firmwareLoadingView() const { return m_loading; }
    // The format button under the table, only with capacity figures.
    std::shared_ptr<UIButton> formatButton() const { return m_formatButton; }

    void requestStorageStatus();
    void checkStorageStatus(unsigned status);
    void getDeviceInfo();
    void initData();
    // The capacity rows, none without figures.
    SectionPtr sdCardCapacitySection() const;
    // The format button, none without figures.
    std::shared_ptr<UIButton> tableFooterView();
    void formatAction();
    void formatStorage();
    void unmountStorage();
    // Answers whether the user confirmed.
    void showAlertWithTitle(const std::string& titleKey, bool needConfirm, std::function<void(bool)> complete);

private:
    void leave();
    std::function<void(const NSError&)> showFailure();

    std::shared_ptr<JarvoSmartStorageManager> m_storage;
    std::optional<Value> m_info;
    std::shared_ptr<JVCameraLoadingView> m_loading;
    std::shared_ptr<UIButton> m_formatButton;
};
