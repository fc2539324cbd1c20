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

#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIColor.h"

struct JVHIHeaderNetworkTipsEntity {
    std::string errorTips;
    bool isShowError { false };
};

struct JVHIWeatherDashEntity {
    Value infoId;
    std::string roomName, name, unit, value, icon;

    // Elements that are not objects are skipped.
    static std::vector<JVHIWeatherDashEntity> arrayFromJSON(const Value& array);
};

struct JVHIHeaderWeatherEntity {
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

struct JVHIHeaderScenesListEntity {
    std::vector<JVHISceneItemEntity> scenesList;
};

struct JVHICommonHeaderEntity {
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
