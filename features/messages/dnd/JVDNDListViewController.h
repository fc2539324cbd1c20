#pragma once
// JVDNDListViewController: the do-not-disturb periods, each with its times,
// days and number of devices, read anew each time the page appears; "Add"
// and a tap on a period open the editor. A failed read shows its error and
// a retry row, never an empty list that looks real.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/messages/dnd/JVDNDTimerModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVDNDListViewController : public JXBaseViewController {
    JV_CLASS(JVDNDListViewController, JXBaseViewController)
public:
    JVDNDListViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadPeriods();
    // nullopt while loading or after a failed read.
    const std::optional<std::vector<JVDNDTimerModel>>& periods() const { return m_periods; }

private:
    void reloadRows();
    void openEditor(const std::optional<JVDNDTimerModel>& period);

    std::optional<std::vector<JVDNDTimerModel>> m_periods;
    bool m_failed { false };
    std::uint64_t m_loads { 0 };
    std::shared_ptr<JVTableView> m_table;
};
