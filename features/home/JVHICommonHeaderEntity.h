#pragma once
// The data the home header and top bar draw: one common entity per home
// screen holding the network-tips, weather and pinned-scenes parts and the
// home flags. The header loader replaces the parts on every load and
// overwrites the flags in place.
//
// Thread-safety: plain values built and read on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"

struct JVHIHeaderNetworkTipsEntity : JVTSIViewData {
    JVHIHeaderNetworkTipsEntity(std::string tips = {}, bool show = false) : errorTips(std::move(tips)), isShowError(show) { }
    std::string dataClassName() const override { return "JVHIHeaderNetworkTipsEntity"; }
    std::string errorTips;
    bool isShowError { false };
};

struct JVHIWeatherDashEntity {
    Value infoId;
    std::string roomName, name, unit, value, icon;

    // Elements that are not objects are skipped.
    static std::vector<JVHIWeatherDashEntity> arrayFromJSON(const Value& array);
};

struct JVHIHeaderWeatherEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVHIHeaderWeatherEntity"; }
    bool hasGeo { true };
    bool showWeather { false };
    // An image address with a position, an image name without.
    std::string weatherIcon;
    std::string orangeWeatherIcon;
    std::string weatherTitle;
    std::string weatherSubTitle;
    std::vector<JVHIWeatherDashEntity> dashItems;
};

struct JVHISceneItemEntity {
    std::string name, background, coverIcon;
    // Null when the scene's colour is not a hex colour.
    UIColorPtr backColor;
    // The scene itself, so a tap can run it.
    Value model;
};

struct JVHIHeaderScenesListEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVHIHeaderScenesListEntity"; }
    std::vector<JVHISceneItemEntity> scenesList;
};

// Answers JVSHCommonHeaderIViewData (JVHomeIndexDataProvider declares it).
struct JVHICommonHeaderEntity : JVTSIViewData {
    std::string dataClassName() const override { return "JVHICommonHeaderEntity"; }
    void setIsRefresh(bool value) override { isRefresh = value; }
    std::shared_ptr<JVHIHeaderNetworkTipsEntity> networkTips;
    std::shared_ptr<JVHIHeaderWeatherEntity> weather;
    std::shared_ptr<JVHIHeaderScenesListEntity> scenes;
    bool enableVoiceControl { false };
    std::string currentHomeName;
    bool isDefaultHome { false };
    bool onlyOneHome { false };
    bool hasNoHome { false };
    bool isShowIpc { false };
    bool isRefresh { false };
    bool isCurrentDefaultHome { false };
};
