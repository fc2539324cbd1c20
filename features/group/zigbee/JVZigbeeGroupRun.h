#pragma once
// JVZigbeeGroupRun: one save of a gateway's own group in the gateway:
// removals first, then additions, each one order (MQTT 202) naming the
// nodes, each answered once (MQTT 203) with one result per node, or not at
// all within 10 s per node. An answer counts only when it comes from the
// group's gateway, names the group's local id and answers the step that is
// running (removal or adding); a late or second answer changes nothing. A
// node that gets no result in the answer counts as done.
//
//   auto run = std::make_shared<JVZigbeeGroupRun>(gatewayId, localId, publish);
//   run->start(removals, additions, [](const JVZigbeeGroupRun::Outcome& o) { ... });
//   run->answer(message.devId(), message.message());   // from the dispatcher
//
// A removal order the gateway cannot be sent stops the run (nothing is
// left half done in the cloud); an adding order that cannot be sent
// counts every node of it as failed, or stops the run when
// `stopWhenAddingCannotBeSent` says so. `finished` runs exactly once.
//
// Thread-safety: main thread; the time-out runs on the platform clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class NSTimer;

struct JVZigbeeGroupNode {
    std::string devId;
    std::string nodeId;
    bool operator==(const JVZigbeeGroupNode&) const = default;
};

class JVZigbeeGroupRun : public std::enable_shared_from_this<JVZigbeeGroupRun> {
public:
    static constexpr double kSecondsPerNode = 10;
    enum class Step { None, Removing, Adding };

    // Sends one order (action 0 add, 1 remove); `sent` or `failed` once.
    using Publish = std::function<void(int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
        std::function<void(const NSError&)> failed)>;
    struct Outcome {
        std::vector<JVZigbeeGroupNode> removeFailures;
        std::vector<JVZigbeeGroupNode> addFailures;
        // Set when the run stopped before its end.
        std::optional<NSError> stopped;
    };

    JVZigbeeGroupRun(std::string gatewayId, std::string localId, Publish publish);
    ~JVZigbeeGroupRun();

    void setStopWhenAddingCannotBeSent(bool stop) { m_stopWhenAddingCannotBeSent = stop; }
    void start(std::vector<JVZigbeeGroupNode> removals, std::vector<JVZigbeeGroupNode> additions,
        std::function<void(const Outcome&)> finished);
    // A gateway's answer (protocol 203) heard from `fromDevId`; true when it
    // ended the running step.
    bool answer(const std::string& fromDevId, const Value& body);
    Step step() const { return m_step; }
    // The time-out of the running step, in seconds.
    double stepTimeout() const;

private:
    void runStep(Step step);
    void stepEnded(const std::vector<std::int64_t>& results, bool allFailed);
    void next();
    void finish(std::optional<NSError> stopped);
    const std::vector<JVZigbeeGroupNode>& nodesOf(Step step) const;

    std::string m_gatewayId, m_localId;
    Publish m_publish;
    bool m_stopWhenAddingCannotBeSent { false };
    std::vector<JVZigbeeGroupNode> m_removals, m_additions;
    Outcome m_outcome;
    std::function<void(const Outcome&)> m_finished;
    Step m_step { Step::None };
    std::shared_ptr<NSTimer> m_timer;
    // Counts the steps, so a publish result of an earlier one is not taken for the running one.
    int m_stepSerial { 0 };
};
