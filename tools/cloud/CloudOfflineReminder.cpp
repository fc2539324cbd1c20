#include "tools/cloud/CloudOfflineReminder.h"

#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

void CloudOfflineReminder::registerInto(LocalCloud& cloud)
{
    auto* publisher = cloud.publisher();
    if (!publisher)
        return;
    // The publisher stops with the cloud, so no hearing outlives it.
    publisher->addOnlineListener([&cloud](const CloudDevice& device, bool online) {
        if (online)
            return;
        std::string devId = device.devId;
        CloudAlarms::raise(cloud, CloudAlarm { .devId = devId, .title = kTitle, .eventType = kEvent,
            .reaches = [&cloud, devId](const std::string& uid) {
                return CloudDeviceDetailCalls::offlineReminderOn(cloud.store(), uid, devId);
            },
            .securityMessage = false });
    });
}
