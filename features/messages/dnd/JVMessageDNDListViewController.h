#pragma once
// JVMessageDNDListViewController: the do-not-disturb periods under the
// master switch (shown while there is a period; its cell reports a flip
// to the page, and a refused flip turns back), each with its times, days
// and number of devices, read when the page has loaded and after each save
// in the editor, whose delegate it is (the editor covers the list, so
// only its report says the periods changed; closing it unsaved reads
// nothing); the add row under them and a tap on a period open the editor; a
// sideways swipe on a period offers its deletion. A failed read shows its
// error and a retry row, never an empty list that looks real; the retry
// reads the periods again, and the switch when its read failed too; a
// failed deletion keeps the period.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "features/messages/dnd/JVDNDTimerModel.h"
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

// What the list tells the page that opened it, so its summary follows.
class JVMessageDNDListAddTimerDelegate {
public:
    virtual ~JVMessageDNDListAddTimerDelegate() = default;
    // After every read of the periods the cloud answered.
    virtual void addTimerSuccess(const std::vector<JVDNDTimerModel>& periods) { (void)periods; }
    // After a deletion, with the periods left.
    virtual void removeTimerSuccess(const std::vector<JVDNDTimerModel>& periods) { (void)periods; }
    // After the cloud took a new master-switch state.
    virtual void alarmDNDEnableStatusChanged(bool open) { (void)open; }
};

class JVMessageDNDListViewController : public JXBaseViewController, public JVMessageDNDAddTimerDelegate,
                                       public JVMessageSettingSwitchCellDelegate {
    JV_CLASS(JVMessageDNDListViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVMessageDNDListViewController();
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // `finished` runs once the read has ended, well or not.
    void loadPeriods(std::function<void()> finished = {});
    // nullopt while loading or after a failed read.
    const std::optional<std::vector<JVDNDTimerModel>>& periods() const { return m_periods; }
    std::shared_ptr<JVTableView> tableView() const { return m_table; }
    void removePeriod(std::int64_t timerId);
    // The master switch as last read or set; nullopt until read.
    const std::optional<bool>& dndOpen() const { return m_dndOpen; }
    void setDNDOpen(bool open);
    void setDelegate(std::weak_ptr<JVMessageDNDListAddTimerDelegate> delegate) { m_delegate = std::move(delegate); }
    // The editor saved: the switch and the periods are read again.
    void addTimerSuccess() override;
    void modifyTimerSuccess() override;
    // The master switch's cell was flipped.
    void switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell) override;

private:
    void reloadRows();
    void openEditor(const std::optional<JVDNDTimerModel>& period);

    // The switch and the periods together, under one spinner.
    void loadAll();
    // The periods, with the switch too when asked, under one spinner.
    void load(bool withSwitch);
    // The retry row: the reads that failed, again.
    void retry();
    void loadSwitch(std::function<void()> finished);

    std::optional<std::vector<JVDNDTimerModel>> m_periods;
    std::optional<bool> m_dndOpen;
    bool m_failed { false };
    std::uint64_t m_loads { 0 };
    std::weak_ptr<JVMessageDNDListAddTimerDelegate> m_delegate;
    std::shared_ptr<JVTableView> m_table;
};
