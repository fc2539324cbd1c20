#pragma once
// JVClassicSettingTablePage: what every classic settings page shares: a
// grouped table under the bar with its centre title, sections of row
// items (dictionaries, see JVClassicSettingListRows) whose "action" names
// an operation run on a tap only when the page has it, grey section
// headers, and data-point writes behind the key window's loading
// indicator that count only when the camera reports the point back.
//
//   class MyPage : public JVClassicSettingTablePage {
//       void viewDidLoad() override { JVClassicSettingTablePage::viewDidLoad(); setUpCurrentCenterItem("..."); rebuild(); }
//   };
//
// Thread-safety: main thread only; the DP manager answers on the main queue.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"

class JarvoSmartCameraDPManager;
class JarvoSmartDevice;
class JarvoSmartDeviceModel;

// A section's header: clear, with its title in grey when it has one.
std::shared_ptr<UIView> JVClassicSectionHeaderView(const std::string& title, double height);
// A classic page's title: the localised `key`, black, 17 pt, not tappable.
JVNavigationBarItemPtr JVClassicTitleItem(const std::string& key);
// Writes one point behind the key window's indicator: `reported` runs with
// the camera's reported value, a failure shows its error before `failed`;
// neither runs once `owner` has gone.
void JVClassicWritePoint(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, const Value& value, const std::string& point,
    bool byCode, std::weak_ptr<void> owner, std::function<void(const Value& reported)> reported,
    std::function<void(const NSError& error)> failed);

class JVClassicSettingTablePage : public JXBaseTableViewController {
    JV_CLASS(JVClassicSettingTablePage, JXBaseTableViewController)
public:
    using Sections = std::vector<std::vector<Value>>;
    using Action = std::function<void(const Value& params)>;

    void setDevId(std::string devId) { m_devId = std::move(devId); }
    const std::string& devId() const { return m_devId; }
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp) { m_dpManager = std::move(dp); }
    // Made for the device id on first use when the opener gave none.
    std::shared_ptr<JarvoSmartCameraDPManager> dpManager();
    std::shared_ptr<JarvoSmartDevice> device();
    void setDevice(std::shared_ptr<JarvoSmartDevice> device) { m_device = std::move(device); }
    // The device's record as the home cache holds it now.
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel();

    const Sections& sections() const { return m_sections; }
    const std::vector<std::string>& sectionTitles() const { return m_sectionTitles; }
    std::shared_ptr<UITableView> table() const { return m_table; }
    // Runs the item's action as a tap would; false when the page has none.
    bool runAction(const Value& item);
    bool hasAction(const std::string& name) const { return m_actions.count(name) != 0; }

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    void viewDidLoad() override;

    long numberOfSectionsInTableView(UITableView&) override { return long(m_sections.size()); }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, long) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;

protected:
    enum class CellKind { Setting, Select, Button, Custom };

    void setUpCurrentCenterItem(const std::string& key);
    void setSections(Sections sections, std::vector<std::string> titles = {});
    void addAction(const std::string& name, Action action) { m_actions[name] = std::move(action); }
    // A method of the page with the row's "params"; only the page runs its
    // actions, so they never outlive it.
    template<class Page> void addAction(const std::string& name, void (Page::*method)(const Value&))
    {
        Page* page = static_cast<Page*>(this);
        m_actions[name] = [page, method](const Value& params) { (page->*method)(params); };
    }
    const Value& itemAt(const NSIndexPath& indexPath) const;
    // The two plain cells a row may take: the setting cell (title, value,
    // arrow or switch) and the check-mark cell.
    std::shared_ptr<UITableViewCell> tableView_cameraSettingCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath);
    std::shared_ptr<UITableViewCell> tableView_settingSelectCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath);

    // Hooks: the table's style (grouped), the cell kind of a row, the
    // section heights, a custom cell.
    virtual UITableViewStyle tableStyle() const { return UITableViewStyle::Grouped; }
    virtual CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const;
    virtual double headerHeightFor(long section) const;
    virtual double footerHeightFor(long section) const;
    virtual std::shared_ptr<UITableViewCell> customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value& item);
    // Rows of a switch (item "switch") run their action when switched.
    virtual void configureSettingCell(UITableViewCell& cell, const NSIndexPath& indexPath, const Value& item);

    // Writes one point behind the key window's indicator. `reported` runs
    // with the camera's reported value; a failure shows its error first.
    void writePoint(const char* dp, const Value& value, std::function<void(const Value& reported)> reported,
        std::function<void(const NSError& error)> failed);
    // The same by the point's code in the camera's schema.
    void writeCode(const char* code, const Value& value, std::function<void(const Value& reported)> reported,
        std::function<void(const NSError& error)> failed);

private:
    void write(const Value& value, const std::string& point, bool byCode, std::function<void(const Value&)> reported,
        std::function<void(const NSError&)> failed);

    std::string m_devId;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<UITableView> m_table;
    Sections m_sections;
    std::vector<std::string> m_sectionTitles;
    std::map<std::string, Action> m_actions;
};
