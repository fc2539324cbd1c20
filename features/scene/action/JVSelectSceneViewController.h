#pragma once
// JVSelectSceneViewController: the run-scene picker. It lists the home's
// tap-to-run scenes with ticks (those the edited rule already runs start
// ticked), each a JVSelectSceneTableViewCell card; Next removes the "ruleTrigger" actions of scenes no longer
// ticked, keeps those still ticked where they stand, and appends one for
// each newly ticked scene, in the list's order; in the guide those new
// ones go to the guide.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelectSceneViewController : public JXBaseViewController {
    JV_CLASS(JVSelectSceneViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    // The title and Next.
    void initNavigation();
    // The scenes the edited rule runs, and the home's scenes as the scene
    // tab last loaded them; none: no Next.
    void loadData();
    std::optional<std::string> titleForEmptyView() override;
    const std::shared_ptr<JVTableView>& tableview();
    const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& sceneList() const { return m_sceneList; }
    const std::vector<std::string>& currentSelectedIds() const { return m_selected; }
    void toggle(std::size_t row);
    void next();

private:
    void rebuild();
    void nextItemAction(JVNavigationBarItem& item);

    std::vector<std::shared_ptr<JarvoSmartSceneModel>> m_sceneList;
    std::vector<std::string> m_selected;
    std::shared_ptr<JVTableView> m_tableview;
};
