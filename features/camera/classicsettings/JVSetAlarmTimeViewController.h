#pragma once
// JVSetAlarmTimeViewController: the daily motion schedule's start and stop
// time, each picked on a time-picker overlay, and a save button that checks
// both are set and the stop lies later the same day before it hands them
// ("HH:mm", 24-hour) to its delegate. It writes nothing itself: the
// delegate writes and closes it. Times show as "hh:mm a" on a 12-hour clock.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/classicsettings/JVDatePickerView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVSetAlarmTimeViewController;
class UIButton;

class JVSetAlarmTimeViewControllerDelegate {
public:
    virtual ~JVSetAlarmTimeViewControllerDelegate() = default;
    virtual void didSelectTime(JVSetAlarmTimeViewController& page, const std::string& start, const std::string& stop) = 0;
};

class JVSetAlarmTimeViewController : public JVClassicSettingTablePage, public JVDatePickerViewDelegate {
    JV_CLASS(JVSetAlarmTimeViewController, JVClassicSettingTablePage)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVSetAlarmTimeViewController();
    void setDelegate(std::weak_ptr<JVSetAlarmTimeViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    void setTimeList(std::vector<std::string> list) { m_timeList = std::move(list); }
    const std::string& startTime() const { return m_startTime; }
    const std::string& stopTime() const { return m_stopTime; }
    std::shared_ptr<JVDatePickerView> openPicker() const { return m_picker; }
    std::shared_ptr<UIButton> saveButton() const { return m_save; }

    void viewDidLoad() override;
    void saveAction();
    void didSelectDate(JVDatePickerView& view, const NSDate& date) override;

protected:
    double headerHeightFor(long) const override { return 42; }

private:
    void initData();
    void openPickerFor(int type);

    std::weak_ptr<JVSetAlarmTimeViewControllerDelegate> m_delegate;
    std::vector<std::string> m_timeList;
    std::string m_startTime;
    std::string m_stopTime;
    int m_currentType { 1 };
    std::shared_ptr<JVDatePickerView> m_picker;
    std::shared_ptr<UIButton> m_save;
};
