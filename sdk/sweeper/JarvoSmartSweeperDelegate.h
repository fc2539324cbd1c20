#pragma once
// JarvoSmartSweeperDelegate: what a robot's map facade tells its delegate.
// Each method is optional: a delegate says which it answers with the
// respondsTo pair, asked once when it is set (the "Recive" spelling is the
// interface's own).
//
// Thread-safety: called on the main queue.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartSweeper;

// A 601 notice: a new map or route file of the robot lies in its store.
struct JarvoSmartSweeperMQTTMessage {
    std::string mapId;
    std::uint64_t mapType { 0 };
    std::string mapPath;
};

class JarvoSmartSweeperDelegate {
public:
    virtual ~JarvoSmartSweeperDelegate() = default;

    virtual bool respondsTo_sweeper_didReciveDataWithDevId_mapType_mapPath() const { return false; }
    virtual void sweeper_didReciveDataWithDevId_mapType_mapPath(JarvoSmartSweeper&, const std::string& /*devId*/,
        std::int64_t /*mapType*/, const std::string& /*mapPath*/) { }
    virtual bool respondsTo_sweeper_didReciveDataWithDevId_message() const { return false; }
    virtual void sweeper_didReciveDataWithDevId_message(JarvoSmartSweeper&, const std::string& /*devId*/,
        const Value& /*message*/) { }
    virtual bool respondsTo_sweeper_didReciveDataWithDevId_mapType_mapData_error() const { return false; }
    virtual void sweeper_didReciveDataWithDevId_mapType_mapData_error(JarvoSmartSweeper&, const std::string& /*devId*/,
        std::int64_t /*mapType*/, const Bytes& /*mapData*/, const std::optional<NSError>& /*error*/) { }
};
