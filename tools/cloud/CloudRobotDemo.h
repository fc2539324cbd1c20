#pragma once
// CloudRobotDemo: the demo home's robot cleaner, "Hallway robot" (product
// kProduct with its script panel kPanel), which robotsim plays from the
// file writeRobotFile writes: its key, broker login and the store's
// address. The device simulator leaves it out.
//
//   CloudRobotDemo::seed(cloud);
//   CloudRobotDemo::writeRobotFile(cloud, dataDir / "robot-devices.json");
//
// Thread-safety: as the store.

#include <filesystem>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudRobotDemo {
public:
    static constexpr const char* kRobot = "demo-robot-0001";
    static constexpr const char* kProduct = "demo.robot";
    static constexpr const char* kPanel = "demorobot";
    static constexpr const char* kName = "Hallway robot";

    // The robot product's data points (docs/protocols.md, 64.5).
    static Value schema();
    // Its product's language pack: every point's name and its values' words.
    static Value languagePack();
    // Adds the product and the panel; `homeId` 0 puts the robot in the
    // demo account's "Demo home".
    static Status seed(LocalCloud& cloud, std::int64_t homeId = 0);
    // Owner-only: the robot's key and broker login.
    static Status writeRobotFile(LocalCloud& cloud, const std::filesystem::path& path);
    // The robot's profile as robotsim reads it.
    static Value robotRecord(LocalCloud& cloud);
};
