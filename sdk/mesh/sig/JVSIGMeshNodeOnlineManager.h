#pragma once
// JVSIGMeshNodeOnlineManager: SIG nodes never say that they left, so the
// app finds out. After an acknowledged command a node has 2 s to report;
// then it is asked for its on/off state and has 2 s more before it is
// marked offline. After a login every device shown offline is asked once
// (0.6 s apart), so those back come online by their answers. A patrol then
// asks every online device in turn (5 s apart), every 6 s per device of the
// home, at least 120 s and at most 600 s.
//
//   auto online = JVSIGMeshNodeOnlineManager::create(hooks, scheduler);
//   online->addToOperateRecordList("0105", false);      // after a command
//   online->removeFromOperateRecordListWhenNodeReport("0105");
//   online->invalidateAllTimers();                       // the proxy left
//
// Every wait is on the scheduler (the platform clock); no thread blocks.
// Stopping cancels every timer, node timers included; a pass with nothing
// to ask finishes at once.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/mesh/sig/MeshScheduler.h"

class JVSIGMeshNodeOnlineManager : public std::enable_shared_from_this<JVSIGMeshNodeOnlineManager> {
public:
    static constexpr double kReportWait = 2.0;
    static constexpr double kAnswerWait = 2.0;
    static constexpr double kOfflineSpacing = 0.6;
    static constexpr double kPatrolSpacing = 5.0;

    struct Hooks {
        std::function<bool()> isLogin;
        // The SIG mesh devices of the mesh's home.
        std::function<std::vector<std::shared_ptr<JarvoSmartDeviceModel>>()> devices;
        std::function<void(const Bytes& address)> sendOnOffGet;
        // Defaults to the mesh device cache.
        std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>&)> markOffline;
    };

    static std::shared_ptr<JVSIGMeshNodeOnlineManager> create(Hooks hooks,
        MeshScheduler scheduler = meshMainQueueScheduler());
    static double patrolPeriod(std::size_t devices);

    void addToOperateRecordList(const std::string& nodeId, bool useUnacknowledged);
    void removeFromOperateRecordListWhenNodeReport(const std::string& nodeId);
    void queryNodeStatus(const std::string& nodeId);
    void updateNodeOffline(const std::string& nodeId);
    void queryOffLineNodeStatus();
    void startPatrol();
    void queryOnlineNodeStatus();
    void invalidateAllTimers();

    bool queryOfflineIsRunning() const { return m_queryOfflineIsRunning; }
    bool isPatroling() const { return m_isPatroling; }
    bool patrolArmed() const { return m_patrolToken != 0; }
    std::size_t waitingNodes() const { return m_nodeList.size() + m_queryList.size(); }

    JVSIGMeshNodeOnlineManager(Hooks hooks, MeshScheduler scheduler);

private:
    void later(double seconds, std::function<void(JVSIGMeshNodeOnlineManager&)> step);
    // Node id and name of each device still to ask.
    void offlineStep(std::vector<std::pair<std::string, std::string>> nodes, std::size_t next);
    void patrolStep(std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices, std::size_t next);
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> sigDevices() const;

    Hooks m_hooks;
    MeshScheduler m_scheduler;
    // Node id to the token of its armed timer; a timer whose token is gone does nothing.
    std::map<std::string, std::uint64_t> m_nodeList;
    std::map<std::string, std::uint64_t> m_queryList;
    std::uint64_t m_patrolToken { 0 };
    std::uint64_t m_nextToken { 0 };
    // Bumped by invalidateAllTimers: every step armed before it is dropped.
    std::uint64_t m_epoch { 0 };
    bool m_queryOfflineIsRunning { false };
    bool m_isPatroling { false };
};
