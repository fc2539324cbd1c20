#pragma once
// JVMessageDNDAddTimerViewController: adds or changes one do-not-disturb
// period. It is presented as the root of its own navigation bar and shows
// three rows: the devices (opens the device picker), the repeat days with
// their text (opens the week picker) and the start and end wheels
// (JVMessageDNDTimerCell, which reports to it). The pickers report every
// change at once. "Save" adds or updates the period, tells the opener
// which of the two it was (JVMessageDNDAddTimerDelegate) and closes; a
// failed save keeps the user's input; "Cancel" closes without saving.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "features/messages/dnd/JVDNDEditorModel.h"
#include "features/messages/dnd/JVMessageDNDSelectDeviceViewController.h"
#include "features/messages/dnd/JVMessageDNDSelectWeekViewController.h"
#include "features/messages/dnd/JVMessageDNDTimerCell.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

// What the editor tells its opener after a save the cloud accepted, so it
// can tell a new period from a changed one.
class JVMessageDNDAddTimerDelegate {
public:
    virtual ~JVMessageDNDAddTimerDelegate() = default;
    virtual void addTimerSuccess() { }
    virtual void modifyTimerSuccess() { }
};

class JVMessageDNDAddTimerViewController : public JXBaseViewController,
                                           public JVMessageDNDSelectWeekDeleage,
                                           public JVMessageDNDSelectDeviceDelegate,
                                           public JVMessageDNDTimerCellDelegate {
    JV_CLASS(JVMessageDNDAddTimerViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVMessageDNDAddTimerViewController(JVDNDEditorModel model = JVDNDEditorModel::newPeriod());

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const JVDNDEditorModel& model() const { return m_model; }
    bool isModifyTimer() const { return m_model.timerId.has_value(); }
    // What the wheels turned to, both "HH:mm".
    void setTimes(const std::string& startTime, const std::string& endTime);
    void loopsChanged(const std::string& loops) override;
    void devicesChanged(const std::vector<std::string>& devIds) override;
    void timerChanged(const std::string& startTime, const std::string& endTime) override;
    void openDevices();
    void openWeek();
    void save();
    // Runs after a save the cloud accepted, before the editor goes.
    void setDidChange(std::function<void()> block) { m_didChange = std::move(block); }
    // Told after a save the cloud accepted, before the editor goes.
    void setDelegate(std::weak_ptr<JVMessageDNDAddTimerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVMessageDNDAddTimerDelegate> delegate() const { return m_delegate.lock(); }

private:
    void close(bool added);
    void reloadRows();

    JVDNDEditorModel m_model;
    std::function<void()> m_didChange;
    std::weak_ptr<JVMessageDNDAddTimerDelegate> m_delegate;
    std::shared_ptr<JVTableView> m_table;
};
