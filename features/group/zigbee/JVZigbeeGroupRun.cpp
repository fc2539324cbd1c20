/*
 * Takes one save through its steps as a small state machine. start() picks the first step that has
 * nodes, runStep() arms a timer and publishes the order, and stepEnded() books the failures once
 * an answer, the time-out or an unsendable adding order closes the step. next() then goes on to
 * the additions or to finish(), which hands over the outcome. m_step and m_stepSerial are what
 * late callbacks check before they touch anything. The run must be owned by a shared_ptr, as
 * runStep() relies on weak_from_this().
 */
#include "features/group/zigbee/JVZigbeeGroupRun.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Dispatch.h"

JVZigbeeGroupRun::JVZigbeeGroupRun(std::string gatewayId, std::string localId, Publish publish)
    : m_gatewayId(std::move(gatewayId))
    , m_localId(std::move(localId))
    , m_publish(std::move(publish))
{
}

JVZigbeeGroupRun::~JVZigbeeGroupRun()
{
    if (m_timer)
        m_timer->invalidate();
}

const std::vector<JVZigbeeGroupNode>& JVZigbeeGroupRun::nodesOf(Step step) const
{
    return step == Step::Removing ? m_removals : m_additions;
}

double JVZigbeeGroupRun::stepTimeout() const
{
    // Three nodes in the running step give 30 s; the timer covers the whole order, not each node
    // in turn.
    return m_step == Step::None ? 0 : kSecondsPerNode * double(nodesOf(m_step).size());
}

void JVZigbeeGroupRun::start(std::vector<JVZigbeeGroupNode> removals, std::vector<JVZigbeeGroupNode> additions,
    std::function<void(const Outcome&)> finished)
{
    m_removals = std::move(removals);
    m_additions = std::move(additions);
    m_outcome = {};
    m_finished = std::move(finished);
    if (!m_removals.empty())
        runStep(Step::Removing);
    else if (!m_additions.empty())
        runStep(Step::Adding);
    else
        finish(std::nullopt);
}

void JVZigbeeGroupRun::runStep(Step step)
{
    m_step = step;
    int serial = ++m_stepSerial;
    std::vector<std::string> nodeIds;
    for (const auto& node : nodesOf(step))
        nodeIds.push_back(node.nodeId);
    // Held weakly because the run owns the timer; a strong capture in its block would be a cycle.
    std::weak_ptr<JVZigbeeGroupRun> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(stepTimeout(), false, [weak, serial] {
        auto self = weak.lock();
        if (self && self->m_stepSerial == serial && self->m_step != Step::None)
            self->stepEnded({}, true);
    });
    // Published only after the timer is armed, so a failure reported from inside this call finds a
    // timer to invalidate.
    m_publish(step == Step::Removing ? 1 : 0, nodeIds, [] { },
        [weak, serial, step](const NSError& error) {
            auto self = weak.lock();
            if (!self || self->m_stepSerial != serial || self->m_step != step)
                return;
            if (step == Step::Removing || self->m_stopWhenAddingCannotBeSent) {
                self->m_timer->invalidate();
                self->m_step = Step::None;
                self->finish(error);
                return;
            }
            self->stepEnded({}, true);
        });
}

bool JVZigbeeGroupRun::answer(const std::string& fromDevId, const Value& body)
{
    if (m_step == Step::None || fromDevId != m_gatewayId || !body.isDictionary())
        return false;
    if (jv_string(body["gid"]).value_or("") != m_localId)
        return false;
    bool removal = jvsdk_toBool(body["action"]);
    if (removal != (m_step == Step::Removing))
        return false;
    std::vector<std::int64_t> results;
    for (const auto& ret : body["rets"].arrayValue())
        results.push_back(jv_int(ret));
    stepEnded(results, false);
    return true;
}

void JVZigbeeGroupRun::stepEnded(const std::vector<std::int64_t>& results, bool allFailed)
{
    if (m_timer)
        m_timer->invalidate();
    // Both the nodes and the failure list are chosen by m_step, so this has to happen before
    // next() changes it.
    const auto& nodes = nodesOf(m_step);
    auto& failures = m_step == Step::Removing ? m_outcome.removeFailures : m_outcome.addFailures;
    // Results match nodes by position: for nodes A, B, C and results 0, 5, only B is a failure.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (allFailed || (i < results.size() && results[i] != 0))
            failures.push_back(nodes[i]);
    next();
}

void JVZigbeeGroupRun::next()
{
    if (m_step == Step::Removing && !m_additions.empty()) {
        runStep(Step::Adding);
        return;
    }
    m_step = Step::None;
    finish(std::nullopt);
}

void JVZigbeeGroupRun::finish(std::optional<NSError> stopped)
{
    m_outcome.stopped = std::move(stopped);
    // Moved out before the call, so a second finish() has nothing left to call.
    auto finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(m_outcome);
}
