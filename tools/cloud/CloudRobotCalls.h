#pragma once
// CloudRobotCalls: the robot-cleaner kit's calls (docs/protocols.md, 64):
// "jarvo.m.dev.storage.config.get" (new store credentials for one device,
// to the members of its home), the history list and deletes
// ("jarvo.m.dev.common.file.list", "jarvo.m.common.file.delete",
// "jarvo.m.common.file.all.delete") and the voice packs
// ("jarvo.m.product.voice.list", ".download", ".rate"). Each needs a
// session and refuses a device the account does not see as a member.
// A voice-pack download is ordered from the device by protocol 60; the
// device's 61 reports keep the rate the cloud answers.
//
// Thread-safety: as the gateway's handlers.

#include <memory>

class LocalCloud;

class CloudRobotCalls {
public:
    static constexpr std::int64_t kVoiceOrderProtocol = 60;
    static constexpr std::int64_t kVoiceStateProtocol = 61;
    // The store's kind of a robot's last voice-pack state, by device id.
    static constexpr const char* kVoiceRateKind = "robot.voice.rate";

    static void registerInto(LocalCloud& cloud);
};
