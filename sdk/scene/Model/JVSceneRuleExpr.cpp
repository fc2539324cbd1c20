/*
 * Turns a scene model into the Value dictionary that describes it, with one helper for each kind
 * of entry. Some keys are written as null when the model has nothing for them, others are left
 * out, and the helpers keep the two cases apart. Device schemas come through the SchemaOf
 * function, so the second build() does not itself depend on the device store.
 */
#include "sdk/scene/Model/JVSceneRuleExpr.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

// For keys that must be present even without a value: empty text becomes an explicit null, not "".
Value textOrNull(const std::string& text)
{
    return text.empty() ? Value::null() : Value(text);
}

Value valueOrNull(const Value& value)
{
    return value.isNil() ? Value::null() : value;
}

bool isRawPoint(const std::string& schemaText, const std::string& dpId)
{
    // The whole dpId string is compared, so a condition naming "101,102" does not match the point
    // "101". The schema text is parsed anew on each call.
    for (const auto& schema : JarvoSmartSchemaModel::arrayFromJSONText(schemaText))
        if (schema.type == "raw" && schema.dpId == dpId)
            return true;
    return false;
}

Value conditionObject(const JarvoSmartSceneConditionModel& c, const JVSceneRuleExpr::SchemaOf& schemaOf)
{
    Value out = Value::dict();
    // The entity type is tested first, so schemaOf is asked only for conditions of type 1; an
    // empty schemaOf skips the test and condType is left out.
    if (c.entityType == 1 && schemaOf && isRawPoint(schemaOf(c.entityId), c.entitySubIds))
        out.set("condType", 2);
    out.set("entityType", c.entityType);
    out.set("entityId", textOrNull(c.entityId));
    if (!c.conditionId.empty())
        out.set("id", c.conditionId);
    out.set("entitySubIds", textOrNull(c.entitySubIds));
    out.set("expr", valueOrNull(c.expr));
    // Unlike expr above, which is written as null when nil, extraInfo is left out both when nil
    // and when null.
    if (!c.extraInfo.isNil() && !c.extraInfo.isNull())
        out.set("extraInfo", c.extraInfo);
    // A saved condition without an icon says so with ""; a new one with null.
    out.set("iconUrl", !c.iconUrl.empty() ? Value(c.iconUrl) : (c.conditionId.empty() ? Value::null() : Value("")));
    return out;
}

Value actionObject(const JarvoSmartSceneActionModel& a)
{
    Value out = Value::dict({ { "actionExecutor", textOrNull(a.actionExecutor) },
        { "executorProperty", valueOrNull(a.executorProperty) }, { "entityId", textOrNull(a.entityId) } });
    if (!a.actionId.empty())
        out.set("id", a.actionId);
    if (!a.extraProperty.isNil() && !a.extraProperty.isNull())
        out.set("extraProperty", a.extraProperty);
    return out;
}

Value preConditionObject(const JarvoSmartScenePreConditionModel& p)
{
    // Every key here is optional, so a precondition with nothing set gives an empty dictionary,
    // which build() still appends.
    Value out = Value::dict();
    if (!p.condType.empty())
        out.set("condType", p.condType);
    if (!p.conditionId.empty())
        out.set("id", p.conditionId);
    if (!p.expr.isNil() && !p.expr.isNull())
        out.set("expr", p.expr);
    return out;
}

} // namespace

bool JVSceneRuleExpr::hasTapToRunCondition(const JarvoSmartSceneModel& scene)
{
    // One such condition is enough, wherever it stands in the list; null entries are skipped.
    for (const auto& c : scene.conditions)
        if (c && c->entityType == JarvoSmartSceneConditionModel::kTapToRun)
            return true;
    return false;
}

Value JVSceneRuleExpr::build(const JarvoSmartSceneModel& scene)
{
    return build(scene, [](const std::string& devId) -> std::string {
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        auto model = device ? device->deviceModel() : nullptr;
        // An unknown device or one without a model gives an empty schema text, not an error, so
        // the scene is still built.
        return model ? model->schema() : std::string();
    });
}

Value JVSceneRuleExpr::build(const JarvoSmartSceneModel& scene, const SchemaOf& schemaOf)
{
    Value expr = Value::dict();
    if (!scene.sceneId.empty())
        expr.set("id", scene.sceneId);
    if (!scene.name.empty())
        expr.set("name", scene.name);
    if (!scene.displayColor.empty())
        expr.set("displayColor", scene.displayColor);
    if (!scene.coverIcon.empty())
        expr.set("coverIcon", scene.coverIcon);
    Value pres = Value::array();
    for (const auto& p : scene.preConditions)
        if (p)
            pres.append(preConditionObject(*p));
    Value conditions = Value::array();
    // A tap-to-run condition empties the whole list, not just its own entry: a scene with one of
    // these and one device condition is written with no conditions at all.
    if (!hasTapToRunCondition(scene))
        for (const auto& c : scene.conditions)
            if (c)
                conditions.append(conditionObject(*c, schemaOf));
    Value actions = Value::array();
    for (const auto& a : scene.actions)
        if (a)
            actions.append(actionObject(*a));
    // Taken from the written list, not from scene.conditions, so it is false for a tap-to-run
    // scene and for one whose entries are all null. Such a scene goes out as enabled even when
    // scene.enabled is false; with at least one condition written, the model's own flag is used.
    bool written = !conditions.arrayValue().empty();
    expr.set("preConditions", pres);
    expr.set("conditions", conditions);
    expr.set("actions", actions);
    expr.set("stickyOnTop", scene.stickyOnTop);
    expr.set("matchType", std::int64_t(scene.matchType));
    expr.set("enabled", written ? scene.enabled : true);
    expr.set("background", scene.background);
    return expr;
}
