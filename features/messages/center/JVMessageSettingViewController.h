#pragma once
// JVMessageSettingViewController: the push settings ("push_setting"): this
// phone's pushes, device alarms, home messages and notices, each read from
// the cloud when the page opens, under a loading indicator, with whether
// the do-not-disturb periods apply (switched on their own list). A switch
// whose read failed stays off and disabled, and its error is shown: it
// never claims "on" without the cloud. A flip shows at once, but for this
// phone's pushes and the marketing switch, which wait for the cloud under
// the indicator; a failed write puts the old state back and shows the
// error.
//
// With this phone's pushes off only that row shows. Under the device
// alarms the do-not-disturb periods' row tells how many there are and
// whether they apply; with none, a tap opens the period editor over their
// list. The "More" row, shown while notices are on (and the notices'
// write has come back; a brand's JVMessageCenterModuleConfigProtocol may
// leave it out), opens the more push settings (JVMCMoreSettingVC, the same page on other rows): ordinary
// pushes, always on, and other pushes, the cloud's marketing switch, read
// and written the same way. Errors of the opening reads are shown once per
// code; a written phone or notice switch lets the splash service renew its
// marketing switch.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "features/messages/dnd/JVMessageDNDListViewController.h"
#include "platform/foundation/NSError.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;
class JVTableViewMaker;

class JVMessageSettingViewController : public JXBaseViewController, public JVMessageDNDListAddTimerDelegate,
                                       public JVMessageSettingSwitchCellDelegate {
    JV_CLASS(JVMessageSettingViewController, JXBaseViewController)
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    struct Switch {
        // The state's key; the row's title key, none for a state with no row.
        std::string key;
        std::string title;
        std::function<void(std::function<void(bool)>, Failure)> read;
        std::function<void(bool, Done, Failure)> write;
    };
    enum class Page { Main, More };
    // The rows of a page, in order; the cloud calls behind them.
    static std::vector<Switch> switches(Page page = Page::Main);

    explicit JVMessageSettingViewController(Page page = Page::Main);
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // nullopt: not known (reading, or the read failed).
    std::optional<bool> stateOf(const std::string& key) const;
    // The periods row's detail: none while the count is not known (-1).
    static std::string dndSummary(long count, std::optional<bool> enabled);
    // The errors worth showing: a repeat of a code is dropped while every
    // error kept so far has that code.
    static std::vector<NSError> filterSameErrorFromErrors(const std::vector<NSError>& errors);
    long dndCount() const { return m_dndCount; }
    void flip(const std::string& key, bool on);
    std::shared_ptr<JVTableView> tableView() const { return m_table; }

    void addTimerSuccess(const std::vector<JVDNDTimerModel>& periods) override;
    void removeTimerSuccess(const std::vector<JVDNDTimerModel>& periods) override;
    void alarmDNDEnableStatusChanged(bool open) override;
    // A switch row was flipped: its section tells which switch.
    void switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell) override;

private:
    void readAll();
    void reloadRows();
    void readDone(std::optional<NSError> error);
    void openPeriods();
    void refreshMarketingSplash();
    void rereadAlarmDoNotDisturb();

    void mainRows(JVTableViewMaker& m);
    void moreRows(JVTableViewMaker& m);
    JVMessageSettingSwitchCell::Row rowOf(const Switch& s);
    std::weak_ptr<JVMessageSettingSwitchCellDelegate> asSwitchDelegate();

    Page m_page;
    std::vector<Switch> m_switches;
    std::map<std::string, std::optional<bool>> m_states;
    // Flips made per key, to know the latest one.
    std::map<std::string, std::uint64_t> m_flips;
    long m_dndCount { -1 };
    int m_readsLeft { 0 };
    std::vector<NSError> m_readErrors;
    std::shared_ptr<JVTableView> m_table;
};

class JVMCMoreSettingVC : public JVMessageSettingViewController {
    JV_CLASS(JVMCMoreSettingVC, JVMessageSettingViewController)
public:
    JVMCMoreSettingVC()
        : JVMessageSettingViewController(Page::More)
    {
    }
};
