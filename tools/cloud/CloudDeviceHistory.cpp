/*
 * Clears a device's traces from the message centre, then from the camera messages, camera storage,
 * memory points and robot files, reporting no result to the caller.
 */
#include "tools/cloud/CloudDeviceHistory.h"

#include <set>

#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/LocalCloud.h"

void CloudDeviceHistory::forget(LocalCloud& cloud, const std::string& devId)
{
    // Its alarms in the message centre would name pictures that are gone.
    std::set<std::string> messageIds;
    // The ids must be gathered before forgetDevice below drops the messages they are read from.
    for (const auto& message : CloudCameraMessages::messagesOf(cloud.store(), devId))
        messageIds.insert(message["id"].stringValue());
    cloud.messages().removeEverywhere(messageIds);
    CloudCameraMessages::forgetDevice(cloud.store(), devId);
    CloudCameraStorage::forgetDevice(cloud, devId);
    CloudMemoryPointCalls::forgetDevice(cloud.store(), devId);
    cloud.robotStore().forgetDevice(devId);
}
