#pragma once
// DeviceSimLocalGroups: a Zigbee gateway's own groups, as the simulator
// plays them (docs/protocols.md 34.5). An order (MQTT protocol 202,
// {"action": 0 add | 1 remove, "gid", "cids"}) changes the members of the
// local group "gid" and is answered (protocol 203) with
// {"gid", "action": true for a removal, "rets"}: one result per node id in
// the order's order, 0 done, else failed. A node the gateway does not have
// fails with 1; the play can make chosen nodes fail with a code of its own,
// and make the gateway stay silent.
//
//   DeviceSimLocalGroups groups;
//   groups.setPlay({ .failures = { { "1b", 7 } } });
//   std::optional<Value> answer = groups.order(body, { "1a", "1b" });
//
// Thread-safety: every call is safe from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class DeviceSimLocalGroups {
public:
    static constexpr std::int64_t kOrderProtocol = 202;
    static constexpr std::int64_t kAnswerProtocol = 203;

    struct Play {
        // Node id -> the result it answers (non-zero: it failed).
        std::map<std::string, std::int64_t> failures;
        // Orders are taken but never answered.
        bool silent { false };
    };

    void setPlay(Play play);
    // The answer to an order, given the gateway's node ids; nullopt when
    // the play is silent or the order is not one.
    std::optional<Value> order(const Value& body, const std::vector<std::string>& nodeIds);
    // The node ids of a local group, sorted.
    std::vector<std::string> members(const std::string& gid) const;
    std::size_t orderCount() const;

private:
    mutable std::mutex m_lock;
    Play m_play;
    std::map<std::string, std::set<std::string>> m_groups;
    std::size_t m_orders { 0 };
};
