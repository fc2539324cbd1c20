#pragma once
// The header's data provider and configuration: one common header entity
// answers every header item and the top bar (each skin view picks its own
// part); the header stacks network tips, weather and pinned scenes, each
// item's view class being the skin's class bound to its component protocol,
// so a component the skin does not provide is left out.
//
//   auto config = JVHomeHeaderConfig::getViewConfig();
//   auto header = JVTSBaseCombineView::create(loader->getDataProvider(), config, loader, controller);
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skeleton/JVTSViewConfig.h"

inline constexpr const char* kJVSHCommonHeaderIViewData = "JVSHCommonHeaderIViewData";
inline constexpr const char* kJVSHNetworkTipsIViewData = "JVSHNetworkTipsIViewData";
inline constexpr const char* kJVSHWeatherIViewData = "JVSHWeatherIViewData";
inline constexpr const char* kJVSHScenesIViewData = "JVSHScenesIViewData";
inline constexpr const char* kJVSHHeader1stIViewComponent = "JVSHHeader1stIViewComponent";
inline constexpr const char* kJVSHHeader2ndIViewComponent = "JVSHHeader2ndIViewComponent";
inline constexpr const char* kJVSHHeader3rdIViewComponent = "JVSHHeader3rdIViewComponent";

class JVHomeIndexDataProvider : public JVTSIViewDataProvider {
public:
    JVHomeIndexDataProvider();
    // Answers by the data protocol alone: the common entity, or one of its
    // three parts; nothing for any other protocol.
    JVTSViewDataPtr getViewData(const std::string& dataProtocol, const std::string& identifier) override;
    std::vector<JVTSViewDataPtr> getGroupViewData(const std::string&, const std::string&) override { return {}; }

    std::shared_ptr<JVHICommonHeaderEntity> headerEntity { std::make_shared<JVHICommonHeaderEntity>() };
};

// Header items: view class = the skin's class for the component protocol.
JVTSViewConfigItem::Self NetworkTipsViewCfg();
JVTSViewConfigItem::Self WeatherViewCfg();
JVTSViewConfigItem::Self SceneListViewCfg();

class JVHomeHeaderConfig {
public:
    static std::shared_ptr<JVTSViewConfig> getViewConfig();
    // Writes the header's protocols into the protocol table (once).
    static void declareProtocols();
};
