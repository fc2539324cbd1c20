#include "tools/cloud/CloudSceneEngine.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

Value outcome(std::int64_t status, const std::string& code = {}, const std::string& message = {})
{
    return Value::dict({ { "execStatus", status }, { "errorCode", code }, { "errorMsg", message } });
}

bool isDeviceExecutor(const std::string& executor)
{
    return executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii";
}

} // namespace

struct CloudSceneEngine::RunContext {
    Value rule;
    std::string trigger;
    std::string uid;
    int depth { 0 };
    Value log;
};

CloudSceneEngine::CloudSceneEngine(LocalCloud& cloud)
    : m_cloud(cloud)
{
}

CloudSceneEngine::~CloudSceneEngine() = default;

Value CloudSceneEngine::pointsOf(const std::string& devId) const
{
    auto device = m_cloud.store().device(devId);
    return device ? device->dps : Value::dict();
}

Value CloudSceneEngine::weatherOf(std::int64_t cityId, const std::string& kind) const
{
    return m_weather.value(cityId, kind);
}

void CloudSceneEngine::start()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = false;
        m_triggers.clear();
        m_conditions.clear();
        m_lastConditionLook = m_cloud.now();
        for (const auto& [id, rule] : m_cloud.store().documents(CloudSceneRules::kRuleKind)) {
            m_triggers.put(rule, [this](const std::string& devId) { return pointsOf(devId); });
            m_conditions.put(rule, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
                [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
        }
    }
    armConditionTick();
    if (auto* publisher = m_cloud.publisher()) {
        std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
        publisher->setReportListener([weak](const std::string& devId, const Value& dps) {
            if (auto self = weak.lock())
                self->onReport(devId, dps);
        });
    }
}

void CloudSceneEngine::stop()
{
    if (auto* publisher = m_cloud.publisher())
        publisher->setReportListener({});
    std::unique_lock guard(m_lock);
    m_stopping = true;
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return m_active == 0; });
}

void CloudSceneEngine::ruleSaved(const Value& rule)
{
    std::lock_guard guard(m_lock);
    m_triggers.put(rule, [this](const std::string& devId) { return pointsOf(devId); });
    m_conditions.put(rule, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
        [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
}

void CloudSceneEngine::ruleRemoved(const std::string& ruleId)
{
    std::lock_guard guard(m_lock);
    m_triggers.remove(ruleId);
    m_conditions.remove(ruleId);
}

void CloudSceneEngine::armConditionTick()
{
    std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
    DispatchQueue::global()->after(kConditionTick, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->m_lock);
            if (self->m_stopping)
                return;
        }
        self->conditionTickNow();
        self->armConditionTick();
    });
}

void CloudSceneEngine::conditionTickNow()
{
    std::lock_guard tick(m_tickLock);
    std::vector<std::string> fired;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping || !m_cloud.isRunning())
            return;
        double now = m_cloud.now();
        double from = m_lastConditionLook;
        // A clock set far ahead (or back) runs nothing of the time it skipped.
        if (now - from > 86400.0 || now < from)
            from = now;
        m_lastConditionLook = now;
        fired = m_conditions.due(from, now, [this](const std::string& d) { return pointsOf(d); },
            [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
    }
    fireAll(fired, 0);
}

bool CloudSceneEngine::setWeather(std::int64_t cityId, const std::string& kind, const Value& value)
{
    if (!m_weather.set(cityId, kind, value))
        return false;
    std::vector<std::string> fired;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return true;
        fired = m_conditions.onWeather(cityId, [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); },
            m_cloud.now(), [this](const std::string& d) { return pointsOf(d); });
    }
    fireAll(fired, 0);
    return true;
}

std::vector<std::string> CloudSceneEngine::fenceCrossed(const std::string& fenceId, const std::string& action)
{
    std::vector<std::string> fired;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return {};
        fired = m_conditions.onFence(fenceId, action, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
            [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
    }
    fireAll(fired, 0);
    return fired;
}

std::size_t CloudSceneEngine::activeRuns() const
{
    std::lock_guard guard(m_lock);
    return m_active;
}

std::size_t CloudSceneEngine::waitingDelays() const
{
    std::lock_guard guard(m_lock);
    return m_delays;
}

void CloudSceneEngine::announce(LocalCloud& cloud, std::int64_t homeId, const std::string& type,
    const std::string& ruleId)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToHome(homeId, 401, "update", Value::dict({ { "type", type }, { "ruleId", ruleId } }));
}

void CloudSceneEngine::writeLog(const Value& log)
{
    (void)m_cloud.store().putDocument(kLogKind, log["eventId"].stringValue(), log);
}

std::string CloudSceneEngine::run(const Value& rule, const std::string& trigger, const std::string& uid, int depth)
{
    auto context = std::make_shared<RunContext>();
    context->rule = rule;
    context->trigger = trigger;
    context->uid = uid;
    context->depth = depth;
    std::string eventId = CloudSceneRules::newId("event-");
    context->log = Value::dict({ { "eventId", eventId }, { "ruleId", rule["id"] }, { "ruleName", rule["name"] },
        { "homeId", rule["homeId"] }, { "uid", uid }, { "trigger", trigger },
        { "sceneType", CloudSceneRules::isTapToRun(rule) ? 1 : 2 },
        { "execTime", std::int64_t(m_cloud.now() * 1000) }, { "execResult", std::int64_t(Running) },
        { "execResultMsg", "running" }, { "failureCode", 0 }, { "failureCause", "" }, { "details", Value::array() } });
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return {};
        ++m_active;
    }
    writeLog(context->log);
    std::thread([self = shared_from_this(), context] {
        self->execute(*context);
        std::lock_guard guard(self->m_lock);
        --self->m_active;
        self->m_changed.notify_all();
    }).detach();
    return eventId;
}

void CloudSceneEngine::execute(RunContext& context)
{
    bool failed = false;
    std::string firstCause;
    for (const auto& action : context.rule["actions"].arrayValue()) {
        {
            std::lock_guard guard(m_lock);
            if (m_stopping) {
                failed = true;
                firstCause = firstCause.empty() ? "the cloud stopped" : firstCause;
                break;
            }
        }
        bool actionFailed = false;
        Value detail = runAction(context, action, actionFailed);
        if (actionFailed && firstCause.empty())
            firstCause = detail["errorMsg"].stringValue();
        failed = failed || actionFailed;
        Value details = context.log["details"];
        details.append(detail);
        context.log.set("details", details);
        writeLog(context.log);
    }
    context.log.set("execResult", std::int64_t(failed ? SomeFailed : Succeeded));
    context.log.set("execResultMsg", failed ? "some actions failed" : "done");
    context.log.set("failureCause", firstCause);
    context.log.set("failureCode", failed ? 1 : 0);
    writeLog(context.log);
}

Value CloudSceneEngine::runAction(RunContext& context, const Value& action, bool& failed)
{
    std::string executor = action["actionExecutor"].stringValue();
    std::string entity = action["entityId"].stringValue();
    Value detail = Value::dict({ { "actionId", action["id"] }, { "actionExecutor", executor },
        { "actionEntityId", entity }, { "actionEntityName", action["entityName"].stringValue() },
        { "actionEntityUrl", "" }, { "executeTime", std::to_string(std::int64_t(m_cloud.now() * 1000)) },
        { "detail", Value::array() } });
    auto finish = [&](const Value& result) {
        for (const auto& [key, value] : result.dictionaryValue())
            detail.set(key, value);
        failed = result["execStatus"].intValue() == Failed || result["execStatus"].intValue() == Cut;
        return detail;
    };
    CloudStore& store = m_cloud.store();
    if (isDeviceExecutor(executor)) {
        if (auto device = store.device(entity))
            detail.set("actionEntityName", device->name);
        return finish(commandDevice(entity, action["executorProperty"], context.depth));
    }
    if (executor == "deviceGroupDpIssue") {
        auto group = CloudHomeStore(store).group(entity);
        if (!group)
            return finish(outcome(Failed, "NOT_EXISTS", "no such group"));
        detail.set("actionEntityName", (*group)["name"]);
        Value subs = Value::array();
        bool anyFailed = false;
        for (const auto& devId : (*group)["devIds"].arrayValue()) {
            Value result = commandDevice(devId.stringValue(), action["executorProperty"], context.depth);
            anyFailed = anyFailed || result["execStatus"].intValue() != Done;
            auto member = store.device(devId.stringValue());
            subs.append(Value::dict({ { "detailId", devId }, { "detailName", member ? member->name : devId.stringValue() },
                { "status", result["execStatus"] }, { "code", result["errorCode"] }, { "msg", result["errorMsg"] } }));
        }
        detail.set("detail", subs);
        return finish(anyFailed ? outcome(Failed, "GROUP_PARTLY_FAILED", "some devices of the group failed") : outcome(Done));
    }
    if (executor == "ruleTrigger" || executor == "ruleEnable" || executor == "ruleDisable") {
        auto target = CloudSceneRules::rule(store, entity);
        if (!target)
            return finish(outcome(Failed, "NOT_EXISTS", "no such rule"));
        detail.set("actionEntityName", (*target)["name"]);
        if (context.depth + 1 > kMaxDepth)
            return finish(outcome(Cut, "SCENE_CHAIN_CUT", "the chain of rules is too deep"));
        if (executor == "ruleTrigger") {
            std::string eventId = run(*target, "rule", context.uid, context.depth + 1);
            if (eventId.empty())
                return finish(outcome(Failed, "JARVO_COMMON_ERROR", "the cloud stopped"));
            return finish(outcome(Done));
        }
        bool enable = executor == "ruleEnable";
        Value switched = *target;
        switched.set("enabled", enable);
        if (auto status = store.putDocument(CloudSceneRules::kRuleKind, entity, switched); !status)
            return finish(outcome(Failed, "JARVO_COMMON_ERROR", status.error().message()));
        ruleSaved(switched);
        announce(m_cloud, switched["homeId"].intValue(), enable ? "enable" : "disable", entity);
        return finish(outcome(Done));
    }
    if (executor == "delay") {
        auto seconds = CloudSceneRules::delaySeconds(action["executorProperty"]);
        if (!seconds)
            return finish(outcome(Failed, "SCENE_EXPR_INVALID", "a delay without its time"));
        return finish(waitSeconds(*seconds) ? outcome(Done) : outcome(Failed, "JARVO_COMMON_ERROR", "the cloud stopped"));
    }
    if (executor == "appPushTrigger" || executor == "mobileVoiceSend" || executor == "smsSend")
        return finish(CloudSceneNotices::send(m_cloud, context.rule, executor));
    return finish(outcome(Skipped, "NOT_SENT", "an action of no known kind"));
}

Value CloudSceneEngine::commandDevice(const std::string& devId, const Value& dps, int depth)
{
    CloudStore& store = m_cloud.store();
    auto device = store.device(devId);
    if (!device)
        return outcome(Failed, "NOT_EXISTS", "no such device");
    if (!device->online)
        return outcome(Failed, "GW_OFFLINE", "the device is offline");
    if (auto* publisher = m_cloud.publisher()) {
        {
            std::lock_guard guard(m_lock);
            m_causes[devId] = depth + 1;
        }
        std::string pv = CloudHomeStore(store).deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
        auto reported = publisher->sendCommand(*device, dps, pv.empty() ? "2.2" : pv);
        if (!reported) {
            std::lock_guard guard(m_lock);
            m_causes.erase(devId);
            return outcome(Failed, reported.error().code, reported.error().message);
        }
        return outcome(Done);
    }
    // Without a broker the cloud stands in for the device, as its publish
    // call does, and the change counts as the device's report.
    for (const auto& [id, value] : dps.dictionaryValue())
        device->dps.set(id, value);
    if (auto status = store.putDevice(*device); !status)
        return outcome(Failed, "JARVO_COMMON_ERROR", status.error().message());
    {
        std::lock_guard guard(m_lock);
        m_causes[devId] = depth + 1;
    }
    onReport(devId, dps);
    return outcome(Done);
}

bool CloudSceneEngine::waitSeconds(std::int64_t seconds)
{
    auto passed = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
    DispatchQueue::global()->after(double(seconds), [weak, passed] {
        passed->store(true);
        if (auto self = weak.lock()) {
            std::lock_guard guard(self->m_lock);
            self->m_changed.notify_all();
        }
    });
    std::unique_lock guard(m_lock);
    ++m_delays;
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return passed->load() || m_stopping; });
    --m_delays;
    return passed->load();
}

void CloudSceneEngine::onReport(const std::string& devId, const Value& dps)
{
    std::vector<std::string> fired;
    int depth = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return;
        if (auto it = m_causes.find(devId); it != m_causes.end()) {
            depth = it->second;
            m_causes.erase(it);
        }
        fired = m_triggers.onReport(devId, dps, {}, m_cloud.now());
        // A rule of "all" needs its other kinds too.
        std::erase_if(fired, [this](const std::string& id) { return !m_conditions.othersHold(id); });
        for (auto& id : m_conditions.onReport(devId, dps, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
                 [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); }))
            if (std::find(fired.begin(), fired.end(), id) == fired.end())
                fired.push_back(id);
    }
    fireAll(fired, depth);
}

void CloudSceneEngine::fireAll(const std::vector<std::string>& fired, int depth)
{
    for (const auto& id : fired) {
        auto rule = CloudSceneRules::rule(m_cloud.store(), id);
        if (!rule)
            continue;
        if (depth >= kMaxDepth) {
            Value log = Value::dict({ { "eventId", CloudSceneRules::newId("event-") }, { "ruleId", id },
                { "ruleName", (*rule)["name"] }, { "homeId", (*rule)["homeId"] }, { "uid", "" },
                { "trigger", "automation" }, { "sceneType", 2 }, { "execTime", std::int64_t(m_cloud.now() * 1000) },
                { "execResult", std::int64_t(SomeFailed) }, { "execResultMsg", "not run" }, { "failureCode", 1 },
                { "failureCause", "the chain of rules is too deep" }, { "details", Value::array() } });
            writeLog(log);
            continue;
        }
        run(*rule, "automation", "", depth);
    }
}
