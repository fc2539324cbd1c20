#pragma once
// JVMeshGroupRun: one save of a mesh group's members, node after node:
// every removal, then every addition, one node in work at a time. Each
// step sends the node its change through the road, waits for the node's
// answer, then (for a cloud group) records the change in the cloud. Each
// step has its own timer, restarted when the next step begins.
//
// An answer counts only while its step waits for the node, and only for
// the node it names (answers without a node count for the node in work).
// Results of the road (a refused send, the cloud's record) carry the step
// they were made for, so one that comes after its step ended moves nothing.
// A node whose change the cloud failed to record fails with kNotRecorded,
// at once, not by the time-out.
//
//   auto run = std::make_shared<JVMeshGroupRun>(road, 15.0, true);
//   run->start(removals, additions, onProgress, onFinished);
//   run->nodeAnswered(address, std::nullopt);          // from the answer's parser
//
// `finished` runs exactly once per start, also for a run without work.
//
// Thread-safety: main thread; the timers run on the platform clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"

class NSTimer;

struct JVMeshGroupNode {
    std::string devId;
    // The address the node's answers name.
    std::uint32_t address { 0 };
    bool operator==(const JVMeshGroupNode&) const = default;
};

class JVMeshGroupRun : public std::enable_shared_from_this<JVMeshGroupRun> {
public:
    // What a run asks of the world around it; the editor's own sends the
    // command over Bluetooth or a gateway and calls the cloud.
    class Road {
    public:
        virtual ~Road() = default;
        // Sends the change to the node; `refused` when it cannot be sent
        // (the answer then never comes). Nothing when it was sent.
        virtual void send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused) = 0;
        // Records the change in the cloud: exactly one of the blocks.
        virtual void record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
            std::function<void(const NSError&)> failed) = 0;
    };

    struct Failure {
        std::string devId;
        int code { 0 };
        bool operator==(const Failure&) const = default;
    };
    struct Outcome {
        std::vector<Failure> failures;   // in the order the steps ran
        std::size_t steps { 0 };
        bool allFailed() const { return steps > 0 && failures.size() == steps; }
    };
    using Progress = std::function<void(std::size_t step, std::size_t of)>;

    JVMeshGroupRun(std::shared_ptr<Road> road, double stepSeconds, bool recordsInCloud);
    ~JVMeshGroupRun();

    void start(std::vector<JVMeshGroupNode> removals, std::vector<JVMeshGroupNode> additions, Progress progress,
        std::function<void(const Outcome&)> finished);

    // A node's answer: success, or the status it reported. True when it
    // ended the node's part of the step in work.
    bool nodeAnswered(std::uint32_t address, std::optional<std::int64_t> failedStatus);
    // An answer that names no node (a gateway's result for the group).
    bool currentAnswered(std::optional<std::int64_t> failedStatus);

    bool running() const { return m_phase != Phase::Idle; }
    std::optional<JVMeshGroupNode> nodeInWork() const;
    bool adding() const { return m_removals.empty(); }

private:
    enum class Phase { Idle, WaitingForNode, Recording };

    void runStep();
    void stepFailed(int code);
    void nodeDone(std::optional<std::int64_t> failedStatus);
    void next();
    void finish();

    std::shared_ptr<Road> m_road;
    double m_stepSeconds;
    bool m_recordsInCloud;
    std::vector<JVMeshGroupNode> m_removals, m_additions;
    Progress m_progress;
    std::function<void(const Outcome&)> m_finished;
    Outcome m_outcome;
    Phase m_phase { Phase::Idle };
    std::shared_ptr<NSTimer> m_timer;
    // Counts steps, so a result made for an earlier one is not taken for the one in work.
    std::uint64_t m_stepSerial { 0 };
};

// The road of an editor's runs: while open it holds the delegate roles
// the kind's answers come through and passes them to its run; closing
// gives the roles back.
class JVMeshGroupEditorRoad : public JVMeshGroupRun::Road {
public:
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void setRun(std::weak_ptr<JVMeshGroupRun> run) = 0;
};
