#pragma once
// JVSelConditionViewController: the menu of every condition kind, built
// once the cloud's catalogue answers: tap-to-run (JVSelManualTableViewCell:
// added at once, unless the rule has other conditions or actions a
// tap-to-run scene cannot run), the catalogue's weather kinds
// (JVSelConditionTableViewCell), the timer, a device, and the catalogue's
// device kinds. The editor's "More conditions" opens it; a failed load
// shows its error and lists nothing.
//
//   nav->pushViewController(std::make_shared<JVSelConditionViewController>(), true);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSelManualTableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelConditionViewController : public JXBaseViewController {
    JV_CLASS(JVSelConditionViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // The events of the fixed rows.
    static constexpr const char* kEventTimer = "45JQaYU93B1DdciCMDbMg";
    static constexpr const char* kEventDevice = "4yEto3s8j3KNE65tp1nJF";

    void setFahrenheit(bool fahrenheit) { m_fahrenheit = fahrenheit; }
    bool isFahrenheit() const { return m_fahrenheit; }
    // A condition handed in: its weather row shows what it holds.
    void setModel(std::shared_ptr<JarvoSmartSceneConditionModel> model) { m_model = std::move(model); }
    // {"conditionModel": the handed-in condition} or empty; every weather
    // row carries it.
    Value customData() const;
    void viewDidLoad() override;
    void loadData();

    // Why tap-to-run is refused now (the editor asks too), or nullopt.
    static std::optional<std::string> manualRefusal() { return JVSelManualTableViewCell::refusal(); }

    const std::shared_ptr<JVTableView>& tableView();
    bool loaded() const { return m_catalogue.has_value(); }

private:
    void rebuild();

    bool m_fahrenheit { false };
    std::optional<JVSceneConditionCatalogue::Catalogue> m_catalogue;
    std::shared_ptr<JarvoSmartSceneConditionModel> m_model;
    std::shared_ptr<JVTableView> m_tableView;
};
