#pragma once
// JVMessageDNDSelectWeekViewController: the days a do-not-disturb period
// repeats on, one ticked row per day, Sunday first. Every tap reports the
// new days ("1000001", Sunday first) to the delegate at once; the last
// ticked day cannot be taken off (a word says so). The user leaves by the
// back item.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVMessageDNDSelectWeekDeleage {
public:
    virtual ~JVMessageDNDSelectWeekDeleage() = default;
    virtual void loopsChanged(const std::string& loops) = 0;
};

class JVMessageDNDSelectWeekViewController : public JXBaseViewController {
    JV_CLASS(JVMessageDNDSelectWeekViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setLoops(std::string loops) { m_loops = std::move(loops); }
    const std::string& loops() const { return m_loops; }
    void setDelegate(std::weak_ptr<JVMessageDNDSelectWeekDeleage> delegate) { m_delegate = std::move(delegate); }
    void tapDay(int day);

private:
    void reloadRows();

    std::string m_loops;
    std::vector<std::string> m_days;
    std::weak_ptr<JVMessageDNDSelectWeekDeleage> m_delegate;
    std::shared_ptr<JVTableView> m_table;
};
