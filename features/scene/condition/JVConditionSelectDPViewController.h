#pragma once
// JVConditionSelectDPViewController: a weather condition of the cloud's
// catalogue: the comparison ("<", "==", ">", as the catalogue offers), the
// value (a list for the weather's kinds, a number stepped within its
// range otherwise) and the city, which starts at the home's city when the
// home has a place. "next" makes the condition (entity type 3: the city's
// id, the kind, [["$<kind>", op, value]]) and hands it to the editor at
// its row; without a city it is refused.
//
//   auto picker = std::make_shared<JVConditionSelectDPViewController>();
//   picker->setModel(catalogue.envConditions[0]);
//   nav->pushViewController(picker, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVConditionRowList.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVConditionSelectDPViewController : public JXBaseViewController {
    JV_CLASS(JVConditionSelectDPViewController, JXBaseViewController)
public:
    void setModel(JarvoSmartSceneDPModel model) { m_model = std::move(model); }
    void setRow(std::int64_t row) { m_row = row; }

    void viewDidLoad() override;

    const std::vector<std::string>& operators() const { return m_operators; }
    void chooseOperator(std::size_t index);
    void chooseValue(std::size_t index);
    void step(int direction);
    void setNumber(double value);
    void didSelectCity(const JarvoSmartCityModel& city);
    std::shared_ptr<JarvoSmartSceneConditionModel> next();

private:
    void rebuild();
    void loadHomeCity();
    void nextItemAction(JVNavigationBarItem& item);
    std::string valueText() const;
    Value value() const;

    JarvoSmartSceneDPModel m_model;
    std::int64_t m_row { -1 };
    std::vector<std::string> m_operators;
    std::size_t m_operator { 0 };
    std::size_t m_choice { 0 };
    double m_number { 0 };
    std::optional<JarvoSmartCityModel> m_city;
    std::optional<JVConditionRowList> m_rows;
    JVNavigationBarItemPtr m_nextItem;
};
