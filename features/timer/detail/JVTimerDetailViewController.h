#pragma once
// JVTimerDetailViewController: a new timer or one being edited: the time
// wheel, the repeat days, the note, the push switch where the cloud offers
// it, and a row per data point the timer may set. The editor
// (JVTimerViewModel) holds every change until "Save"; a failed save keeps
// the screen and the timer as edited, a saved one pops back to the list.
//
//   auto detail = JVTimerDetailViewController::initWithGroupId("", gwId, devId, properties, std::nullopt);
//   nav->pushViewController(detail, true);
//
// Thread-safety: main thread; the editor's cloud roads answer on the main
// queue. Blocks given to the cells hold the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/detail/JVTimerDPSelectionViewController.h"
#include "features/timer/editor/JVTimerViewModel.h"
#include "features/timer/repeat/JXDeviceTimerPeriodViewController.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTimerDetailViewController : public JXBaseViewController,
                                    public JVNavigationBarScreenProtocol,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public JXDeviceTimerPeriodViewControllerDelegate,
                                    public JVTimerDPSelectionViewControllerDelegate {
    JV_CLASS(JVTimerDetailViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The device kit's category road.
    static std::shared_ptr<JVTimerDetailViewController> initWithDevId(const std::string& devId,
        const std::string& category, std::vector<JVDeviceProperty> properties, const std::optional<JVTimerModel>& timer);
    // The cloud timer service's road (the timer list's).
    static std::shared_ptr<JVTimerDetailViewController> initWithGroupId(const std::string& groupId,
        const std::string& gwId, const std::string& devId, std::vector<JVDeviceProperty> properties,
        const std::optional<JVTimerModel>& timer);

    void viewDidLoad() override;
    const std::shared_ptr<JVTimerViewModel>& viewModel() const { return m_viewModel; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    bool isReady() const { return m_ready; }

    // "Save" on the top bar.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;

    // JXDeviceTimerPeriodViewControllerDelegate, JVTimerDPSelectionViewControllerDelegate
    void setRepeatMode(const std::string& loops, const std::string& loopsWeek) override;
    void dpSelectionViewItemSelectedAtIndex(std::int64_t index) override;

    // UITableViewDataSource, UITableViewDelegate
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    void editNote();
    void openValues(std::int64_t row);
    std::string rowKind(std::int64_t row) const;

    std::shared_ptr<JVTimerViewModel> m_viewModel;
    std::shared_ptr<UITableView> m_tableView;
    std::int64_t m_currentDpIndex { -1 };
    bool m_ready { false };
    bool m_saving { false };
};
