#pragma once
// JVSceneLogErrorDetailViewController: the sub-results of one action of a
// run (a group's members): a white card each with the member's name, the
// device's name now when it was renamed since the run, and the cloud's
// message, grey when done, red otherwise. It only informs; "Done" closes it.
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
    // What a member's card reads under its name: the name its device has
    // now when that differs from the name at the run; never the member's
    // id, which means nothing to a person. Empty: no line.
    static std::string subtitleOf(const JarvoSmartSceneLogDetailData& member);

private:
    void doneAction(JVNavigationBarItem& item);

    std::vector<JarvoSmartSceneLogDetailData> m_dataSource;
};
