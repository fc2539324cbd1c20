#pragma once
// The MQTT topics of what the home cache holds, and the device information
// the channel needs to open each topic's messages.
//
//   JVHomeCacheTopics::subscribeDevice(*device);     // "smart/mb/in/<devId>"
//
// A missing local key leaves "localKey" out of the device information; the
// key itself never reaches a log line.
//
// Thread-safety: stateless; any thread.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

struct JVHomeCacheTopics {
    static std::string homeTopic(std::int64_t homeId);
    static std::string deviceTopic(const std::string& devId);
    static std::string groupTopic(const std::string& groupId);
    // "<prefix>/mb/<uid>": "smart" for the maker's own apps, else the
    // account's partner identity; empty when no one is signed in.
    static std::string userTopic();

    static Value deviceInfo(const JarvoSmartDeviceModel& device);
    static Value groupInfo(const JarvoSmartGroupModel& group);
    static Value meshInfo(const JarvoSmartBleMeshModel& mesh);

    static void subscribeDevice(const JarvoSmartDeviceModel& device);
    static void subscribeGroup(const JarvoSmartGroupModel& group);
    static void subscribe(const std::string& topic, const Value& devInfo);
    static void unsubscribe(const std::string& topic);
};
