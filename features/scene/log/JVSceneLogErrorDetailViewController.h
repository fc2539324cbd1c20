#pragma once
// JVSceneLogErrorDetailViewController: the sub-results of one action of a
// run (a group's members): a white card each with the member's name, its
// id when the cloud gave one, and the cloud's message, grey when done, red
// otherwise. It only informs; "Done" closes it.
//
//   auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
//   page->setDataSource(action.detail);
//   top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
//
// Thread-safety: main thread only.

#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVNavigationBarItem;

class JVSceneLogErrorDetailViewController : public JXBaseViewController {
    JV_CLASS(JVSceneLogErrorDetailViewController, JXBaseViewController)
public:
    void setDataSource(std::vector<JarvoSmartSceneLogDetailData> data) { m_dataSource = std::move(data); }
    const std::vector<JarvoSmartSceneLogDetailData>& dataSource() const { return m_dataSource; }

    void viewDidLoad() override;

private:
    void doneAction(JVNavigationBarItem& item);

    std::vector<JarvoSmartSceneLogDetailData> m_dataSource;
};
