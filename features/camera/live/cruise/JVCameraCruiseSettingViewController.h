#pragma once
// JVCameraCruiseSettingViewController: the live page's cruise tab: the
// motion-tracking switch (data point 161), the cruise switch (174) and,
// while the cruise runs, the two tiles of its mode (175) and its time
// (176, 177) that open their sheets. Rows follow the camera's reports.
// Turning a memory-point cruise on with fewer than two points makes it
// panoramic.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/live/cruise/JVCameraPTZCruiseModeCell.h"
#include "features/camera/live/ptz/JVCameraPTZService.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraCruiseSettingViewController : public UIViewController {
    JV_CLASS(JVCameraCruiseSettingViewController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVCameraCruiseSettingViewController() = default;
    ~JVCameraCruiseSettingViewController() override;

    std::string devId;
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp) { m_dp = std::move(dp); }
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void reloadDataSource();
    void reloadFocusPoint();
    // The presenter's reports: memory points added or deleted, and the
    // cruise's points (161, 174-177) changed.
    void focusChanged(const NSNotification& note);
    void cruiseChanged(const NSNotification& note);
    // The window the camera cruises in, "08:00-18:30"; nullopt for none.
    std::optional<std::string> getCruiseTime();
    void motionTrackingSwitch();
    void cruiseSwitch();
    void presentModeSheet();
    void presentTimeSheet();

    bool isMotionTrackingOn() const { return m_motionTracking; }
    bool isPTZCruiseOn() const { return m_cruiseOn; }
    std::int64_t focusCount() const { return m_focusCount; }
    const std::shared_ptr<JVCameraSettingCell>& motionTrackingRow() const { return m_trackingRow; }
    const std::shared_ptr<JVCameraSettingCell>& cruiseRow() const { return m_cruiseRow; }
    const std::shared_ptr<JVCameraPTZCruiseModeCell>& modeCell() const { return m_modeCell; }

private:
    void loadData();
    void layoutRows();
    void onEnableCruise(bool on, std::function<void()> complete);
    // A tap anywhere on the row but its switch acts as the switch does.
    std::shared_ptr<JVCameraSettingCell> makeSwitchRow(const char* title, void (JVCameraCruiseSettingViewController::*action)());
    template<class F> auto weakly(F f);

    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;
    std::shared_ptr<JVCameraPTZService> m_ptzService;
    std::shared_ptr<UIScrollView> m_list;
    std::shared_ptr<JVCameraSettingCell> m_trackingRow, m_cruiseRow;
    std::shared_ptr<JVCameraPTZCruiseModeCell> m_modeCell;
    std::vector<NSNotificationCenter::Token> m_tokens;
    std::vector<std::shared_ptr<UIGestureRecognizerDelegate>> m_rowTapFilters;
    bool m_motionTracking { false };
    bool m_cruiseOn { false };
    std::int64_t m_cruiseMode { 0 };
    std::int64_t m_cruiseTimeMode { 0 };
    std::int64_t m_focusCount { 0 };
};
