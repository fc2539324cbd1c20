/*
 * Turns the log replies into plain records, one fromJSON for each level: a page holds runs, and an
 * action's outcome holds its sub-details. Ids, times and messages are read as text, results and
 * counts as integers. In lists, entries that are not dictionaries are dropped and the rest keep
 * their order.
 */
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

#include "sdk/device/Model/JVRecordText.h"

JarvoSmartSceneLogData JarvoSmartSceneLogData::fromJSON(const Value& j)
{
    JarvoSmartSceneLogData d;
    d.eventId = jv_recordScalarText(j["eventId"]);
    d.ruleId = jv_recordScalarText(j["ruleId"]);
    d.ruleName = jv_recordScalarText(j["ruleName"]);
    d.execResult = j["execResult"].intValue();
    d.execResultMsg = jv_recordScalarText(j["execResultMsg"]);
    d.execTime = jv_recordScalarText(j["execTime"]);
    d.failureCause = jv_recordScalarText(j["failureCause"]);
    // A whole number here, while an action's errorCode further down is kept as text.
    d.failureCode = j["failureCode"].intValue();
    d.ownerId = jv_recordScalarText(j["ownerId"]);
    d.uid = jv_recordScalarText(j["uid"]);
    d.sceneType = j["sceneType"].intValue();
    d.detailTime = jv_recordScalarText(j["detailTime"]);
    d.indexType = j["indexType"].intValue();
    return d;
}

JarvoSmartSceneLogModel JarvoSmartSceneLogModel::fromJSON(const Value& json)
{
    JarvoSmartSceneLogModel page;
    // Taken from the reply and not counted, so it need not equal the size of datas.
    page.totalCount = json["totalCount"].intValue();
    if (json["datas"].isArray()) {
        // Created before the loop so that an empty "datas" array gives an empty list, while a
        // missing one stays nullopt. Callers can tell the two apart.
        page.datas.emplace();
        for (const auto& entry : json["datas"].arrayValue())
            if (entry.isDictionary())
                page.datas->push_back(JarvoSmartSceneLogData::fromJSON(entry));
    }
    return page;
}

JarvoSmartSceneLogDetailModel JarvoSmartSceneLogDetailModel::fromJSON(const Value& j)
{
    JarvoSmartSceneLogDetailModel m;
    m.actionId = jv_recordScalarText(j["actionId"]);
    m.actionExecutor = jv_recordScalarText(j["actionExecutor"]);
    m.actionEntityId = jv_recordScalarText(j["actionEntityId"]);
    m.actionEntityName = jv_recordScalarText(j["actionEntityName"]);
    m.actionEntityUrl = jv_recordScalarText(j["actionEntityUrl"]);
    m.execStatus = j["execStatus"].intValue();
    m.executeTime = jv_recordScalarText(j["executeTime"]);
    m.errorCode = jv_recordScalarText(j["errorCode"]);
    m.errorMsg = jv_recordScalarText(j["errorMsg"]);
    for (const auto& sub : j["detail"].arrayValue()) {
        if (!sub.isDictionary())
            continue;
        // Filled by position, so the order must follow the fields of JarvoSmartSceneLogDetailData:
        // detailId, detailName, icon, code, msg, status. The first five are all strings, and
        // swapping two would still compile.
        m.detail.push_back({ jv_recordScalarText(sub["detailId"]), jv_recordScalarText(sub["detailName"]),
            jv_recordScalarText(sub["icon"]), jv_recordScalarText(sub["code"]), jv_recordScalarText(sub["msg"]),
            sub["status"].intValue() });
    }
    return m;
}

std::vector<JarvoSmartSceneLogDetailModel> JarvoSmartSceneLogDetailModel::listFromJSON(const Value& result)
{
    std::vector<JarvoSmartSceneLogDetailModel> out;
    // Skipped entries leave no gap, so a position in the result may differ from the one in the
    // reply.
    for (const auto& entry : result.arrayValue())
        if (entry.isDictionary())
            out.push_back(fromJSON(entry));
    return out;
}
