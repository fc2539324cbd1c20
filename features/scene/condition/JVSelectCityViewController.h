#pragma once
// JVSelectCityViewController: the weather cities the cloud knows
// ("jarvo.p.weather.city.info.list"), one row each; a tap hands the city
// back and leaves. A failed load shows the error and lists nothing.
//
//   auto cities = std::make_shared<JVSelectCityViewController>();
//   cities->setDidSelectCity([weak](const JarvoSmartCityModel& city) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/scene/condition/JVConditionRowList.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVSelectCityViewController : public JXBaseViewController {
    JV_CLASS(JVSelectCityViewController, JXBaseViewController)
public:
    static constexpr const char* kApi = "jarvo.p.weather.city.info.list";
    using DidSelect = std::function<void(const JarvoSmartCityModel& city)>;

    void setDidSelectCity(DidSelect block) { m_didSelect = std::move(block); }
    void viewDidLoad() override;
    const std::vector<JarvoSmartCityModel>& cities() const { return m_cities; }
    void choose(std::size_t index);

private:
    void rebuild();

    DidSelect m_didSelect;
    std::vector<JarvoSmartCityModel> m_cities;
    std::optional<JVConditionRowList> m_rows;
};
