#pragma once
// CloudGroupState: a group's points follow its members. When a member's
// points change (its report, or the cloud standing in for it), each point
// every member holding it now agrees on becomes the group's, is kept, and
// goes to the group's topic (protocol 47, as after a group command), so a
// lamp switched off at its own tile turns its one-lamp group off, in the
// app and across restarts. Members that disagree leave the group's point as
// it was. Standard groups keep codes, not points, and are left alone.
// While a group's own publish switches it, that call keeps and reports the
// group's points (once, when its members took them), so its members'
// answers leave the group to it.
//
//   CloudGroupState::followMember(cloud, "demo-lamp-0001", Value::dict({ { "1", false } }));
//
// Thread-safety: any thread (a report arrives on the publisher's); the
// store locks.

#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudGroupState {
public:
    // `changed`: the member's points that changed or were reported, already
    // kept in the member's record.
    static void followMember(LocalCloud& cloud, const std::string& devId, const Value& changed);
    // Hears every report the cloud's publisher hears.
    static void registerInto(LocalCloud& cloud);

    // Held by a group's publish while it switches the group's members.
    class Switching {
    public:
        explicit Switching(std::string groupId);
        ~Switching();
        Switching(const Switching&) = delete;
        Switching& operator=(const Switching&) = delete;

    private:
        std::string m_groupId;
    };
    static bool isSwitching(const std::string& groupId);
};
