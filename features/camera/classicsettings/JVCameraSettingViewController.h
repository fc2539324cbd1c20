#pragma once
// JVCameraSettingViewController: the classic settings list of one camera,
// handed out by the camera setting manager for cameras not configured for
// the newer settings. It renames the camera (1-50 UTF-16 units), opens the
// classic sub-pages, sets the PIR level and motion tracking through sheets,
// asks the manager's delegate for sharing, echo, services, feedback and the
// firmware check, and removes, gives back or restarts the camera, which
// leaves the settings and the panel. A write counts when the camera reports
// the point. The list is built again on every appearance; one tap guard
// for all lists drops a second tap before the main queue turned once.
//
//   auto page = std::make_shared<JVCameraSettingViewController>();
//   page->setDevId(devId);
//   navigation->pushViewController(page, true);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

class JVCameraShareService;

class JVCameraSettingViewController : public JVClassicSettingTablePage,
                                      public JarvoSmartCameraDeviceSettingPage,
                                      public JarvoSmartCameraDPObserver {
    JV_CLASS(JVCameraSettingViewController, JVClassicSettingTablePage)
public:
    JVCameraSettingViewController();

    void setDevId(const std::string& devId) override { JVClassicSettingTablePage::setDevId(devId); }
    void setCouldChangeAudioMode(bool could) override { m_couldChangeAudioMode = could; }
    bool couldChangeAudioMode() const { return m_couldChangeAudioMode; }
    bool hasNewFirmware() const { return m_hasNewFirmware; }
    bool isShare();
    bool isKavri();

    void viewDidLoad() override;
    // Portrait and both landscapes.
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskAllButUpsideDown; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The page shows; reports do not change the list while it does.
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value&) override { }

    void initData();
    // The owned camera's list; with `loaded` NO it first says "load_error".
    void reloadData(bool loaded = true);
    // The shorter list of a camera shared to the user: no point is read.
    void reloadShareList();
    const std::shared_ptr<JVCameraShareService>& deviceShare();
    void doModifyDeviceName(const std::string& name);
    void enableMotionTracking(bool on);

    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.01; }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    // Whether a tap is being held off until the main queue turns.
    static bool tapGuardSet();

protected:
    double headerHeightFor(long section) const override;
    void configureSettingCell(UITableViewCell& cell, const NSIndexPath& indexPath, const Value& item) override;

private:
    void addActions();
    void getDeviceInfo();
    void push(const std::shared_ptr<UIViewController>& page);
    void modifyDeviceName(const Value&);
    void gotoPIRSetting(const Value&);
    void changeMotionTracking(const Value&);
    void confirm(const std::string& title, const std::string& message, std::function<void()> then);
    void doRemoveDevice();
    void doRemoveSharedDevice();
    void doRestartDevice();
    void popToRoot();
    // Runs a removal behind the indicator; done, the settings and the panel go.
    void leaveWhenDone(const std::function<void(std::function<void()>, std::function<void(const NSError&)>)>& call);

    bool m_couldChangeAudioMode { false };
    bool m_isEnableMovement { false };
    bool m_isEnableSoundDetect { false };
    bool m_isEnableMotionTracking { false };
    bool m_hasNewFirmware { false };
    std::string m_moveDetectMode;
    std::string m_soundSensitivity;
    std::string m_pir;
    std::shared_ptr<JVCameraShareService> m_deviceShare;
};
