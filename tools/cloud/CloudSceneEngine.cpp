/*
 * Runs scene rules on a small pool of worker threads and keeps a log document for each run,
 * rewritten after every action. Device reports, a repeating tick, weather changes and fence
 * crossings are matched to rule ids by the trigger and condition indexes; fireAll() loads those
 * rules and passes them to run(). run() writes a first log and queues step(), which walks the
 * actions until they end or a delay parks the run, and a timer queues the rest. m_lock guards the
 * indexes, queue, parked runs and counters, and is released while commands are sent. start() has
 * to come first, since run() starts nothing without workers.
 */
#include "tools/cloud/CloudSceneEngine.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// The three keys are merged into an action's detail, and runAction() reads "execStatus" back to
// decide whether the run failed. With only a status, as in outcome(Done), code and message are
// empty strings.
Value outcome(std::int64_t status, const std::string& code = {}, const std::string& message = {})
{
    return Value::dict({ { "execStatus", status }, { "errorCode", code }, { "errorMsg", message } });
}

// Works on its own copy of the detail; keys of the result replace those of the same name.
Value withOutcome(Value detail, const Value& result)
{
    for (const auto& [key, value] : result.dictionaryValue())
        detail.set(key, value);
    return detail;
}

// For these executors the entity id is a device id and the executor property holds the points to
// send, so they share one path through commandDevice().
bool isDeviceExecutor(const std::string& executor)
{
    return executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii";
}

} // namespace

// State of one run, handed from the queue to a worker, to m_parked and back. Whoever takes it out
// of m_parked under m_lock is its one owner, which is why its fields are used without a lock.
struct CloudSceneEngine::RunContext {
    Value rule;
    std::string trigger;
    std::string uid;
    // 0 for a run nothing in the engine caused; one more than its cause for a run started by
    // another run.
    int depth { 0 };
    // The whole log document is kept here, and each write replaces the stored one with it.
    Value log;
    // Index of the action to run next. It outlives a delay, so the run resumes behind the delay
    // and not at the first action.
    std::size_t next { 0 };
    bool failed { false };
    // Message of the first failure only; later ones show just in their own details.
    std::string firstCause;
    // The delay's detail while the run waits it out.
    Value waiting;
};

CloudSceneEngine::CloudSceneEngine(LocalCloud& cloud)
    : m_cloud(cloud)
{
}

CloudSceneEngine::~CloudSceneEngine()
{
    // Normally stopped with the cloud already; the cloud may be gone by
    // now (a timer's last reference), so only the pool is ended here.
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        m_parked.clear();
        // Taken out under the lock but joined after it, because a worker needs m_lock to wake from
        // its wait and leave.
        workers.swap(m_workers);
        m_work.notify_all();
    }
    for (auto& worker : workers)
        if (worker.get_id() != std::this_thread::get_id())
            worker.join();
        else
            worker.detach();
}

// The closing dash keeps homes apart in a prefix search: "event-1-" does not match the logs of
// home 12, which begin with "event-12-".
std::string CloudSceneEngine::logPrefix(std::int64_t homeId)
{
    return "event-" + std::to_string(homeId) + "-";
}

// The indexes call this while m_lock is held, so it must not take that lock itself. An unknown
// device yields an empty dictionary.
Value CloudSceneEngine::pointsOf(const std::string& devId) const
{
    auto device = m_cloud.store().device(devId);
    return device ? device->dps : Value::dict();
}

// Also called back under m_lock, with the same restriction as pointsOf().
Value CloudSceneEngine::weatherOf(std::int64_t cityId, const std::string& kind) const
{
    return m_weather.value(cityId, kind);
}

void CloudSceneEngine::start()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = false;
        // Both indexes are rebuilt from the store, so a start after a stop carries over no rule
        // that was removed meanwhile.
        m_triggers.clear();
        m_conditions.clear();
        // The first tick's span begins here and so does not reach back over the time the cloud was
        // stopped.
        m_lastConditionLook = m_cloud.now();
        for (const auto& [id, rule] : m_cloud.store().documents(CloudSceneRules::kRuleKind)) {
            m_triggers.put(rule, [this](const std::string& devId) { return pointsOf(devId); });
            m_conditions.put(rule, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
                [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
        }
        // A thread the system refuses leaves a smaller pool, not a dead cloud.
        while (m_workers.size() < kWorkers) {
            try {
                // A new thread first waits for m_lock, held here, so no job runs before the
                // indexes are complete.
                m_workers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    armConditionTick();
    if (auto* publisher = m_cloud.publisher()) {
        // The listener is kept by the publisher, so it holds a weak pointer and does not keep the
        // engine alive. This needs an engine owned by a shared_ptr; otherwise lock() yields
        // nothing and every report is dropped.
        std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
        publisher->setReportListener([weak](const std::string& devId, const Value& dps) {
            if (auto self = weak.lock())
                self->onReport(devId, dps);
        });
    }
}

// Ends things in a fixed order: first the source of reports, then the flag and the parked runs
// under the lock, then the logs of those runs, and last the workers.
void CloudSceneEngine::stop()
{
    if (auto* publisher = m_cloud.publisher())
        publisher->setReportListener({});
    std::vector<std::shared_ptr<RunContext>> parked;
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        for (auto& [id, context] : m_parked)
            parked.push_back(context);
        // A delay timer that goes off later looks up its id in this map, finds nothing and does
        // nothing.
        m_parked.clear();
        workers.swap(m_workers);
        m_work.notify_all();
    }
    // Done without m_lock, since finish() takes it. Each parked run gets its delay logged as
    // failed, then its final result.
    for (auto& context : parked) {
        Value detail = context->waiting;
        detail = withOutcome(detail, outcome(Failed, "JARVO_COMMON_ERROR", "the cloud stopped"));
        addDetail(*context, detail, true);
        finish(*context);
    }
    // The workers finish what is queued: each run sees the stop at its next action.
    for (auto& worker : workers)
        worker.join();
}

// Refuses when nothing would take the job off the queue. kQueueLimit is not looked at here; run()
// and onReport() check it first.
bool CloudSceneEngine::enqueue(Job job)
{
    std::lock_guard guard(m_lock);
    if (m_stopping || m_workers.empty())
        return false;
    m_queue.push_back(std::move(job));
    m_work.notify_one();
    return true;
}

void CloudSceneEngine::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock guard(m_lock);
            m_work.wait(guard, [&] { return !m_queue.empty() || m_stopping; });
            // A worker leaves only when the queue is empty, not as soon as m_stopping is set, so
            // jobs queued before the stop still run and close their logs.
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_jobsInHand;
        }
        // Called without the lock: jobs take m_lock themselves, and the other workers must be able
        // to go on.
        job();
        std::lock_guard guard(m_lock);
        --m_jobsInHand;
    }
}

// The callers here store the rule first and pass it on only if that succeeded, so the index does
// not run ahead of the store.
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

// Each timer fires once and arms the next, so the chain ends by itself when the engine is gone or
// stopping.
void CloudSceneEngine::armConditionTick()
{
    std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
    DispatchQueue::global()->after(kConditionTick, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            // Held only to read the flag; conditionTickNow() takes the same lock, which is not
            // recursive.
            std::lock_guard guard(self->m_lock);
            if (self->m_stopping)
                return;
        }
        self->conditionTickNow();
        // Armed after the tick, so a slow tick delays the next one. No time is lost by that, as
        // each look covers the span since the last.
        self->armConditionTick();
    });
}

void CloudSceneEngine::conditionTickNow()
{
    // Held through the firing too, so a direct call and the timer's tick run one after the other.
    // It is taken before m_lock; the reverse order anywhere could deadlock.
    std::lock_guard tick(m_tickLock);
    std::vector<std::string> fired;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping || !m_cloud.isRunning())
            return;
        double now = m_cloud.now();
        // The span handed to the conditions runs from the last look to now, for example 100.0 to
        // 101.2. A gap of exactly 86400 seconds is still covered in full; one of 90000 makes both
        // ends equal to now.
        double from = m_lastConditionLook;
        // A clock set far ahead (or back) runs nothing of the time it skipped.
        if (now - from > 86400.0 || now < from)
            from = now;
        m_lastConditionLook = now;
        fired = m_conditions.due(from, now, [this](const std::string& d) { return pointsOf(d); },
            [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); });
    }
    // Outside m_lock, because run() takes it. Depth 0 means that a timer starts a new chain.
    fireAll(fired, 0);
}

bool CloudSceneEngine::setWeather(std::int64_t cityId, const std::string& kind, const Value& value)
{
    // Set before the conditions are asked, since they read the new value back through weatherOf().
    // From here on the answer is true, even if the engine is stopping, because the table took the
    // value.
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
    // This only queues the runs, so they may still be going, or not yet begun, when the ids are
    // returned.
    fireAll(fired, 0);
    return fired;
}

std::size_t CloudSceneEngine::activeRuns() const
{
    // Zero means idle. work() moves a job from the queue to m_jobsInHand under this same lock, so
    // a job between the two cannot be overlooked here.
    std::lock_guard guard(m_lock);
    // A queued look at a report may start a run: it counts until it has.
    return m_active + m_queue.size() + m_jobsInHand;
}

std::size_t CloudSceneEngine::waitingDelays() const
{
    std::lock_guard guard(m_lock);
    return m_parked.size();
}

std::size_t CloudSceneEngine::workerCount() const
{
    std::lock_guard guard(m_lock);
    return m_workers.size();
}

std::size_t CloudSceneEngine::refusedCount() const
{
    std::lock_guard guard(m_lock);
    return m_refused;
}

// Without a publisher nobody is told. A rule that is deleted is announced as "update" as well.
void CloudSceneEngine::announce(LocalCloud& cloud, std::int64_t homeId, const std::string& type,
    const std::string& ruleId)
{
    if (auto* publisher = cloud.publisher())
        publisher->publishToHome(homeId, 401, "update", Value::dict({ { "type", type }, { "ruleId", ruleId } }));
}

// Writes only logs whose id keepLog() has listed, so keepLog() must come before the first write or
// the log is silently dropped.
void CloudSceneEngine::writeLog(const Value& log)
{
    std::string eventId = log["eventId"].stringValue();
    {
        // A log pruned while its run went on stays gone.
        std::lock_guard guard(m_logLock);
        auto kept = m_logs.find(log["homeId"].intValue());
        // Searched from the newest end, where the log of a run still going usually is.
        if (kept == m_logs.end() || std::find(kept->second.rbegin(), kept->second.rend(), eventId) == kept->second.rend())
            return;
    }
    (void)m_cloud.store().putDocument(kLogKind, eventId, log);
}

void CloudSceneEngine::keepLog(std::int64_t homeId, const std::string& eventId)
{
    std::vector<std::string> pruned;
    {
        std::lock_guard guard(m_logLock);
        auto [kept, fresh] = m_logs.try_emplace(homeId);
        // The home's first log since the engine was made: the stored ones are loaded to continue
        // the count. The new id is not in the store yet, so it is not listed twice.
        if (fresh) {
            std::vector<std::pair<std::int64_t, std::string>> stored;
            for (const auto& [id, log] : m_cloud.store().documentsWithPrefix(kLogKind, logPrefix(homeId)))
                stored.emplace_back(log["execTime"].intValue(), id);
            // Sorts by time and then by id, which puts the oldest at the front, where pruning
            // takes from.
            std::sort(stored.begin(), stored.end());
            for (auto& [at, id] : stored)
                kept->second.push_back(id);
        }
        kept->second.push_back(eventId);
        // With 200 logs listed, the 201st pushes out the oldest. It is a loop because the store
        // may have held more than the limit when it was loaded.
        while (kept->second.size() > kLogsPerHome) {
            pruned.push_back(kept->second.front());
            kept->second.pop_front();
        }
    }
    for (const auto& id : pruned)
        (void)m_cloud.store().removeDocument(kLogKind, id);
}

// Returns as soon as the first log is written and the run is queued; the actions follow on a
// worker, and their results appear in the log under the returned id.
std::string CloudSceneEngine::run(const Value& rule, const std::string& trigger, const std::string& uid, int depth)
{
    std::int64_t homeId = rule["homeId"].intValue();
    {
        std::lock_guard guard(m_lock);
        if (m_stopping || m_workers.empty())
            return {};
        // Limits the jobs that wait, not the runs: those being worked on or sitting in a delay
        // take no place in the queue.
        if (m_queue.size() >= kQueueLimit) {
            ++m_refused;
            return {};
        }
        // Only finish() takes this back, so every path from here on has to reach finish() exactly
        // once, or activeRuns() never returns to zero.
        ++m_active;
    }
    auto context = std::make_shared<RunContext>();
    context->rule = rule;
    context->trigger = trigger;
    context->uid = uid;
    context->depth = depth;
    std::string eventId = CloudSceneRules::newId(logPrefix(homeId).c_str());
    // The start time is stored in whole milliseconds: a clock at 12.5 seconds gives 12500.
    context->log = Value::dict({ { "eventId", eventId }, { "ruleId", rule["id"] }, { "ruleName", rule["name"] },
        { "homeId", homeId }, { "uid", uid }, { "trigger", trigger },
        { "sceneType", CloudSceneRules::isTapToRun(rule) ? 1 : 2 },
        { "execTime", std::int64_t(m_cloud.now() * 1000) }, { "execResult", std::int64_t(Running) },
        { "execResultMsg", "running" }, { "failureCode", 0 }, { "failureCause", "" }, { "details", Value::array() } });
    keepLog(homeId, eventId);
    writeLog(context->log);
    // Counted above, so a stop between the two still waits for it: a
    // queue that refuses now ends it at once.
    if (!enqueue([this, context] { step(context); })) {
        // No action ran, so there is no detail to carry the cause and it is set by hand. The event
        // id is still returned, as the log exists and tells why the run ended.
        context->failed = true;
        context->firstCause = "the cloud stopped";
        finish(*context);
    }
    return eventId;
}

// Sends nothing and never touches m_active; it only builds a finished log. With three actions and
// failedAction 1 the statuses are 1, 2, 1 and the run counts as failed; with failedAction 3, past
// the end, all are done and it succeeded.
std::string CloudSceneEngine::addPastRun(const Value& rule, double at, std::size_t failedAction, const std::string& code,
    const std::string& message, const Value& failedDetail)
{
    std::int64_t homeId = rule["homeId"].intValue();
    std::string eventId = CloudSceneRules::newId(logPrefix(homeId).c_str());
    Value details = Value::array();
    const auto& actions = rule["actions"].arrayValue();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Value detail = detailOf(actions[i], at);
        // Prefers the present name of the device, then that of a group; if the id is neither, the
        // name saved in the rule stays.
        if (auto device = m_cloud.store().device(actions[i]["entityId"].stringValue()))
            detail.set("actionEntityName", device->name);
        else if (auto group = CloudHomeStore(m_cloud.store()).group(actions[i]["entityId"].stringValue()))
            detail.set("actionEntityName", (*group)["name"]);
        bool failed = i == failedAction;
        if (failed && failedDetail.isArray())
            detail.set("detail", failedDetail);
        details.append(withOutcome(detail, failed ? outcome(Failed, code, message) : outcome(Done)));
    }
    bool failed = failedAction < actions.size();
    Value log = Value::dict({ { "eventId", eventId }, { "ruleId", rule["id"] }, { "ruleName", rule["name"] },
        { "homeId", homeId }, { "uid", "" }, { "trigger", "manual" },
        { "sceneType", CloudSceneRules::isTapToRun(rule) ? 1 : 2 }, { "execTime", std::int64_t(at * 1000) },
        { "execResult", std::int64_t(failed ? SomeFailed : Succeeded) },
        { "execResultMsg", failed ? "some actions failed" : "done" }, { "failureCode", failed ? 1 : 0 },
        { "failureCause", failed ? message : std::string() }, { "details", details } });
    keepLog(homeId, eventId);
    writeLog(log);
    return eventId;
}

// The part of a detail known before the action has run; the outcome is merged in later. The time
// is text here, unlike the log's "execTime": 1.5 seconds becomes "1500".
Value CloudSceneEngine::detailOf(const Value& action, double now)
{
    return Value::dict({ { "actionId", action["id"] }, { "actionExecutor", action["actionExecutor"].stringValue() },
        { "actionEntityId", action["entityId"].stringValue() }, { "actionEntityName", action["entityName"].stringValue() },
        { "actionEntityUrl", "" }, { "executeTime", std::to_string(std::int64_t(now * 1000)) },
        { "detail", Value::array() } });
}

// Runs actions on a worker from context->next on. It leaves in one of two ways: through park(),
// which passes the run on, or through finish().
void CloudSceneEngine::step(const std::shared_ptr<RunContext>& context)
{
    const auto& actions = context->rule["actions"].arrayValue();
    while (context->next < actions.size()) {
        {
            // Looked at before every action, and released before the action runs, since
            // runAction() may need the lock.
            std::lock_guard guard(m_lock);
            if (m_stopping) {
                // The actions left over get no detail of their own. An earlier failure stays the
                // cause, as it came first.
                context->failed = true;
                if (context->firstCause.empty())
                    context->firstCause = "the cloud stopped";
                break;
            }
        }
        // Moved on before the action is carried out, so a run resumed after its delay does not
        // meet the same delay again.
        const Value& action = actions[context->next++];
        if (action["actionExecutor"].stringValue() == "delay") {
            Value detail = detailOf(action, m_cloud.now());
            auto seconds = CloudSceneRules::delaySeconds(action["executorProperty"]);
            if (!seconds) {
                detail = withOutcome(detail, outcome(Failed, "SCENE_EXPR_INVALID", "a delay without its time"));
                // An unreadable delay counts as a failed action, but the run goes on with the next
                // one without waiting.
                addDetail(*context, detail, true);
                continue;
            }
            park(context, *seconds, detail);
            // Once parked, the run may already be going on in another thread or be finished, so
            // the context must not be touched after this.
            return;
        }
        bool failed = false;
        Value detail = runAction(*context, action, failed);
        addDetail(*context, detail, failed);
    }
    finish(*context);
}

// Gives the run to its timer and frees the worker. If the engine is stopping there is nobody to
// wake it, so the run is ended here.
void CloudSceneEngine::park(const std::shared_ptr<RunContext>& context, std::int64_t seconds, Value detail)
{
    std::uint64_t id = 0;
    {
        std::lock_guard guard(m_lock);
        if (!m_stopping) {
            id = m_nextParkId++;
            // Set before the run enters m_parked, because from then on delayPassed() or stop() may
            // read it.
            context->waiting = detail;
            m_parked.emplace(id, context);
            // Armed before the lock goes, so a run counted as waiting
            // already has its time on the clock: a clock moved on as soon
            // as it is counted still wakes it. The timer's task only posts
            // to a queue, so arming it under the lock cannot deadlock.
            std::weak_ptr<CloudSceneEngine> weak = weak_from_this();
            DispatchQueue::global()->after(double(seconds), [weak, id] {
                if (auto self = weak.lock())
                    self->delayPassed(id);
            });
        }
    }
    // Ids start at 1, so 0 means the run was not parked. finish() needs m_lock, hence the work
    // outside the block above.
    if (id == 0) {
        detail = withOutcome(detail, outcome(Failed, "JARVO_COMMON_ERROR", "the cloud stopped"));
        addDetail(*context, detail, true);
        finish(*context);
    }
}

// Puts the run back on the queue directly and not through enqueue(), which would lock m_lock a
// second time.
void CloudSceneEngine::delayPassed(std::uint64_t parkId)
{
    std::lock_guard guard(m_lock);
    auto it = m_parked.find(parkId);
    // Gone: stop() ended the run.
    if (it == m_parked.end())
        return;
    auto context = it->second;
    // Removed and queued under one lock, so stop() either finds the run parked and ends it or
    // leaves it to the workers, never both.
    m_parked.erase(it);
    // A run already counted goes on past the queue's limit.
    m_queue.push_back([this, context] {
        // The delay is logged only once it has passed, but its "executeTime" is still the moment
        // it began.
        Value detail = context->waiting;
        detail = withOutcome(detail, outcome(Done));
        addDetail(*context, detail, false);
        step(context);
    });
    m_work.notify_one();
}

// Writes the log after every action, so a reader can follow a run that is still going.
void CloudSceneEngine::addDetail(RunContext& context, const Value& detail, bool failed)
{
    // If "first" fails and then "second", the cause stays "first". A failure without a message
    // leaves the place open for the next.
    if (failed && context.firstCause.empty())
        context.firstCause = detail["errorMsg"].stringValue();
    context.failed = context.failed || failed;
    Value details = context.log["details"];
    details.append(detail);
    context.log.set("details", details);
    writeLog(context.log);
}

void CloudSceneEngine::finish(RunContext& context)
{
    context.log.set("execResult", std::int64_t(context.failed ? SomeFailed : Succeeded));
    context.log.set("execResultMsg", context.failed ? "some actions failed" : "done");
    context.log.set("failureCause", context.firstCause);
    context.log.set("failureCode", context.failed ? 1 : 0);
    // Written before the count goes down, so whoever sees no active runs finds the final result
    // already stored.
    writeLog(context.log);
    std::lock_guard guard(m_lock);
    --m_active;
}

// Carries out one action other than a delay and returns its detail. Problems are told through the
// outcome and `failed`; the run goes on either way.
Value CloudSceneEngine::runAction(RunContext& context, const Value& action, bool& failed)
{
    std::string executor = action["actionExecutor"].stringValue();
    std::string entity = action["entityId"].stringValue();
    Value detail = detailOf(action, m_cloud.now());
    std::int64_t homeId = context.rule["homeId"].intValue();
    // Hides the member of the same name, which ends a whole run; this one only closes a single
    // action's detail.
    auto finish = [&](const Value& result) {
        for (const auto& [key, value] : result.dictionaryValue())
            detail.set(key, value);
        // Skipped is not a failure, so a run with nothing but skipped actions still ends as
        // succeeded.
        failed = result["execStatus"].intValue() == Failed || result["execStatus"].intValue() == Cut;
        return detail;
    };
    CloudStore& store = m_cloud.store();
    if (isDeviceExecutor(executor)) {
        if (auto device = store.device(entity))
            detail.set("actionEntityName", device->name);
        return finish(commandDevice(entity, action["executorProperty"], context.depth, homeId));
    }
    if (executor == "deviceGroupDpIssue") {
        auto group = CloudHomeStore(store).group(entity);
        if (!group || (*group)["homeId"].intValue() != homeId)
            return finish(outcome(Failed, "NOT_EXISTS", "no such group"));
        detail.set("actionEntityName", (*group)["name"]);
        Value subs = Value::array();
        bool anyFailed = false;
        // Goes on past a member that fails: with three members and one offline, the other two are
        // still commanded, the group counts as failed and the sub-results show which one it was. A
        // group without members is done.
        for (const auto& devId : (*group)["devIds"].arrayValue()) {
            Value result = commandDevice(devId.stringValue(), action["executorProperty"], context.depth, homeId);
            anyFailed = anyFailed || result["execStatus"].intValue() != Done;
            auto member = store.device(devId.stringValue());
            // The member's picture is its product's.
            std::string icon;
            if (member)
                if (auto product = CloudHomeStore(store).product(member->productId))
                    icon = (*product)["iconUrl"].stringValue();
            subs.append(Value::dict({ { "detailId", devId }, { "detailName", member ? member->name : devId.stringValue() },
                { "icon", icon }, { "status", result["execStatus"] }, { "code", result["errorCode"] }, { "msg", result["errorMsg"] } }));
        }
        detail.set("detail", subs);
        return finish(anyFailed ? outcome(Failed, "GROUP_PARTLY_FAILED", "some devices of the group failed") : outcome(Done));
    }
    if (executor == "ruleTrigger" || executor == "ruleEnable" || executor == "ruleDisable") {
        auto target = CloudSceneRules::rule(store, entity);
        if (!target || (*target)["homeId"].intValue() != homeId)
            return finish(outcome(Failed, "NOT_EXISTS", "no such rule"));
        detail.set("actionEntityName", (*target)["name"]);
        // With a limit of 4, a run at depth 3 may still start or switch a rule, while one at depth
        // 4 has the action cut. Switching counts too, although it starts no run.
        if (context.depth + 1 > kMaxDepth)
            return finish(outcome(Cut, "SCENE_CHAIN_CUT", "the chain of rules is too deep"));
        if (executor == "ruleTrigger") {
            // Done means that the other rule was queued, not that it ended well; its own log tells
            // that.
            std::string eventId = run(*target, "rule", context.uid, context.depth + 1);
            if (eventId.empty())
                return finish(outcome(Failed, "JARVO_COMMON_ERROR", "the cloud stopped"));
            return finish(outcome(Done));
        }
        bool enable = executor == "ruleEnable";
        Value switched = *target;
        switched.set("enabled", enable);
        // The index and the apps hear of the switch only after the store has taken it.
        if (auto status = store.putDocument(CloudSceneRules::kRuleKind, entity, switched); !status)
            return finish(outcome(Failed, "JARVO_COMMON_ERROR", status.error().message()));
        ruleSaved(switched);
        announce(m_cloud, switched["homeId"].intValue(), enable ? "enable" : "disable", entity);
        return finish(outcome(Done));
    }
    if (executor == "appPushTrigger" || executor == "mobileVoiceSend" || executor == "smsSend")
        return finish(CloudSceneNotices::send(m_cloud, context.rule, executor));
    // An unknown executor is noted in the log but does not make the run fail.
    return finish(outcome(Skipped, "NOT_SENT", "an action of no known kind"));
}


Value CloudSceneEngine::commandDevice(const std::string& devId, const Value& dps, int depth, std::int64_t homeId)
{
    CloudStore& store = m_cloud.store();
    auto device = store.device(devId);
    // A device paired into another home keeps its id: it is no longer this rule's.
    if (!device || device->homeId != homeId)
        return outcome(Failed, "NOT_EXISTS", "no such device");
    if (!device->online)
        return outcome(Failed, "GW_OFFLINE", "the device is offline");
    if (auto* publisher = m_cloud.publisher()) {
        {
            std::lock_guard guard(m_lock);
            // Noted before the command goes out, as the device's report may arrive on another
            // thread before sendCommand() returns.
            m_causes[devId] = depth + 1;
        }
        std::string pv = CloudHomeStore(store).deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
        // A device whose JSON names no version is addressed with "2.2".
        auto reported = publisher->sendCommand(*device, dps, pv.empty() ? "2.2" : pv);
        if (!reported) {
            std::lock_guard guard(m_lock);
            // The command failed, so the note is withdrawn; a later report the device makes by
            // itself would otherwise be counted as part of this chain.
            m_causes.erase(devId);
            return outcome(Failed, reported.error().code, reported.error().message);
        }
        return outcome(Done);
    }
    // Without a broker the cloud stands in for the device, as its publish
    // call does, and the change counts as the device's report.
    for (const auto& [id, value] : dps.dictionaryValue())
        device->dps.set(id, value);
    // Stored before onReport(), because the conditions read a device's points from the store.
    if (auto status = store.updateDevice(*device); !status)
        return outcome(Failed, "JARVO_COMMON_ERROR", status.error().message());
    {
        std::lock_guard guard(m_lock);
        m_causes[devId] = depth + 1;
    }
    onReport(devId, dps);
    return outcome(Done);
}

void CloudSceneEngine::onReport(const std::string& devId, const Value& dps)
{
    std::vector<std::string> fired;
    int depth = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return;
        // The note serves one report and is then used up. A command from a run at depth 1 leaves 2
        // here, so the automations it fires run at depth 2; a report without a note starts at 0.
        if (auto it = m_causes.find(devId); it != m_causes.end()) {
            depth = it->second;
            m_causes.erase(it);
        }
        fired = m_triggers.onReport(devId, dps, {}, m_cloud.now());
        // A rule of "all" needs its other kinds too.
        std::erase_if(fired, [this](const std::string& id) { return !m_conditions.othersHold(id); });
        // A rule that both indexes name is added once, so one report does not run it twice.
        for (auto& id : m_conditions.onReport(devId, dps, m_cloud.now(), [this](const std::string& d) { return pointsOf(d); },
                 [this](std::int64_t c, const std::string& k) { return weatherOf(c, k); }))
            if (std::find(fired.begin(), fired.end(), id) == fired.end())
                fired.push_back(id);
        if (fired.empty())
            return;
        // The reporter's thread (the broker client's) only queues the look.
        if (m_queue.size() >= kQueueLimit) {
            // Counted once for the whole look, however many rules it would have fired.
            ++m_refused;
            return;
        }
    }
    if (!enqueue([this, fired, depth, devId] { fireAll(fired, depth, devId); })) {
        std::lock_guard guard(m_lock);
        ++m_refused;
    }
}

// Works from ids and reads each rule from the store again, since it may have changed or gone while
// the look was queued. An empty `fromDevice`, as for timers, weather and fences, skips the check
// of the home.
void CloudSceneEngine::fireAll(const std::vector<std::string>& fired, int depth, const std::string& fromDevice)
{
    std::optional<CloudDevice> reporter;
    if (!fromDevice.empty())
        reporter = m_cloud.store().device(fromDevice);
    for (const auto& id : fired) {
        auto rule = CloudSceneRules::rule(m_cloud.store(), id);
        if (!rule)
            continue;
        // Only its own home's devices fire a rule.
        if (!fromDevice.empty() && (!reporter || reporter->homeId != (*rule)["homeId"].intValue()))
            continue;
        // A command from a run at depth 3 brings its report here with 4, which is the limit. The
        // rule is not run, but a log with no details says why.
        if (depth >= kMaxDepth) {
            std::int64_t homeId = (*rule)["homeId"].intValue();
            std::string eventId = CloudSceneRules::newId(logPrefix(homeId).c_str());
            Value log = Value::dict({ { "eventId", eventId }, { "ruleId", id },
                { "ruleName", (*rule)["name"] }, { "homeId", homeId }, { "uid", "" },
                { "trigger", "automation" }, { "sceneType", 2 }, { "execTime", std::int64_t(m_cloud.now() * 1000) },
                { "execResult", std::int64_t(SomeFailed) }, { "execResultMsg", "not run" }, { "failureCode", 1 },
                { "failureCause", "the chain of rules is too deep" }, { "details", Value::array() } });
            keepLog(homeId, eventId);
            writeLog(log);
            continue;
        }
        run(*rule, "automation", "", depth);
    }
}

// Goes through every rule of every home; those for which withoutDevice() returns nothing are left
// as they are.
void CloudSceneEngine::deviceRemoved(const std::string& devId)
{
    CloudStore& store = m_cloud.store();
    for (const auto& [id, rule] : store.documents(CloudSceneRules::kRuleKind)) {
        auto kept = CloudSceneRules::withoutDevice(rule, devId);
        if (!kept)
            continue;
        std::int64_t homeId = rule["homeId"].intValue();
        // An automation whose every condition watched the device has nothing left to fire it.
        if (!CloudSceneRules::isTapToRun(rule) && CloudSceneRules::isTapToRun(*kept)) {
            // The removed device took the last condition with it, so the rule would now pass for a
            // tap-to-run one. It is deleted instead, and the index and apps follow only if that
            // worked.
            if (store.removeDocument(CloudSceneRules::kRuleKind, id)) {
                ruleRemoved(id);
                announce(m_cloud, homeId, "update", id);
            }
            continue;
        }
        if (store.putDocument(CloudSceneRules::kRuleKind, id, *kept)) {
            // Indexes the shortened rule, so that the removed device no longer counts towards it.
            ruleSaved(*kept);
            announce(m_cloud, homeId, "update", id);
        }
    }
}
