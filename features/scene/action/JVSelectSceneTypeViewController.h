#pragma once
// JVSelectSceneTypeViewController: the chooser between running a
// tap-to-run scene and switching automations, two
// JVSceneSelectActionTableViewCell rows. A tap-to-run scene being edited
// (or a guide started from tap-to-run) cannot run another one: its first
// row is faded with the warning picture and a tap only shows a passing
// message.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelectSceneTypeViewController : public JXBaseViewController {
    JV_CLASS(JVSelectSceneTypeViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void tapRow(std::size_t row);
    const std::shared_ptr<JVTableView>& tableView();

private:
    std::shared_ptr<JVTableView> m_tableView;
};
