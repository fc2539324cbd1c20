#pragma once
// The execution log's records: a page of runs (JarvoSmartSceneLogModel),
// one run (JarvoSmartSceneLogData), one action's outcome
// (JarvoSmartSceneLogDetailModel) and its sub-details.
//
//   auto page = JarvoSmartSceneLogModel::fromJSON(result);
//
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartSceneLogData {
    std::string eventId, ruleId, ruleName, execResultMsg, execTime, failureCause, ownerId, uid, detailTime;
    std::int64_t execResult { 0 }, failureCode { 0 }, sceneType { 0 }, indexType { 0 };

    static JarvoSmartSceneLogData fromJSON(const Value& json);
    // The log screens show 1 and 3 as success.
    bool succeeded() const { return execResult == 1 || execResult == 3; }
};

struct JarvoSmartSceneLogModel {
    // nullopt when the page carried no "datas".
    std::optional<std::vector<JarvoSmartSceneLogData>> datas;
    std::int64_t totalCount { 0 };

    static JarvoSmartSceneLogModel fromJSON(const Value& json);
};

struct JarvoSmartSceneLogDetailData {
    std::string detailId, detailName, icon, code, msg;
    std::int64_t status { 0 };
};

struct JarvoSmartSceneLogDetailModel {
    std::string actionId, actionExecutor, actionEntityId, actionEntityName, actionEntityUrl, executeTime, errorCode,
        errorMsg;
    std::int64_t execStatus { 0 };
    std::vector<JarvoSmartSceneLogDetailData> detail;

    static JarvoSmartSceneLogDetailModel fromJSON(const Value& json);
    // The objects of an array; anything else is no detail.
    static std::vector<JarvoSmartSceneLogDetailModel> listFromJSON(const Value& result);
};
