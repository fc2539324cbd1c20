#include "features/scene/module/JVSceneRoutes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A parameter as text; nullopt when absent.
std::optional<std::string> textParam(const Value& params, std::string_view key)
{
    const Value& v = params[key];
    if (v.isNilOrNull())
        return std::nullopt;
    if (v.isString() || v.isNumber())
        return v.stringValue();
    return std::nullopt;
}

bool isDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A data point id names "$dp<id>" in the rule; only a number may.
bool isDpId(const std::string& text) { return !text.empty() && text.size() <= 9 && isDigits(text); }

// The text before and after the first ":" (else the first full-width colon).
std::optional<std::pair<std::string, std::string>> splitDisplay(const std::string& display)
{
    static constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";
    std::size_t at = display.find(':');
    std::size_t width = 1;
    if (at == std::string::npos) {
        at = display.find(kFullWidthColon);
        width = kFullWidthColon.size();
    }
    if (at == std::string::npos || at + width >= display.size())
        return std::nullopt;
    return std::pair { display.substr(0, at), display.substr(at + width) };
}

JVSceneRouteTarget target(JVSceneRouteTarget::Screen screen, bool needsAdmin)
{
    JVSceneRouteTarget t;
    t.screen = screen;
    t.needsAdmin = needsAdmin;
    return t;
}

} // namespace

std::vector<std::string> JVSceneRoutes::hosts()
{
    return { JV_URL_SMARTSCENE_JV_ADD_SMART, JV_URL_SMARTSCENE_JVSH_SCENE_EDIT, JV_URL_SMARTSCENE_JVSH_AUTO_EDIT,
        JV_URL_SMARTSCENE_JV_ADD_SCENE, JV_URL_SMARTSCENE_JV_ADD_AUTO, JV_URL_SMARTSCENE_JV_SCENE_DISMISS,
        JV_URL_SMARTSCENE_CREATESCENE, JV_URL_SMARTSCENE_CREATEAUTO, JV_URL_SMARTSCENE_SCENEACTION,
        JV_URL_SMARTSCENE_EDITSCENE, JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT, JV_URL_SMARTSCENE_CREATESCENE_ALLDEVICES,
        JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL, JV_URL_SMARTSCENE_CREATEAUTOWITHCONDITION,
        JV_URL_SMARTSCENE_JV_SCENE_LOG };
}

bool JVSceneRoutes::isKnownDeviceExecutor(const std::string& executor)
{
    static constexpr std::array<std::string_view, 4> kKnown { "dpIssue", "irIssue", "irIssueVii", "deviceGroupDpIssue" };
    return std::find(kKnown.begin(), kKnown.end(), executor) != kKnown.end();
}

std::optional<std::string> JVSceneRoutes::comparison(const std::string& op)
{
    if (op == "less")
        return "<=";
    if (op == "equal")
        return "==";
    if (op == "greater")
        return ">=";
    static constexpr std::array<std::string_view, 5> kKnown { "<", "==", ">", "<=", ">=" };
    if (std::find(kKnown.begin(), kKnown.end(), op) != kKnown.end())
        return op;
    return std::nullopt;
}

Value JVSceneRoutes::presetValue(const std::string& text)
{
    if (text == "true")
        return Value(true);
    if (text == "false")
        return Value(false);
    // Longer digit runs stay text rather than overflow.
    if (isDigits(text) && text.size() <= 18)
        return Value(text.empty() ? std::int64_t(0) : std::int64_t(std::stoll(text)));
    return Value(text);
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVSceneRoutes::conditionPreset(const Value& params)
{
    auto devId = textParam(params, "devId");
    auto display = textParam(params, "exprDisplay");
    auto dpId = textParam(params, "dpId");
    auto value = textParam(params, "dpValue");
    if (!devId || devId->empty() || !display || !dpId || !value || !isDpId(*dpId))
        return nullptr;
    auto op = comparison(textParam(params, "operator").value_or("1"));
    if (!op)
        return nullptr;
    Value typed = presetValue(*value);
    // Ordered comparisons take numbers only.
    if (*op != "==" && !typed.isInteger())
        return nullptr;
    auto condition = std::make_shared<JarvoSmartSceneConditionModel>();
    condition->entityId = *devId;
    condition->exprDisplay = *display;
    condition->entityType = params["entityType"].intValue();
    condition->entitySubIds = *dpId;
    condition->expr = Value::array({ Value::array({ Value("$dp" + *dpId), Value(*op), typed }) });
    return condition;
}

std::shared_ptr<JarvoSmartSceneActionModel> JVSceneRoutes::actionPreset(const Value& params)
{
    auto devId = textParam(params, "devId");
    auto display = textParam(params, "actionDisplay");
    auto executor = textParam(params, "actionExcutor");
    auto dpId = textParam(params, "dpId");
    auto value = textParam(params, "dpValue");
    if (!devId || devId->empty() || !display || !executor || !dpId || !value)
        return nullptr;
    if (!isKnownDeviceExecutor(*executor) || !isDpId(*dpId))
        return nullptr;
    auto parts = splitDisplay(*display);
    if (!parts)
        return nullptr;
    auto action = std::make_shared<JarvoSmartSceneActionModel>();
    action->entityId = *devId;
    action->actionDisplay = *display;
    action->actionExecutor = *executor;
    action->actionDisplayNew = Value::dict({ { *devId, Value::array({ Value(parts->first), Value(parts->second) }) } });
    action->executorProperty = Value::dict({ { *dpId, presetValue(*value) } });
    return action;
}

std::optional<JVSceneRouteTarget> JVSceneRoutes::parse(const std::string& host, const Value& params)
{
    using Screen = JVSceneRouteTarget::Screen;
    if (host == JV_URL_SMARTSCENE_JV_ADD_SMART)
        return target(Screen::AddSmartGuide, true);
    if (host == JV_URL_SMARTSCENE_EDITSCENE) {
        auto t = target(Screen::EditorExisting, true);
        t.sceneId = textParam(params, "sceneId").value_or("");
        return t;
    }
    if (host == JV_URL_SMARTSCENE_JVSH_SCENE_EDIT)
        return target(Screen::SortScenes, true);
    if (host == JV_URL_SMARTSCENE_JV_ADD_SCENE || host == JV_URL_SMARTSCENE_JV_ADD_AUTO) {
        auto t = target(Screen::AddSmartGuide, true);
        t.event = host == JV_URL_SMARTSCENE_JV_ADD_SCENE ? kEventAddScene : kEventAddAuto;
        return t;
    }
    if (host == JV_URL_SMARTSCENE_CREATESCENE || host == JV_URL_SMARTSCENE_CREATESCENE_ALLDEVICES) {
        auto t = target(Screen::EditorNew, true);
        t.pushed = true;
        std::string devId = textParam(params, "devId").value_or("");
        if (!devId.empty()) {
            t.sceneType = 1;
            t.zigBeeDevId = devId;
            t.allowAllDevices = host == JV_URL_SMARTSCENE_CREATESCENE_ALLDEVICES;
        }
        return t;
    }
    if (host == JV_URL_SMARTSCENE_CREATEAUTO) {
        auto t = target(Screen::EditorNew, true);
        t.pushed = true;
        t.action = actionPreset(params);
        return t;
    }
    if (host == JV_URL_SMARTSCENE_CREATEAUTOWITHCONDITION) {
        auto t = target(Screen::EditorNew, true);
        t.pushed = true;
        t.condition = conditionPreset(params);
        return t;
    }
    if (host == JV_URL_SMARTSCENE_JVSH_AUTO_EDIT)
        return target(Screen::SortAutomations, true);
    if (host == JV_URL_SMARTSCENE_JV_SCENE_DISMISS)
        return target(Screen::Dismiss, false);
    if (host == JV_URL_SMARTSCENE_SCENEACTION)
        return target(textParam(params, "action") == "sceneUiUpdate" ? Screen::ListUpdate : Screen::Nothing, false);
    if (host == JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT)
        return target(Screen::VoiceShortcuts, false);
    if (host == JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL) {
        auto model = JarvoSmartSceneModel::fromJSON(params["sceneModel"]);
        if (!model)
            return std::nullopt;
        auto t = target(Screen::RecommendDetail, false);
        t.sceneModel = model;
        return t;
    }
    if (host == JV_URL_SMARTSCENE_JV_SCENE_LOG)
        return target(Screen::Log, false);
    return std::nullopt;
}
