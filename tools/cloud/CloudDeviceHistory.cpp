#include "tools/cloud/CloudDeviceHistory.h"

#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/LocalCloud.h"

void CloudDeviceHistory::forget(LocalCloud& cloud, const std::string& devId)
{
    CloudCameraMessages::forgetDevice(cloud.store(), devId);
    CloudCameraStorage::forgetDevice(cloud, devId);
    CloudMemoryPointCalls::forgetDevice(cloud.store(), devId);
    cloud.robotStore().forgetDevice(devId);
}
