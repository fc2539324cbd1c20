#pragma once
// JVCommonPanelViewController: the built-in data-point list panel, which
// needs no bundle. One row per entry of the device's schema, in order,
// each with a control for its type (switch, choice sheet, minus and plus,
// read-only label, text field), publishing the change to the device (or
// the group) and reloading when the device reports. The offline cover
// shows when the device is offline as the screen opens.
//
//   auto panel = std::make_shared<JVCommonPanelViewController>();
//   panel->setDevice(device);              // as the factory sets screens
//   nav->pushViewController(panel, true);
//
// Thread-safety: main queue only.

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "features/panel/screens/JVBasePanelViewController.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCommonPanelViewController : public JVBasePanelViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
    JV_CLASS(JVCommonPanelViewController, JVBasePanelViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    // Sends {dpId: value} to the device, or to the group when `groupId` is
    // set. Default (and after setting none): the device kit's publisher.
    using Publisher = std::function<void(const std::string& devId, const std::string& groupId, const Value& dps,
        Success success, Failure failure)>;
    static void setPublisher(Publisher publisher);

    static constexpr double kRowHeight = 74;

    void viewDidLoad() override;
    // The theme's status colour behind the bar, no separator, the "more" item.
    void initTopBarView() override;

    std::shared_ptr<UITableView> tableView();
    std::shared_ptr<UILabel> offlineLabel();
    void updateOfflineView();

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return kRowHeight;
    }
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The row actions; each finds its row from the control's place.
    void switchAction(UISwitch& control);
    void minAction(const UIView& control);
    void plusAction(const UIView& control);
    void modeAction(const UIView& control);
    void textFieldAction(const UIView& control);
    // The schema entry of the row under a control.
    std::optional<JarvoSmartSchemaModel> getSchemaModelFromSubview(const UIView& control);
    void publishDps(const Value& dps);

    // Every report or group change reloads the whole list.
    void deviceDpsUpdate(const Value&) override { reload(); }
    void groupUpdate(const Value&) override { reload(); }
    void reload();

private:
    void stepAction(const UIView& control, int direction);

    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UILabel> m_offlineLabel;
};
