#pragma once
// JVZigbeeGroupPage: what the two pages that change a Zigbee gateway's own
// groups share (the gateway group editor and a device's local-group pair
// page): the table of the gateway's sub-devices, online ones to choose
// (section 0) and offline ones only shown (section 1), the tip line over
// it, the title and "Confirm", the gateways' answers (MQTT 203) handed to
// the running JVZigbeeGroupRun, and what a run leaves the gateway holding.
//
// A page calls setUpPage() from its viewDidLoad and fills the lists; the
// choice changes only while no save runs.
//
// Thread-safety: main thread. Blocks hold the page weakly.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "features/group/zigbee/JVZigbeeGroupRun.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVAddGroupResultView;
class JarvoSmartDeviceModel;
class UILabel;

class JVZigbeeGroupPage : public JXBaseTableViewController, public JVAddGroupDeviceCellDelegate {
    JV_CLASS(JVZigbeeGroupPage, JXBaseTableViewController)
public:
    // A card still up goes with the page.
    ~JVZigbeeGroupPage() override;
    void didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked) override;
    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 72.0; }

    bool isSaving() const { return m_saving; }
    const std::vector<JarvoSmartGroupDevListModel>& onlineDevices() const { return m_online; }
    const std::vector<JarvoSmartGroupDevListModel>& offlineDevices() const { return m_offline; }
    // Device ids, in the order chosen.
    const std::vector<std::string>& selectDevices() const { return m_select; }
    std::shared_ptr<JVZigbeeGroupRun> run() const { return m_run; }
    std::shared_ptr<JVAddGroupResultView> resultView() const { return m_resultView; }
    JVNavigationBarItemPtr confirmItem() const { return m_confirmItem; }

protected:
    // The table under the bar with the tip line over it, the title and a
    // "Confirm" with `confirmIdentifier` that calls `confirm`; rows are
    // identified "<rowPrefix>_<section>_<row>".
    void setUpPage(const std::string& tipKey, const std::string& titleKey, const std::string& confirmIdentifier,
        std::string rowPrefix, std::function<void()> confirm);
    virtual const JarvoSmartGroupDevListModel* entry(const std::string& devId) const;
    std::vector<JarvoSmartGroupDevListModel> entriesOf(const std::vector<JVZigbeeGroupNode>& nodes) const;
    // What the gateway holds of the choice after a run: the chosen devices
    // less the failed additions, plus the failed removals (still members).
    std::vector<std::string> membersAfter(const JVZigbeeGroupRun::Outcome& outcome) const;
    // The nodes a save takes out (loaded, no longer chosen, in load order)
    // and puts in (chosen, not loaded, in choice order).
    void changesOfChoice(std::vector<JVZigbeeGroupNode>& removals, std::vector<JVZigbeeGroupNode>& additions) const;
    JVAddGroupResultView& result();
    // The page's close: the top screen dismissed.
    virtual void close();
    // After a saved upload, before the page closes or lists its failures.
    virtual void didSave() { }
    void stopWithError(const NSError& error);
    // An upload's endings: nothing the gateway kept to upload (the card, the
    // page stays); saved (the members are where the next save starts; the
    // page closes, after the card when something failed); refused (the card
    // with the cloud's reason, and the page closes afterwards only when
    // `closeAfterwards`).
    void showNothingSaved(const std::vector<JarvoSmartGroupDevListModel>& addFailures,
        const std::vector<JarvoSmartGroupDevListModel>& deleteFailures);
    void uploadSaved(const std::vector<std::string>& members, const std::vector<JarvoSmartGroupDevListModel>& addFailures,
        const std::vector<JarvoSmartGroupDevListModel>& deleteFailures);
    void uploadRefused(const NSError& error, const std::vector<JarvoSmartGroupDevListModel>& addFailures,
        const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, bool closeAfterwards);
    // A route or opener parameter as text; "" when missing.
    static std::string queryText(const Value& query, const char* key);
    // The device's cached record; null when unknown.
    static std::shared_ptr<JarvoSmartDeviceModel> cachedDevice(const std::string& devId);

    bool m_saving { false };
    std::vector<JarvoSmartGroupDevListModel> m_online, m_offline;
    // Device ids: the group as loaded or last saved, and the choice.
    std::vector<std::string> m_origin, m_select;
    std::shared_ptr<JVZigbeeGroupRun> m_run;
    std::shared_ptr<UILabel> m_tipsLabel;
    JVNavigationBarItemPtr m_confirmItem;

private:
    std::shared_ptr<JVAddGroupResultView> m_resultView;
    std::string m_rowPrefix;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
