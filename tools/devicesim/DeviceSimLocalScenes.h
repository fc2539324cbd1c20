#pragma once
// DeviceSimLocalScenes: a Zigbee gateway's own scenes, as the simulator
// plays them (docs/protocols.md 27.6). A command (MQTT protocol 204,
// {"action": 0 add | 1 remove, "sid", "gid", "cids"}) adds the nodes to,
// or removes them from, the local scene "sid"; an added node is stored
// with the points it holds at that moment, as a real gateway captures its
// members' state. The answer (protocol 205) is {"sid", "action", "cids",
// "rets"}: one result per node id in the command's order, 0 done. A node
// the gateway does not have fails with 5; the play can make chosen nodes
// fail with a code of their own, and make the gateway stay silent.
// Starting a scene (LAN type 17 {"sid", "gid"}, or a new local scene kept
// under the rule's id: LAN type 19 or MQTT 403 {"sceneId"}) gives back
// what each member is to be set to.
//
//   DeviceSimLocalScenes scenes;
//   scenes.setPlay({ .failures = { { "1b", 4 } } });
//   auto answer = scenes.command(body, [&](const std::string& node) { return pointsOf(node); });
//   for (auto& [node, dps] : scenes.start("3")) apply(node, dps);
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

class DeviceSimLocalScenes {
public:
    static constexpr std::int64_t kCommandProtocol = 204;
    static constexpr std::int64_t kAnswerProtocol = 205;
    // A new local scene started through the broker, {"sceneId"}.
    static constexpr std::int64_t kStartProtocol = 403;
    static constexpr std::int64_t kUnknownNode = 5;

    struct Play {
        // Node id -> the result it answers (non-zero: it failed).
        std::map<std::string, std::int64_t> failures;
        // Commands are taken but never answered.
        bool silent { false };
    };
    // A node's points now; nullopt for a node the gateway does not have.
    using NodePoints = std::function<std::optional<Value>(const std::string& nodeId)>;
    using Members = std::vector<std::pair<std::string, Value>>;

    void setPlay(Play play);
    // The answer to a command; nullopt when the play is silent or the
    // command is not one.
    std::optional<Value> command(const Value& body, const NodePoints& points);
    // The members of a local scene and their stored points, by node id.
    Members start(const std::string& sid) const;
    // The node ids of a local scene, sorted.
    std::vector<std::string> members(const std::string& sid) const;
    std::string groupOf(const std::string& sid) const;
    std::size_t commandCount() const;

    // A number or a text, as the app may send either.
    static std::string idText(const Value& value);
    // The scene a start names: "sid" (type 17) or a new local scene's
    // "sceneId" (LAN type 19, MQTT 403).
    static std::string startedId(const Value& start);

private:
    struct Scene {
        std::string gid;
        std::map<std::string, Value> nodes;
    };
    mutable std::mutex m_lock;
    Play m_play;
    std::map<std::string, Scene> m_scenes;
    std::size_t m_commands { 0 };
};
