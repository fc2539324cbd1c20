#pragma once
// JVPushSettingViewController: the push settings ("push_setting"): this
// phone's pushes, device alarms, home messages, notices and the
// do-not-disturb master switch, each read from the cloud when the page
// opens. A switch whose read failed stays off and disabled, and its error
// is shown: it never claims "on" without the cloud. A flip shows at once;
// a failed write puts the old state back and shows the error.
//
// Its "More" row opens the more push settings (JVMCMoreSettingVC, the same
// page on other rows): ordinary pushes, always on, and other pushes, the
// cloud's marketing switch, read and written the same way.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "platform/foundation/NSError.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;
class JVTableViewMaker;

class JVPushSettingViewController : public JXBaseViewController {
    JV_CLASS(JVPushSettingViewController, JXBaseViewController)
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    struct Switch {
        std::string key;
        std::function<void(std::function<void(bool)>, Failure)> read;
        std::function<void(bool, Done, Failure)> write;
    };
    enum class Page { Main, More };
    // The rows of a page, in order; the cloud calls behind them.
    static std::vector<Switch> switches(Page page = Page::Main);

    explicit JVPushSettingViewController(Page page = Page::Main);
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // nullopt: not known (reading, or the read failed).
    std::optional<bool> stateOf(const std::string& key) const;
    void flip(const std::string& key, bool on);
    std::shared_ptr<JVTableView> tableView() const { return m_table; }

private:
    void readAll();
    void reloadRows();

    void mainRows(JVTableViewMaker& m);
    void moreRows(JVTableViewMaker& m);
    JVMessageSettingSwitchCell::Row rowOf(const Switch& s);

    Page m_page;
    std::vector<Switch> m_switches;
    std::map<std::string, std::optional<bool>> m_states;
    std::shared_ptr<JVTableView> m_table;
};

class JVMCMoreSettingVC : public JVPushSettingViewController {
    JV_CLASS(JVMCMoreSettingVC, JVPushSettingViewController)
public:
    JVMCMoreSettingVC()
        : JVPushSettingViewController(Page::More)
    {
    }
};
