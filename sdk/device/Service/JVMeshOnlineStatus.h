#pragma once
// JVMeshOnlineStatus: for each node of the proprietary Bluetooth mesh,
// which gateways see it and whether each reports it online. Filled when a
// home's mesh relations load and by sub-device online reports; a node is
// online when some online gateway reports it online.
//
//   JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr({"0a"}, gwId, true);
//   bool up = JVMeshOnlineStatus::sharedInstance()->isOnline("10");   // key "0a"
//
// The table belongs to the signed-in account and is emptied at logout.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Value.h"

class JVMeshOnlineStatus {
public:
    static std::shared_ptr<JVMeshOnlineStatus> sharedInstance();

    // gateway id -> list of node entries {"nodeId", "isOnline", ...}.
    void updateMeshOnlineStatus(const Value& gatewayNodes, std::int64_t homeId);
    void updateMeshOnlineStatusWithNodeIdArr(const std::vector<std::string>& nodeIds, const std::string& gwId,
        bool status);
    // `nodeId` in decimal; looked up under its "%02x" key.
    bool isOnline(const std::string& nodeId) const;
    void clear();
    std::size_t count() const;
    // The entries kept for a node key (tests, diagnostics).
    std::vector<Value> entriesForKey(const std::string& key) const;

    static std::string keyForNodeId(const std::string& nodeId);

private:
    mutable std::mutex m_lock;
    std::unordered_map<std::string, std::vector<Value>> m_meshList;
};
