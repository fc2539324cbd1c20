#pragma once
// JVSelectWhetherViewController: the weather kinds of the cloud's
// catalogue (temperature, humidity, weather, PM2.5, air quality), one
// JVSelConditionTableViewCell each in the cloud's order; a row opens the
// weather value picker (JVConditionSelectDPViewController) and records its
// kind's event. A failed load shows its error.
//
//   nav->pushViewController(std::make_shared<JVSelectWhetherViewController>(), true);
//
// Thread-safety: main thread only.

#include <optional>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelectWhetherViewController : public JXBaseViewController {
    JV_CLASS(JVSelectWhetherViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    // The weather kinds shown, in the catalogue's order.
    const std::vector<JarvoSmartSceneDPModel>& dpArray() const { return m_kinds; }
    void choose(std::size_t index);
    const std::shared_ptr<JVTableView>& tableView();

private:
    void rebuild();

    std::vector<JarvoSmartSceneDPModel> m_kinds;
    std::shared_ptr<JVTableView> m_tableView;
};
