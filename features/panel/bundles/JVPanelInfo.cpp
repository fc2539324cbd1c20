/*
 * Converts panel identities and archive descriptions from JSON, and keeps one identity per product
 * and scene as JSON text in the key-value store. cacheForScene() and cachedForScene() meet through
 * sceneKey(), and text fields that are missing or of another type become empty strings.
 */
#include "features/panel/bundles/JVPanelInfo.h"

#include "foundation/kv/JVSLKVOperator.h"

namespace {

std::string textOf(const Value& v)
{
    return v.isString() ? v.stringValue() : std::string();
}

} // namespace

// Empty fields are left out; fromJSONObj() reads them back as empty, so the round trip loses
// nothing.
Value JVPanelInfo::JSONObj() const
{
    Value out = Value::dict();
    auto put = [&](const char* key, const std::string& value) {
        if (!value.empty())
            out.set(key, value);
    };
    put("uiId", uiId);
    put("uiVersion", uiVersion);
    put("uiPhase", uiPhase);
    put("uiType", uiType);
    return out;
}

JVPanelInfo JVPanelInfo::fromJSONObj(const Value& json)
{
    return JVPanelInfo { textOf(json["uiId"]), textOf(json["uiVersion"]), textOf(json["uiPhase"]),
        textOf(json["uiType"]) };
}

JVPanelInfo JVPanelInfo::fromSceneAnswer(const Value& answer)
{
    JVPanelInfo info;
    if (answer["ui"].isString()) {
        std::string ui = answer["ui"].stringValue();
        auto cut = ui.find('_');
        // Exactly one underscore is accepted: "abc_1.0.2" gives "abc" and "1.0.2", while "a_b_1"
        // leaves both empty because the cut would be ambiguous. Phase and type are read either
        // way.
        if (cut != std::string::npos && ui.find('_', cut + 1) == std::string::npos) {
            info.uiId = ui.substr(0, cut);
            info.uiVersion = ui.substr(cut + 1);
        }
    }
    info.uiPhase = textOf(answer["phase"]);
    info.uiType = textOf(answer["type"]);
    return info;
}

std::string JVPanelInfo::sceneKey(const std::string& productId, std::int64_t scene)
{
    return "jv_panel_scene_ui_" + productId + "_" + std::to_string(scene);
}

void JVPanelInfo::cacheForScene(const JVPanelInfo& info, const std::string& productId, std::int64_t scene)
{
    JVSLKVOperator::setStringValue_forKey(Value(info.JSONObj().toJSON()), sceneKey(productId, scene));
}

std::optional<JVPanelInfo> JVPanelInfo::cachedForScene(const std::string& productId, std::int64_t scene)
{
    Value text = JVSLKVOperator::stringValueForKey(sceneKey(productId, scene));
    // No entry, empty text and text that is not a JSON dictionary all give nullopt; a stored "{}"
    // gives an identity with four empty fields.
    if (!text.isString() || text.stringValue().empty())
        return std::nullopt;
    auto json = Value::fromJSON(text.stringValue());
    if (!json || !json->isDictionary())
        return std::nullopt;
    return fromJSONObj(*json);
}

JVUIPanel JVUIPanel::fromValue(const Value& json)
{
    JVUIPanel panel;
    panel.uiId = textOf(json["uiId"]);
    panel.version = textOf(json["version"]);
    panel.content = textOf(json["content"]);
    panel.fileMd5 = textOf(json["fileMd5"]);
    panel.fileSha256 = textOf(json["fileSha256"]);
    panel.isBizPack = json["rnBizPack"].boolValue();
    return panel;
}
