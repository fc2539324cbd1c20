#pragma once
// JVMoveAlarmViewController: motion detection of a classic camera: the
// switch (DP 134); while it is on, all day or within the daily schedule
// (DP 135, the schedule "HH:mm|HH:mm" in DP 114, set on the schedule page),
// the sensitivity (DP 106) and the alarm interval (DP 133) from the
// schema's ranges. Read once when the page loads; every answer to a write,
// success or failure, rebuilds the page from what the camera reported.
// A schedule whose second write fails puts the switch of DP 135 back.
//
//   auto page = std::make_shared<JVMoveAlarmViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <string>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/classicsettings/JVSetAlarmTimeViewController.h"
#include "features/camera/classicsettings/PPSSettingCell.h"
#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"

class JVMoveAlarmViewController : public JVClassicSettingTablePage,
                                  public JarvoSmartCameraDeviceSettingPage,
                                  public JVSetAlarmTimeViewControllerDelegate,
                                  public PPSSettingCellDelegate {
    JV_CLASS(JVMoveAlarmViewController, JVClassicSettingTablePage)
public:
    JVMoveAlarmViewController();
    void setDevId(const std::string& devId) override { JVClassicSettingTablePage::setDevId(devId); }
    void viewDidLoad() override;

    bool isMovementMonitorEnable() const { return m_enabled; }
    bool enableMotionTimer() const { return m_timer; }
    const std::string& motionDetectTimer() const { return m_schedule; }
    const std::string& movementMonitorMode() const { return m_sensitivity; }
    const std::string& alarmInterval() const { return m_interval; }

    void didSelectTime(JVSetAlarmTimeViewController& page, const std::string& start, const std::string& stop) override;
    void didSelectIconImageView(const NSIndexPath& indexPath) override;

protected:
    double headerHeightFor(long section) const override { return section == 0 ? 20 : 42; }
    CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const override;
    std::shared_ptr<UITableViewCell> customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item) override;
    // The schedule's check-image cell.
    std::shared_ptr<UITableViewCell> tableView_ppsSettingCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath);

private:
    void initData();
    void setTime(const Value&);
    void writeSchedule(bool within);

    bool m_enabled { false };
    bool m_timer { false };
    bool m_hasSchedule { false };
    std::string m_schedule;
    std::string m_sensitivity;
    std::string m_interval;
};
