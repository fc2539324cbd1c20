#pragma once
// What the MQTT dispatcher asks of the cloud: the refreshes some messages
// start (a device's record, a gateway's sub-devices, the shared lists, a
// group and its product, a home's detail, a group's members). The device
// and group cloud services answer them; the dispatcher runs without them,
// skipping those refreshes, until one is installed
// (JVMessageHandleService::setCloud).
//
// Every block runs on the main queue, at most once; a failure calls no
// success block.
//
// Thread-safety: called on the main queue.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Value.h"

class JVMessageHandleCloud {
public:
    using JSONBlock = std::function<void(const Value& json)>;
    using DoneBlock = std::function<void()>;

    virtual ~JVMessageHandleCloud() = default;
    // The device's record JSON, as "jarvo.m.device.get" answers it.
    virtual void updateGatewayDataFromCloud(const std::string& devId, JSONBlock success) = 0;
    virtual void getGatewaySubDeviceListWithGwId(const std::string& gwId, JSONBlock success) = 0;
    virtual void getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId,
        JSONBlock success) = 0;
    virtual void getSharedDeviceList(DoneBlock success) = 0;
    virtual void getSharedGroupList(DoneBlock success) = 0;
    virtual void getGroupInfoWithGroupId(const std::string& groupId, JSONBlock success) = 0;
    virtual void getGroupProductInfoWithProductId(const std::string& productId, DoneBlock success) = 0;
    virtual void getHomeDetailsWithHomeId(std::int64_t homeId) = 0;
    // The candidate devices of a group, each with its "checked" flag.
    virtual void getGroupDevList(const std::string& groupId, bool standard, const std::string& productId,
        JSONBlock success, DoneBlock failure) = 0;
};
