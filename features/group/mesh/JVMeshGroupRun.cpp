#include "features/group/mesh/JVMeshGroupRun.h"

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "platform/foundation/Dispatch.h"

JVMeshGroupRun::JVMeshGroupRun(std::shared_ptr<Road> road, double stepSeconds, bool recordsInCloud)
    : m_road(std::move(road))
    , m_stepSeconds(stepSeconds)
    , m_recordsInCloud(recordsInCloud)
{
}

JVMeshGroupRun::~JVMeshGroupRun()
{
    if (m_timer)
        m_timer->invalidate();
}

std::optional<JVMeshGroupNode> JVMeshGroupRun::nodeInWork() const
{
    if (m_phase == Phase::Idle)
        return std::nullopt;
    return m_removals.empty() ? m_additions.front() : m_removals.front();
}

void JVMeshGroupRun::start(std::vector<JVMeshGroupNode> removals, std::vector<JVMeshGroupNode> additions,
    Progress progress, std::function<void(const Outcome&)> finished)
{
    if (m_timer)
        m_timer->invalidate();
    ++m_stepSerial;
    m_removals = std::move(removals);
    m_additions = std::move(additions);
    m_progress = std::move(progress);
    m_finished = std::move(finished);
    m_outcome = {};
    m_outcome.steps = m_removals.size() + m_additions.size();
    m_phase = Phase::Idle;
    runStep();
}

void JVMeshGroupRun::runStep()
{
    if (m_removals.empty() && m_additions.empty()) {
        finish();
        return;
    }
    std::uint64_t serial = ++m_stepSerial;
    m_phase = Phase::WaitingForNode;
    std::size_t left = m_removals.size() + m_additions.size();
    if (m_progress)
        m_progress(m_outcome.steps - left + 1, m_outcome.steps);
    std::weak_ptr<JVMeshGroupRun> weak = weak_from_this();
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimer(m_stepSeconds, false, [weak, serial] {
        auto self = weak.lock();
        if (!self || self->m_stepSerial != serial || self->m_phase == Phase::Idle)
            return;
        // A node that took the change while the cloud kept silent still disagrees with it.
        self->stepFailed(self->m_phase == Phase::Recording ? JVMeshGroupAnswers::kNotRecorded
                                                           : JVMeshGroupAnswers::kTimedOut);
    });
    JVMeshGroupNode node = *nodeInWork();
    m_road->send(node, adding(), [weak, serial](const NSError& error) {
        auto self = weak.lock();
        if (self && self->m_stepSerial == serial && self->m_phase == Phase::WaitingForNode)
            self->stepFailed(JVMeshGroupAnswers::failureCode(error.code()));
    });
}

bool JVMeshGroupRun::nodeAnswered(std::uint32_t address, std::optional<std::int64_t> failedStatus)
{
    if (m_phase != Phase::WaitingForNode || nodeInWork()->address != address)
        return false;
    nodeDone(failedStatus);
    return true;
}

bool JVMeshGroupRun::currentAnswered(std::optional<std::int64_t> failedStatus)
{
    if (m_phase != Phase::WaitingForNode)
        return false;
    nodeDone(failedStatus);
    return true;
}

void JVMeshGroupRun::nodeDone(std::optional<std::int64_t> failedStatus)
{
    if (failedStatus) {
        stepFailed(JVMeshGroupAnswers::failureCode(*failedStatus));
        return;
    }
    if (!m_recordsInCloud) {
        next();
        return;
    }
    m_phase = Phase::Recording;
    std::uint64_t serial = m_stepSerial;
    std::weak_ptr<JVMeshGroupRun> weak = weak_from_this();
    auto current = [weak, serial]() -> std::shared_ptr<JVMeshGroupRun> {
        auto self = weak.lock();
        return self && self->m_stepSerial == serial && self->m_phase == Phase::Recording ? self : nullptr;
    };
    m_road->record(*nodeInWork(), adding(),
        [current] {
            if (auto self = current())
                self->next();
        },
        [current](const NSError&) {
            if (auto self = current())
                self->stepFailed(JVMeshGroupAnswers::kNotRecorded);
        });
}

void JVMeshGroupRun::stepFailed(int code)
{
    m_outcome.failures.push_back({ nodeInWork()->devId, code });
    next();
}

void JVMeshGroupRun::next()
{
    if (m_timer)
        m_timer->invalidate();
    ++m_stepSerial;
    auto& list = m_removals.empty() ? m_additions : m_removals;
    list.erase(list.begin());
    runStep();
}

void JVMeshGroupRun::finish()
{
    m_phase = Phase::Idle;
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    auto finished = std::move(m_finished);
    m_finished = nullptr;
    m_progress = nullptr;
    if (finished)
        finished(m_outcome);
}
