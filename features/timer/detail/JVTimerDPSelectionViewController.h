#pragma once
// JVTimerDPSelectionViewController: the values one data point may take in a
// timer, one row each, the chosen one ticked. Opening it already hands the
// preselected value to the delegate, and every tap hands the tapped one;
// the user leaves with the back action.
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "uikit/base/JXBaseViewController.h"

class JXRepeatWeekView;

class JVTimerDPSelectionViewControllerDelegate {
public:
    virtual ~JVTimerDPSelectionViewControllerDelegate() = default;
    virtual void dpSelectionViewItemSelectedAtIndex(std::int64_t index) = 0;
};

class JVTimerDPSelectionViewController : public JXBaseViewController {
    JV_CLASS(JVTimerDPSelectionViewController, JXBaseViewController)
public:
    static std::shared_ptr<JVTimerDPSelectionViewController> initWithValues(std::vector<std::string> values,
        std::int64_t index);

    void setDelegate(std::weak_ptr<JVTimerDPSelectionViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    void viewDidLoad() override;
    void selectRow(std::int64_t index);
    std::int64_t currentIndex() const { return m_currentIndex; }
    const std::vector<std::shared_ptr<JXRepeatWeekView>>& itemViews() const { return m_itemViews; }

private:
    void reloadItemViews();

    std::weak_ptr<JVTimerDPSelectionViewControllerDelegate> m_delegate;
    std::vector<std::string> m_values;
    std::int64_t m_currentIndex { -1 };
    std::vector<std::shared_ptr<JXRepeatWeekView>> m_itemViews;
};
