#pragma once
// JVSceneLogErrorDetailViewController: the sub-results of one action of a
// run (a group's members), one JVSceneLogErrorDetailCell each in a plain
// table. It only informs; "Done" closes it.
//
//   auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
//   page->setDataSource(action.detail);
//   top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
//
// Thread-safety: main thread only.

#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVNavigationBarItem;

class JVSceneLogErrorDetailViewController : public JXBaseViewController, public UITableViewDataSource,
                                            public UITableViewDelegate {
    JV_CLASS(JVSceneLogErrorDetailViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDataSource(std::vector<JarvoSmartSceneLogDetailData> data) { m_dataSource = std::move(data); }
    const std::vector<JarvoSmartSceneLogDetailData>& dataSource() const { return m_dataSource; }

    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    void viewDidLoad() override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void doneAction(JVNavigationBarItem& item);

    std::vector<JarvoSmartSceneLogDetailData> m_dataSource;
    std::shared_ptr<UITableView> m_tableView;
};
