#pragma once
// JVSelConditionViewController: the menu of every condition kind, built
// once the cloud's catalogue answers: tap-to-run (added at once, unless
// the rule has other conditions or actions a tap-to-run scene cannot
// run), the catalogue's weather kinds, the timer, a device, and the
// catalogue's device kinds. No screen of the app opens it (the editor
// opens each picker itself); a failed load shows its error and lists
// nothing.
//
//   nav->pushViewController(std::make_shared<JVSelConditionViewController>(), true);
//
// Thread-safety: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVConditionRowList.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVSelConditionViewController : public JXBaseViewController {
    JV_CLASS(JVSelConditionViewController, JXBaseViewController)
public:
    void setFahrenheit(bool fahrenheit) { m_fahrenheit = fahrenheit; }
    // A condition handed in: its weather row shows what it holds (the last
    // part of its text after a ":").
    void setModel(std::shared_ptr<JarvoSmartSceneConditionModel> model) { m_model = std::move(model); }
    // The subtitle a weather row of kind `subId` shows for `model`.
    static std::string weatherSubtitle(const JarvoSmartSceneConditionModel* model, const std::string& subId);
    void viewDidLoad() override;

    bool loaded() const { return m_catalogue.has_value(); }
    // Why tap-to-run is refused now, or nullopt.
    static std::optional<std::string> manualRefusal();
    void chooseManual();
    void chooseWeather(std::size_t index);
    void chooseTimer();
    void chooseDevice();

private:
    void rebuild();

    bool m_fahrenheit { false };
    std::optional<JVSceneConditionCatalogue::Catalogue> m_catalogue;
    std::optional<JVConditionRowList> m_rows;
    std::shared_ptr<JarvoSmartSceneConditionModel> m_model;
};
