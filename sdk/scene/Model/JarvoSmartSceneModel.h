#pragma once
// The records of one scene rule as the linkage cloud sends it: the scene
// (JarvoSmartSceneModel) with its effective periods, trigger conditions and
// actions, and the city of weather conditions (docs/protocols.md, 27.1).
//
//   auto scene = JarvoSmartSceneModel::fromJSON(json);   // nullptr for a non-object
//   scene->devList;        // device ids of its "dpIssue" actions, in order
//
// A scene is held by shared_ptr; its list elements too, so a copy
// (copyRecord) shares them with the original, as editors expect. Decoding
// stamps every element's scenarioId with the scene's id.
//
// Thread-safety: plain records; use from one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartScenePreConditionModel {
    std::string conditionId;
    std::string scenarioId;
    std::string condType;
    Value expr;

    static std::shared_ptr<JarvoSmartScenePreConditionModel> fromJSON(const Value& json);
    Value toJSON() const;
};

struct JarvoSmartSceneConditionModel {
    std::string conditionId;
    std::string iconUrl;
    std::string entityId;
    std::string entityName;
    std::int64_t entityType { 0 };
    std::string exprDisplay;
    std::string scenarioId;
    std::string entitySubIds;
    Value expr;
    std::int64_t status { 0 };
    Value extraInfo;
    std::string cityName;
    double cityLatitude { 0 };
    double cityLongitude { 0 };
    std::string productId;
    std::string productPic;

    static constexpr std::int64_t kTapToRun = 99;

    static std::shared_ptr<JarvoSmartSceneConditionModel> fromJSON(const Value& json);
    Value toJSON() const;
};

struct JarvoSmartSceneActionModel {
    std::string actionId;
    std::string entityId;
    std::string entityName;
    std::string scenarioId;
    std::string actionDisplay;
    Value actionDisplayNew;
    std::string actionExecutor;
    Value executorProperty;
    Value extraProperty;
    std::int64_t status { 0 };
    std::string uiid;
    std::string productId;
    std::string productPic;

    static std::shared_ptr<JarvoSmartSceneActionModel> fromJSON(const Value& json);
    Value toJSON() const;
};

struct JarvoSmartSceneModel {
    std::string sceneId;
    std::string code;
    std::string name;
    bool enabled { false };
    bool stickyOnTop { false };
    std::vector<std::shared_ptr<JarvoSmartScenePreConditionModel>> preConditions;
    std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> conditions;
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions;
    std::vector<std::string> devList;
    std::string coverIcon;
    std::string displayColor;
    std::string subTitle;
    std::string editIcon;
    std::string displayIcon;
    std::string background;
    std::uint64_t matchType { 0 };
    bool boundForPanel { false };
    bool boundForWiFiPanel { false };
    bool localLinkage { false };
    bool newLocalScene { false };
    std::uint64_t recommendType { 0 };
    std::uint64_t collectionType { 0 };
    std::string recomDescription;
    double recomCoefficient { 0 };
    std::int64_t disableTime { 0 };

    // nullptr unless `json` is an object.
    static std::shared_ptr<JarvoSmartSceneModel> fromJSON(const Value& json);
    // The objects of an array; other elements are skipped.
    static std::vector<std::shared_ptr<JarvoSmartSceneModel>> listFromJSON(const Value& array);
    // A new record sharing this one's list elements.
    std::shared_ptr<JarvoSmartSceneModel> copyRecord() const { return std::make_shared<JarvoSmartSceneModel>(*this); }
    // Every field under its JSON key (the keyed-archive form).
    Value toJSON() const;

    // No conditions, or the tap-to-run condition.
    bool isManualScene() const;
    // Fills devList and every element's scenarioId.
    void afterDecode();
};

struct JarvoSmartCityModel {
    std::int64_t cityId { 0 };
    std::string city;
    std::string area;
    std::string province;
    std::string pinyin;
    std::string cityNameFromMap;
    double tempLatitude { 0 };
    double tempLongitude { 0 };

    static JarvoSmartCityModel fromJSON(const Value& json);
};
