#pragma once
// JVBaseSettingsViewController: a developer settings screen drawn from
// data. A subclass answers its sections of row dictionaries, its header and
// footer texts (or views) and its right bar buttons; the screen builds a
// grouped table of JVDebugBaseCell rows from them.
//
//   Value JVMySettings::cellDataSource()
//   {
//       return Value::Array { Value::Array {
//           Value::dict({ { "cellType", kJVDebugCellSwitch }, { "name", "Verbose MQTT" },
//                         { "key", "DEBUG_MQTT_VERBOSE" }, { "statusDidChanged", "verboseChanged:" } }) } };
//   }
//   JV_REGISTER_SELECTOR(JVMySettings, "verboseChanged:", &JVMySettings::verboseChanged);
//
// Row keys: "cellType" (1 switch, 2 action, 3 text field, 4 label, 5 text
// view), "name", "display" (false leaves the row out), "statusDidChanged"
// (method called with the status) or "statusDidChangedWithCell" (with the
// cell), "key" (user-defaults key), "bindStatus" (a property the status is
// mirrored into: the screen's "set<Name>:" method), "showArrow", "pushVC"
// (a class name pushed on tap), "detailText", "showRedDot", "placeholder",
// "keyboardType", "status", "editable", "height", "scrollToBottom".
// A right button's dictionary: "name" (title) and "statusDidChanged".
// Method names are looked up in JVSelectorTable; one the screen does not
// publish is never called.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVDebugBaseCell;

class JVBaseSettingsViewController : public UIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
    JV_CLASS(JVBaseSettingsViewController, UIViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // What a subclass answers; nothing in the base.
    virtual Value cellDataSource() { return Value(); }
    virtual Value sectionHeaderDataSource() { return Value(); }
    virtual Value sectionFooterDataSource() { return Value(); }
    virtual Value rightNavItemDataSource() { return Value(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

    std::shared_ptr<UITableView> tableView();
    const std::vector<Value::Array>& cellArray() const { return m_cellArray; }
    // One per section: a container view, or null for none.
    const std::vector<std::shared_ptr<UIView>>& headerArray() const { return m_headerArray; }
    const std::vector<std::shared_ptr<UIView>>& footerArray() const { return m_footerArray; }
    const Value::Array& rightNavItemArray() const { return m_rightNavItemArray; }

    void initDataSource();
    // Rebuilds the lists and the table; the bar buttons stay as they are.
    void reloadData();
    void dismissSettingsVC();

    // The headers' or footers' containers from a data source list, padded
    // with none to the number of sections.
    std::vector<std::shared_ptr<UIView>> makeArrayWithHeaderFooterDataSource(const Value& source, bool header) const;

    // Sets the screen's property `key` through its published "set<Key>:"
    // method; nothing when it publishes none.
    void setValueForKey(const Value& value, std::string_view key);

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    void initNavLeftCancelItem();
    void initTableView();
    void initNavItem();

private:
    void makeCellArray();
    const Value& rowAt(const NSIndexPath& indexPath) const;

    std::shared_ptr<UITableView> m_tableView;
    std::vector<Value::Array> m_cellArray;
    std::vector<std::shared_ptr<UIView>> m_headerArray, m_footerArray;
    Value::Array m_rightNavItemArray;
};

// Adds sharing a file through the share sheet.
class JVBaseShareSettingsViewController : public JVBaseSettingsViewController {
    JV_CLASS(JVBaseShareSettingsViewController, JVBaseSettingsViewController)
public:
    void shareFileWithPath(const std::string& path);
    std::shared_ptr<UIViewController> documentController() const { return m_documentController; }

private:
    std::shared_ptr<UIViewController> m_documentController;
};
